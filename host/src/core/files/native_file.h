#pragma once
// A regular file opened for reading, for the local file protocol. Each
// platform implements it (native_file_posix.cpp here, win/fs_win.cpp on
// Windows); the protocol's rules stay above it.
#include <cstdint>
#include <memory>
#include <string>

#include "core/result.h"

namespace zel {

// Why a path could not be opened as a regular file.
enum class OpenFailure { Missing, NoPermission, NotRegular, Other };

class NativeFile {
 public:
  virtual ~NativeFile() = default;

  // The file at an absolute path (UTF-8), or nullptr when it cannot be
  // opened or is not a regular file (a folder, a device, a pipe).
  static std::unique_ptr<NativeFile> openRegular(const std::string& path);
  // The same, or why not.
  static Result<std::unique_ptr<NativeFile>, OpenFailure> openRegularOrWhy(const std::string& path);

  // The size measured when the file was opened.
  virtual uint64_t size() const = 0;
  // Reads up to `want` bytes at `offset` into out (fewer at the end of the
  // file); false on a read error. Safe to call from several threads.
  virtual bool readAt(uint64_t offset, uint64_t want, std::string& out) = 0;
  // The open descriptor on POSIX systems, for a back end that streams the
  // file through a stream of its own (it duplicates it); -1 elsewhere.
  virtual int descriptor() const { return -1; }
};

}  // namespace zel
