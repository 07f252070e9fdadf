#pragma once
// A regular file opened for reading, for the local file protocol. Each
// platform implements it (native_file_posix.cpp here, win/native_file_win.cpp
// on Windows); the protocol's rules stay above it.
#include <cstdint>
#include <memory>
#include <string>

namespace zel {

class NativeFile {
 public:
  virtual ~NativeFile() = default;

  // The file at an absolute path (UTF-8), or nullptr when it cannot be
  // opened or is not a regular file (a folder, a device, a pipe).
  static std::unique_ptr<NativeFile> openRegular(const std::string& path);

  virtual uint64_t size() const = 0;
  // Reads up to `want` bytes at `offset` into out (fewer at the end of the
  // file); false on a read error.
  virtual bool readAt(uint64_t offset, uint64_t want, std::string& out) = 0;
};

}  // namespace zel
