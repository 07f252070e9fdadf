#pragma once
// The file-system work behind the page's Fs services. Blocking calls: the
// service layer runs them off the main thread. Implemented per platform:
// posix/fs_services_posix.cpp (POSIX), win/fs_win.cpp (Windows).
#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

#include "core/result.h"

namespace zel {

// Prefix of every failure of the file, path and shell services.
inline constexpr const char* kApiError = "failed to execute API: ";

// The operating system's message for errno `err`, as "<message> (os error <err>)".
std::string osErrorText(int err);

// One level of a folder, in the order the system enumerates it.
struct Listing {
  // An array of {path, name} records; directories (links followed) add
  // "children": [] and "folderId", the identity of the folder they lead to
  // ("<device>:<inode>"), equal for every path that reaches the same folder.
  // Entries whose metadata cannot be read (such as broken links) are left out.
  nlohmann::json entries = nlohmann::json::array();
  // Entries left out because their name is not valid UTF-8 (the page's JSON
  // text cannot name them, so no URL could reach them).
  size_t leftOut = 0;
};
// Fails with "failed to execute API: <OS message> (os error N)".
Result<Listing> listDirectory(const std::string& dir);

// The console line that goes with a listing that left names out (services.cpp).
std::string leftOutNotice(const std::string& dir, size_t count);

// The host process's working directory, absolute.
Result<std::string> currentDirectory();

// The whole file as text; it must be valid UTF-8 (a byte-order mark is kept).
Result<std::string> readUtf8File(const std::string& path);

}  // namespace zel
