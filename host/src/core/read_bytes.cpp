/*
 * Opens a regular file for reading and returns its descriptor and size, or an error text, taking
 * type and size from the open descriptor so that they describe the very file handed back.
 */
#include "read_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace zel {

namespace {

std::string openErrorText(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return read_bytes_error::kMissing;
    case EACCES:
    case EPERM:
      return read_bytes_error::kNoPermission;
    default:
      return std::strerror(error);
  }
}

}  // namespace

std::variant<OpenedFile, std::string> openForReadBytes(const std::string& path, uint64_t offset) {
  // c_str() below would end at the NUL and open a shorter, different path.
  if (path.find('\0') != std::string::npos) return std::string(read_bytes_error::kContainsNul);
  // A relative path would depend on the host's working directory.
  if (path.empty() || path.front() != '/') return std::string(read_bytes_error::kNotAbsolute);
  // O_NONBLOCK keeps the open of a FIFO without a writer from hanging before the regular-file
  // check can refuse it.
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (!fd) return openErrorText(errno);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return openErrorText(errno);
  if (!S_ISREG(st.st_mode)) return std::string(read_bytes_error::kNotRegular);
  const auto size = static_cast<uint64_t>(st.st_size);
  // An offset equal to the size passes and leaves nothing to read.
  if (offset > size) return std::string(read_bytes_error::kOffsetBeyondEnd);
  return OpenedFile{std::move(fd), size};
}

}  // namespace zel
