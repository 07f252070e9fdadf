#pragma once
// The WebView2 back end of the shell. What both back ends do alike is the
// base's (core/backend/shell_base.h); the files of this folder each do one
// platform job:
//   win_shell.cpp       the shell's operations and its teardown
//   main_loop_win.cpp   the message loop and the hand-off to the main thread
//   window_win.cpp      the top-level window
//   webview_win.cpp     the runtime's environment, controller and web view
//   page_events_win.cpp the page's events (messages, navigation, dialogs, crashes)
//   scheme_win.cpp      scheme requests and their answers
//   drop_win.cpp        files dropped onto the page
//   body_stream.cpp     response bodies as streams
//   desktop_win.cpp     known folders, the folder dialog, URLs, message boxes
//   runtime_missing_win.cpp  telling the user the runtime is missing
#include <windows.h>

#include <WebView2.h>

#include <deque>
#include <functional>
#include <mutex>
#include <string>

#include "com.h"
#include "core/backend/shell_base.h"
#include "webview2_loader.h"

namespace zel {

class WinShell final : public ShellBase {
 public:
  WinShell();
  ~WinShell() override;

  // COM, the message window, the loader and the runtime; fails when the web
  // view cannot start here (a missing runtime is also told to the user).
  Result<void> init();

  std::optional<std::string> localAppDataDir() override;
  Result<void> createWindow(const WindowConfig& config, const std::string& dataDir,
                            const std::string& startUrl) override;
  void evaluateScript(const std::string& script) override;
  void run() override;
  void postToMain(std::function<void()> fn) override;

  // desktop_win.cpp
  std::optional<std::string> specialDir(SpecialDir which) override;
  void pickFolder(std::function<void(std::optional<std::string>)> done) override;
  void pickSaveFile(const SaveDialogOptions& options, std::function<void(std::optional<std::string>)> done) override;
  Result<void> openUrl(const std::string& url) override;
  void messageDialog(const std::string& text) override;
  bool confirmDialog(const std::string& text) override;

  HWND window() const { return window_; }

 private:
  using Done = std::function<void(Result<void>)>;

  // main_loop_win.cpp
  Result<void> createMessageWindow();
  static LRESULT CALLBACK messageWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  void runPosted();
  // Runs the message loop until finished() holds; false when the program is
  // told to quit first (the quit is passed on to the outer loop).
  bool pumpUntil(const std::function<bool()>& finished);

  // window_win.cpp
  Result<void> createNativeWindow(const WindowConfig& config);
  static LRESULT CALLBACK windowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  void resize();
  void showMinimised(bool minimised);

  // webview_win.cpp
  // Creates the environment, controller and web view, then calls done on the
  // main thread.
  void startWebView(Done done);
  // Settings, scripts, request filters and the page's events of a new web view.
  Result<void> configureWebView();
  Result<void> addRequestFilters();
  void allowNotifications(std::function<void()> then);
  Result<void> watchBrowserProcess();
  // The browser process died: a new web view in the same window.
  void recreateWebView();
  void closeWebView();

  // page_events_win.cpp
  Result<void> watchPage();

  // scheme_win.cpp
  void onResourceRequested(ICoreWebView2WebResourceRequestedEventArgs* args);

  // drop_win.cpp: the drop script's notice; args carry the dropped files.
  void onDropNotice(DropKind kind, ICoreWebView2WebMessageReceivedEventArgs* args);

  WebView2Loader loader_;
  bool oleReady_ = false;
  HWND messageWindow_ = nullptr;
  HWND window_ = nullptr;
  bool windowVisible_ = true;  // the config's, restored after a minimise
  bool minimised_ = false;
  double minW_ = 0, minH_ = 0, maxW_ = 0, maxH_ = 0;  // logical; 0 = none
  bool fileDrops_ = false;
  bool transparent_ = false;
  std::wstring dataDir_;
  win::ComPtr<ICoreWebView2Environment> environment_;
  win::ComPtr<ICoreWebView2Controller> controller_;
  win::ComPtr<ICoreWebView2> webview_;
  bool recreating_ = false;
  std::mutex postedMutex_;
  std::deque<std::function<void()>> posted_;
};

}  // namespace zel
