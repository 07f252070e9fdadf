#pragma once
// Path rules of the Windows host, as pure functions. The POSIX
// counterparts live beside them where the two differ (path_resolve.h,
// protocols/file_protocol.h); the functions that take a PathStyle serve both.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform.h"

namespace zel {

// Length of the root of a Windows path: 3 for "C:\" or "C:/", 2 for a
// drive-relative "C:", 1 for a rooted "\x" without a drive, the whole
// "\\server\share\" prefix of a UNC path (also "\\?\C:\"), 0 for a relative path.
size_t windowsRootLength(std::string_view path);

// An absolute path names the same file whatever the working directory:
// on Windows a drive with a separator ("C:\", "C:/") or a UNC path; elsewhere
// a leading "/".
bool isAbsolutePath(std::string_view path, PathStyle style);

// Lexical resolution on Windows (no disk access): starts from `cwd` and
// takes `paths` in order; an absolute one replaces what was gathered, a
// rooted one ("\x") keeps only the drive, a drive-relative one ("D:x")
// starts at that drive's root unless it is the current drive; "." is dropped
// and ".." removes the last component (nothing at the root). Components are
// joined with "\" and no trailing separator remains except on a bare root
// such as "D:\".
std::string resolveWindowsPath(const std::string& cwd, const std::vector<std::string>& paths);

// A listing entry's path: the folder exactly as given, a separator only when
// it does not already end with one ("C://" + ".meta" is "C://.meta").
std::string joinEntryPath(std::string_view dir, std::string_view name, PathStyle style);

// The folder with exactly one trailing separator (the platform's own); a
// bare root keeps its form ("/", "C:\").
std::string withTrailingSeparator(std::string_view dir, PathStyle style);

// "<message> (os error <code>)" from a system message, with the line break
// and spaces the system puts after it trimmed.
std::string osErrorTextFrom(std::string_view message, long code);

}  // namespace zel
