// The WebView2 shell's operations: start-up, window creation in order, script
// evaluation, the run loop and the teardown.
#include "win_shell.h"

#include <shlobj.h>

#include "core/backend/startup.h"
#include "core/manifest.h"
#include "core/paths/windows_paths.h"
#include "runtime_missing_win.h"
#include "wide.h"

namespace zel {

WinShell::WinShell() : ShellBase(uiPageOrigin(PathStyle::Windows)) {}

WinShell::~WinShell() {
  // No job runs, and no answer reaches the web view, from here on.
  closeDown();
  closeWebView();
  environment_.reset();
  if (window_) ::DestroyWindow(window_);
  if (messageWindow_) ::DestroyWindow(messageWindow_);
  {
    std::lock_guard<std::mutex> lock(postedMutex_);
    posted_.clear();
  }
  if (oleReady_) ::OleUninitialize();
}

Result<void> WinShell::init() {
  const HRESULT hr = ::OleInitialize(nullptr);  // COM (single-threaded) plus OLE, for the shell's dialogs
  if (FAILED(hr)) return Error{"cannot initialise COM (" + hresultText(hr) + ")"};
  oleReady_ = true;
  if (Result<void> made = createMessageWindow(); !made) return made;
  Result<void> loaded = loader_.load();
  if (!loaded) tellRuntimeMissing();
  return loaded;
}

std::optional<std::string> WinShell::localAppDataDir() {
  PWSTR path = nullptr;
  if (FAILED(::SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_DONT_VERIFY, nullptr, &path))) {
    if (path) ::CoTaskMemFree(path);
    return std::string();  // unknown: the web view's default location
  }
  return win::takeString(path);
}

Result<void> WinShell::createWindow(const WindowConfig& config, const std::string& dataDir,
                                    const std::string& startUrl) {
  fileDrops_ = config.fileDropEnabled;
  transparent_ = config.transparent;
  windowVisible_ = config.visible;
  dataDir_ = win::widen(dataDir);
  if (Result<void> made = createNativeWindow(config); !made) return made;

  // The environment and the controller are created asynchronously; start-up
  // waits for both here, running the message loop, so that a failure is
  // reported as a failed start.
  auto started = std::make_shared<std::optional<Result<void>>>();
  startWebView([started](Result<void> done) { *started = std::move(done); });
  if (!pumpUntil([started] { return started->has_value(); })) {
    return Error{"the window closed while the web view was starting"};
  }
  if (!**started) return **started;

  if (config.visible) {
    ::ShowWindow(window_, config.maximized ? SW_SHOWMAXIMIZED : (config.focus ? SW_SHOWNORMAL : SW_SHOWNOACTIVATE));
    if (config.focus) {
      ::SetForegroundWindow(window_);
      controller_->MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC);
    }
  } else {
    controller_->put_IsVisible(FALSE);
  }
  const HRESULT hr = webview_->Navigate(win::widen(startUrl).c_str());
  if (FAILED(hr)) return Error{"cannot load " + startUrl + " (" + hresultText(hr) + ")"};
  return {};
}

void WinShell::evaluateScript(const std::string& script) {
  if (!onMainThread()) {
    postToMain([this, script] { evaluateScript(script); });
    return;
  }
  if (webview_) webview_->ExecuteScript(win::widen(script).c_str(), nullptr);
}

Result<std::unique_ptr<Shell>> makePlatformShell() {
  auto shell = std::make_unique<WinShell>();
  if (const Result<void> ready = shell->init(); !ready) return ready.error();
  return std::unique_ptr<Shell>(std::move(shell));
}

}  // namespace zel
