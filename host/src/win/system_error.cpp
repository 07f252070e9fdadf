#include "core/paths/windows_paths.h"
#include "wide.h"

namespace zel::win {

std::string systemErrorText(DWORD code) {
  wchar_t* message = nullptr;
  const DWORD n = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
      MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<wchar_t*>(&message), 0, nullptr);
  std::string text = n && message ? narrowLossy(std::wstring_view(message, n)) : "Unknown error";
  if (message) ::LocalFree(message);
  return osErrorTextFrom(text, static_cast<long>(code));
}

}  // namespace zel::win
