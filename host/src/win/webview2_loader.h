#pragma once
// The WebView2 loader, loaded at run time from beside the program, so that
// a missing loader or runtime becomes an error text instead of a failed start.
#include <windows.h>

#include <WebView2.h>

#include <string>

#include "core/result.h"

namespace zel {

class WebView2Loader {
 public:
  WebView2Loader() = default;
  ~WebView2Loader();
  WebView2Loader(const WebView2Loader&) = delete;
  WebView2Loader& operator=(const WebView2Loader&) = delete;

  // Loads WebView2Loader.dll and asks for an installed runtime; fails when
  // either is missing.
  Result<void> load();

  // The installed runtime's version (load() must have succeeded).
  const std::string& runtimeVersion() const { return version_; }

  HRESULT createEnvironment(const wchar_t* userDataFolder,
                            ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* done) const;

 private:
  using CreateFn = HRESULT(STDAPICALLTYPE*)(PCWSTR, PCWSTR, ICoreWebView2EnvironmentOptions*,
                                            ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler*);
  using VersionFn = HRESULT(STDAPICALLTYPE*)(PCWSTR, LPWSTR*);
  HMODULE module_ = nullptr;
  CreateFn create_ = nullptr;
  std::string version_;
};

// "0x80070002" for an HRESULT.
std::string hresultText(HRESULT hr);

}  // namespace zel
