#pragma once
// The file-system work behind the page's Fs services. Blocking calls: the
// service layer runs them off the main thread. Implemented per platform:
// fs_services.cpp (POSIX), win/fs_win.cpp (Windows).
#include <string>

#include "outcome.h"

namespace zel {

// Prefix of every failure of the file, path and shell services.
inline constexpr const char* kApiError = "failed to execute API: ";

// The operating system's message for errno `err`, as "<message> (os error <err>)".
std::string osErrorText(int err);

// One level of `dir`, in the order the system enumerates it: an array of
// {path, name} records, directories (links followed) with "children": [].
// Entries whose metadata cannot be read (such as broken links) are left out.
Outcome listDirectory(const std::string& dir);

// The host process's working directory, absolute.
Outcome currentDirectory();

// The whole file as text; it must be valid UTF-8 (a byte-order mark is kept).
Outcome readUtf8File(const std::string& path);

}  // namespace zel
