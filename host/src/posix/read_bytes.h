#pragma once
// The host's checks before it hands the page's web process a descriptor to
// read a local file from (the fast byte path beside the asset scheme).
#include <cstdint>
#include <string>

#include "core/result.h"
#include "posix/unique_fd.h"

namespace zel {

// A file opened for the page: read-only, close-on-exec, known to be regular.
struct OpenedFile {
  UniqueFd fd;
  uint64_t size = 0;
};

// The error texts the page sees (the Node stand-in uses the same ones).
namespace read_bytes_error {
inline constexpr const char* kNotAbsolute = "not an absolute path";
inline constexpr const char* kContainsNul = "the path contains a NUL character";
inline constexpr const char* kMissing = "no such file";
inline constexpr const char* kNotRegular = "not a regular file";
inline constexpr const char* kNoPermission = "permission denied";
inline constexpr const char* kOffsetBeyondEnd = "offset beyond the end of the file";
}  // namespace read_bytes_error

// Opens `path` for reading from `offset` on, or says why not (one of the texts
// above, or the system's message for any other error). The path must be
// absolute and free of NUL; the file is opened without blocking (a FIFO cannot
// stall the caller) and must be a regular file; `offset` may be at most the
// file's size. Blocking on slow media: call it off the main thread.
Result<OpenedFile> openForReadBytes(const std::string& path, uint64_t offset);

}  // namespace zel
