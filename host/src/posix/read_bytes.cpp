#include "posix/read_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace zel {

namespace {

Error openError(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return Error{read_bytes_error::kMissing};
    case EACCES:
    case EPERM:
      return Error{read_bytes_error::kNoPermission};
    default:
      return Error{std::strerror(error)};
  }
}

}  // namespace

Result<OpenedFile> openForReadBytes(const std::string& path, uint64_t offset) {
  if (path.find('\0') != std::string::npos) return Error{read_bytes_error::kContainsNul};
  // A relative path would depend on the host's working directory.
  if (path.empty() || path.front() != '/') return Error{read_bytes_error::kNotAbsolute};
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (!fd) return openError(errno);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return openError(errno);
  if (!S_ISREG(st.st_mode)) return Error{read_bytes_error::kNotRegular};
  const auto size = static_cast<uint64_t>(st.st_size);
  if (offset > size) return Error{read_bytes_error::kOffsetBeyondEnd};
  return OpenedFile{std::move(fd), size};
}

}  // namespace zel
