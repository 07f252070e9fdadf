// Writing a file the user chose, on Windows.
#include <windows.h>

#include <algorithm>

#include "core/files/file_writing.h"
#include "core/files/fs_services.h"
#include "wide.h"

namespace zel {
namespace {

Error winFailure(DWORD code) { return Error{std::string(kApiError) + win::systemErrorText(code)}; }

bool hasNul(const std::string& s) { return s.find('\0') != std::string::npos; }

}  // namespace

Result<void> writeNewFile(const std::string& path, const std::string& bytes, bool& created) {
  created = false;
  if (hasNul(path)) return winFailure(ERROR_INVALID_NAME);
  win::UniqueHandle h(
      ::CreateFileW(win::widen(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!h.valid()) return winFailure(::GetLastError());
  created = true;
  size_t written = 0;
  while (written < bytes.size()) {
    const size_t chunk = std::min<size_t>(bytes.size() - written, size_t{1} << 24);
    DWORD n = 0;
    if (!::WriteFile(h.get(), bytes.data() + written, static_cast<DWORD>(chunk), &n, nullptr)) {
      return winFailure(::GetLastError());
    }
    if (n == 0) return winFailure(ERROR_WRITE_FAULT);
    written += n;
  }
  if (!::FlushFileBuffers(h.get())) return winFailure(::GetLastError());
  return {};
}

Result<void> replaceFile(const std::string& from, const std::string& to) {
  if (hasNul(from) || hasNul(to)) return winFailure(ERROR_INVALID_NAME);
  if (!::MoveFileExW(win::widen(from).c_str(), win::widen(to).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return winFailure(::GetLastError());
  }
  return {};
}

bool removeFile(const std::string& path) { return !hasNul(path) && ::DeleteFileW(win::widen(path).c_str()); }

}  // namespace zel
