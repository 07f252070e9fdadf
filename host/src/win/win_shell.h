#pragma once
// The WebView2 back end of the shell.
#include <windows.h>

#include <WebView2.h>

#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "com.h"
#include "core/backend/shell.h"
#include "webview2_loader.h"

namespace zel {

class WinShell final : public Shell {
 public:
  WinShell();
  ~WinShell() override;

  // COM, the message window, the loader and the runtime; fails when the web
  // view cannot start here.
  Result<void> init();

  void registerScheme(const std::string& scheme, SchemeHandler handler) override;
  void addInitScript(const std::string& source) override;
  void onMessage(MessageHandler handler) override;
  void onFileDrop(DropHandler handler) override;
  void onWebProcessGone(WebProcessHandler handler) override { webProcessHandler_ = std::move(handler); }
  std::optional<std::string> localAppDataDir() override;
  Result<void> createWindow(const WindowConfig& config, const std::string& dataDir,
                            const std::string& startUrl) override;
  void evaluateScript(const std::string& script) override;
  void run() override;
  void runInBackground(std::function<Outcome()> work, Complete done) override;
  void postToMain(std::function<void()> fn) override;

  // desktop_win.cpp
  std::optional<std::string> specialDir(SpecialDir which) override;
  void pickFolder(std::function<void(std::optional<std::string>)> done) override;
  Result<void> openUrl(const std::string& url) override;
  void messageDialog(const std::string& text) override;
  bool confirmDialog(const std::string& text) override;

  HWND window() const { return window_; }
  const DropHandler& dropHandler() const { return dropHandler_; }

 private:
  static LRESULT CALLBACK windowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  static LRESULT CALLBACK messageWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  void runPosted();
  // Runs work on the thread pool, then done on the main thread.
  void background(std::function<void()> work, std::function<void()> done);
  Result<void> createNativeWindow(const WindowConfig& config);
  Result<void> createWebView(const std::string& dataDir);
  void configureWebView();
  void onResourceRequested(ICoreWebView2WebResourceRequestedEventArgs* args);
  void resize();

  WebView2Loader loader_;
  bool comReady_ = false;
  HWND messageWindow_ = nullptr;
  HWND window_ = nullptr;
  std::string uiOrigin_;
  double minW_ = 0, minH_ = 0, maxW_ = 0, maxH_ = 0;  // logical; 0 = none
  std::map<std::string, SchemeHandler> schemes_;
  std::vector<std::string> initScripts_;
  MessageHandler messageHandler_;
  DropHandler dropHandler_;
  WebProcessHandler webProcessHandler_;
  bool fileDrops_ = false;
  win::ComPtr<ICoreWebView2Environment> environment_;
  win::ComPtr<ICoreWebView2Controller> controller_;
  win::ComPtr<ICoreWebView2> webview_;
  win::ComPtr<IDropTarget> dropTarget_;
  std::mutex postedMutex_;
  std::deque<std::function<void()>> posted_;
  std::string fatal_;  // a failure of the web view after start-up
};

// drop_win.cpp: an OLE drop target that reports dragged files to shell.dropHandler().
win::ComPtr<IDropTarget> makeDropTarget(WinShell& shell);

}  // namespace zel
