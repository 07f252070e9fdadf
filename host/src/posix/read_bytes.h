#pragma once
// The host's checks before it hands the page's web process a descriptor to
// read a local file from (the fast byte path beside the asset scheme).
#include <cstdint>
#include <string>

#include "core/files/read_errors.h"
#include "core/result.h"
#include "posix/unique_fd.h"

namespace zel {

// A file opened for the page: read-only, close-on-exec, known to be regular.
struct OpenedFile {
  UniqueFd fd;
  uint64_t size = 0;
};

// Opens `path` for reading from `offset` on, or says why not (one of the texts
// above, or the system's message for any other error). The path must be
// absolute and free of NUL; the file is opened without blocking (a FIFO cannot
// stall the caller) and must be a regular file; `offset` may be at most the
// file's size. Blocking on slow media: call it off the main thread.
Result<OpenedFile> openForReadBytes(const std::string& path, uint64_t offset);

}  // namespace zel
