#pragma once
// Text at the Windows API boundary: the host speaks UTF-8, the API UTF-16.
#include <windows.h>

#include <objbase.h>

#include <optional>
#include <string>
#include <string_view>

#include "core/paths/utf16.h"

namespace zel::win {

static_assert(sizeof(wchar_t) == sizeof(char16_t));

inline std::wstring widen(std::string_view text) {
  const std::u16string u = utf8ToUtf16(text);
  return std::wstring(reinterpret_cast<const wchar_t*>(u.data()), u.size());
}

// nullopt for a lone surrogate (a name that is not valid Unicode).
inline std::optional<std::string> narrow(std::wstring_view text) {
  return utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()));
}

inline std::string narrowLossy(std::wstring_view text) {
  return utf16ToUtf8Lossy(std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()));
}

// A text the callee allocated with CoTaskMemAlloc, as UTF-8; freed here.
inline std::string takeString(LPWSTR text) {
  std::string out = text ? narrowLossy(text) : "";
  if (text) ::CoTaskMemFree(text);
  return out;
}

// The system's message for a Win32 error code, as "<message> (os error <code>)".
std::string systemErrorText(DWORD code);

// A HANDLE closed on every path out.
class UniqueHandle {
 public:
  UniqueHandle() = default;
  explicit UniqueHandle(HANDLE h) : h_(h) {}
  ~UniqueHandle() { reset(); }
  UniqueHandle(UniqueHandle&& o) noexcept : h_(o.release()) {}
  UniqueHandle& operator=(UniqueHandle&& o) noexcept {
    if (this != &o) {
      reset();
      h_ = o.release();
    }
    return *this;
  }
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;

  HANDLE get() const { return h_; }
  bool valid() const { return h_ != nullptr && h_ != INVALID_HANDLE_VALUE; }
  HANDLE release() {
    HANDLE h = h_;
    h_ = nullptr;
    return h;
  }
  void reset() {
    if (valid()) ::CloseHandle(h_);
    h_ = nullptr;
  }

 private:
  HANDLE h_ = nullptr;
};

}  // namespace zel::win
