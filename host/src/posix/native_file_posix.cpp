#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/files/native_file.h"

namespace zel {
namespace {

class PosixFile final : public NativeFile {
 public:
  PosixFile(int fd, uint64_t size) : fd_(fd), size_(size) {}
  ~PosixFile() override { ::close(fd_); }
  PosixFile(const PosixFile&) = delete;
  PosixFile& operator=(const PosixFile&) = delete;

  uint64_t size() const override { return size_; }
  int descriptor() const override { return fd_; }

  bool readAt(uint64_t offset, uint64_t want, std::string& out) override {
    out.resize(want);
    size_t got = 0;
    while (got < want) {
      const ssize_t n = ::pread(fd_, out.data() + got, want - got, static_cast<off_t>(offset + got));
      if (n < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      if (n == 0) break;
      got += static_cast<size_t>(n);
    }
    out.resize(got);
    return true;
  }

 private:
  int fd_;
  uint64_t size_;
};

}  // namespace

Result<std::unique_ptr<NativeFile>, OpenFailure> NativeFile::openRegularOrWhy(const std::string& path) {
  // Non-blocking open so that a FIFO cannot stall the worker.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return OpenFailure::Missing;
    if (errno == EACCES || errno == EPERM) return OpenFailure::NoPermission;
    return OpenFailure::Other;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return OpenFailure::NotRegular;
  }
  return std::unique_ptr<NativeFile>(std::make_unique<PosixFile>(fd, static_cast<uint64_t>(st.st_size)));
}

std::unique_ptr<NativeFile> NativeFile::openRegular(const std::string& path) {
  auto opened = openRegularOrWhy(path);
  return opened ? std::move(opened).value() : nullptr;
}

}  // namespace zel
