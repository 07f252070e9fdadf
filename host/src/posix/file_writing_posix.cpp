#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/files/file_writing.h"
#include "core/files/fs_services.h"

namespace zel {
namespace {

Error osFailure(int err) { return Error{std::string(kApiError) + osErrorText(err)}; }

}  // namespace

Result<void> writeNewFile(const std::string& path, const std::string& bytes, bool& created) {
  created = false;
  // The system calls would stop at an embedded NUL and name another file.
  if (path.find('\0') != std::string::npos) return osFailure(EINVAL);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return osFailure(errno);
  created = true;
  size_t written = 0;
  int err = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      err = n < 0 ? errno : EIO;
      break;
    }
    written += static_cast<size_t>(n);
  }
  // A full disc or a failing device may only show here.
  if (err == 0 && ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err != 0) return osFailure(err);
  return {};
}

Result<void> replaceFile(const std::string& from, const std::string& to) {
  if (to.find('\0') != std::string::npos) return osFailure(EINVAL);
  if (::rename(from.c_str(), to.c_str()) != 0) return osFailure(errno);
  return {};
}

bool removeFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

}  // namespace zel
