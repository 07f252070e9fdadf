#include "webview2_loader.h"

#include <cstdio>

#include "wide.h"

namespace zel {

std::string hresultText(HRESULT hr) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%08lX", static_cast<unsigned long>(hr));
  return buf;
}

WebView2Loader::~WebView2Loader() {
  if (module_) ::FreeLibrary(module_);
}

Result<void> WebView2Loader::load() {
  // Only the program's own folder and the system folder are searched: a
  // loader planted in the working directory is never picked up.
  module_ = ::LoadLibraryExW(L"WebView2Loader.dll", nullptr,
                             LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (!module_) {
    return Error{"cannot load WebView2Loader.dll from the program's folder: " + win::systemErrorText(::GetLastError())};
  }
  create_ = reinterpret_cast<CreateFn>(
      reinterpret_cast<void*>(::GetProcAddress(module_, "CreateCoreWebView2EnvironmentWithOptions")));
  const auto version = reinterpret_cast<VersionFn>(
      reinterpret_cast<void*>(::GetProcAddress(module_, "GetAvailableCoreWebView2BrowserVersionString")));
  if (!create_ || !version) return Error{"WebView2Loader.dll lacks the functions this program needs"};
  LPWSTR found = nullptr;
  const HRESULT hr = version(nullptr, &found);
  if (FAILED(hr) || !found) {
    if (found) ::CoTaskMemFree(found);
    return Error{"the WebView2 runtime is not installed (" + hresultText(hr) + ")"};
  }
  version_ = win::narrowLossy(found);
  ::CoTaskMemFree(found);
  return {};
}

HRESULT WebView2Loader::createEnvironment(const wchar_t* userDataFolder,
                                          ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* done) const {
  if (!create_) return E_UNEXPECTED;
  return create_(nullptr, userDataFolder, nullptr, done);
}

}  // namespace zel
