#include "win_shell.h"

#include <shellapi.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <thread>

#include "core/backend/navigation.h"
#include "core/backend/startup.h"
#include "core/manifest.h"
#include "core/paths/windows_paths.h"
#include "core/services/services.h"
#include "span_stream.h"
#include "wide.h"

namespace zel {
namespace {

using win::ComPtr;
using win::makeCallback;

constexpr wchar_t kWindowClass[] = L"ZelViewerWindow";
constexpr wchar_t kMessageClass[] = L"ZelViewerMessages";
constexpr UINT kRunPosted = WM_APP + 1;
constexpr int kDefaultIconId = 32512;

const std::thread::id kMainThread = std::this_thread::get_id();
bool onMainThread() { return std::this_thread::get_id() == kMainThread; }

HINSTANCE instance() { return ::GetModuleHandleW(nullptr); }

// Logical pixels → physical at a DPI.
int scaled(double logical, UINT dpi) { return static_cast<int>(std::lround(logical * dpi / 96.0)); }

std::string takeString(LPWSTR text) {
  std::string out = text ? win::narrowLossy(text) : "";
  if (text) ::CoTaskMemFree(text);
  return out;
}

// A memory stream over the body (the stream keeps its own copy).
ComPtr<IStream> memoryStream(const std::string& body) {
  return ComPtr<IStream>::adopt(
      ::SHCreateMemStream(reinterpret_cast<const BYTE*>(body.data()), static_cast<UINT>(body.size())));
}

std::wstring headerText(const SchemeResponse& r) {
  std::string text;
  for (const auto& [name, value] : r.headers) text.append(name).append(": ").append(value).append("\r\n");
  return win::widen(text);
}

}  // namespace

WinShell::WinShell() = default;

WinShell::~WinShell() {
  if (controller_) controller_->Close();
  webview_.reset();
  controller_.reset();
  environment_.reset();
  dropTarget_.reset();
  if (window_) ::DestroyWindow(window_);
  if (messageWindow_) ::DestroyWindow(messageWindow_);
  if (comReady_) ::CoUninitialize();
}

Result<void> WinShell::init() {
  const HRESULT hr = ::OleInitialize(nullptr);  // COM (single-threaded) plus drag and drop
  if (FAILED(hr)) return Error{"cannot initialise COM (" + hresultText(hr) + ")"};
  comReady_ = true;

  WNDCLASSEXW messages{};
  messages.cbSize = sizeof messages;
  messages.lpfnWndProc = &WinShell::messageWindowProc;
  messages.hInstance = instance();
  messages.lpszClassName = kMessageClass;
  ::RegisterClassExW(&messages);
  messageWindow_ = ::CreateWindowExW(0, kMessageClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance(), this);
  if (!messageWindow_) return Error{"cannot create the message window: " + win::systemErrorText(::GetLastError())};

  return loader_.load();
}

void WinShell::registerScheme(const std::string& scheme, SchemeHandler handler) {
  schemes_[scheme] = std::move(handler);
}

void WinShell::addInitScript(const std::string& source) { initScripts_.push_back(source); }

void WinShell::onMessage(MessageHandler handler) { messageHandler_ = std::move(handler); }

void WinShell::onFileDrop(DropHandler handler) { dropHandler_ = std::move(handler); }

// --- threads ------------------------------------------------------------------

void WinShell::postToMain(std::function<void()> fn) {
  {
    std::lock_guard<std::mutex> lock(postedMutex_);
    posted_.push_back(std::move(fn));
  }
  ::PostMessageW(messageWindow_, kRunPosted, 0, 0);
}

void WinShell::runPosted() {
  while (true) {
    std::function<void()> fn;
    {
      std::lock_guard<std::mutex> lock(postedMutex_);
      if (posted_.empty()) return;
      fn = std::move(posted_.front());
      posted_.pop_front();
    }
    fn();
  }
}

void WinShell::background(std::function<void()> work, std::function<void()> done) {
  struct Job {
    WinShell* shell;
    std::function<void()> work, done;
  };
  auto* job = new Job{this, std::move(work), std::move(done)};
  const BOOL queued = ::TrySubmitThreadpoolCallback(
      [](PTP_CALLBACK_INSTANCE, void* data) {
        std::unique_ptr<Job> j(static_cast<Job*>(data));
        j->work();
        j->shell->postToMain(std::move(j->done));
      },
      job, nullptr);
  if (!queued) {
    // No pool thread: do the work here rather than never answering.
    std::unique_ptr<Job> j(job);
    j->work();
    j->done();
  }
}

void WinShell::runInBackground(std::function<Outcome()> work, Complete done) {
  auto result = std::make_shared<Outcome>();
  background(
      [work = std::move(work), result] {
        try {
          *result = work();
        } catch (const std::exception& e) {
          *result = Outcome::failure(e.what());
        }
      },
      [done = std::move(done), result] { done(std::move(*result)); });
}

LRESULT CALLBACK WinShell::messageWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lp);
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<WinShell*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (msg == kRunPosted && self) {
    self->runPosted();
    return 0;
  }
  return ::DefWindowProcW(hwnd, msg, wp, lp);
}

// --- the window ---------------------------------------------------------------

LRESULT CALLBACK WinShell::windowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lp);
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<WinShell*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!self) return ::DefWindowProcW(hwnd, msg, wp, lp);
  switch (msg) {
    case WM_SIZE:
      self->resize();
      return 0;
    case WM_DPICHANGED: {
      const auto* suggested = reinterpret_cast<const RECT*>(lp);
      ::SetWindowPos(hwnd, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_GETMINMAXINFO: {
      auto* info = reinterpret_cast<MINMAXINFO*>(lp);
      const UINT dpi = ::GetDpiForWindow(hwnd);
      const DWORD style = static_cast<DWORD>(::GetWindowLongPtrW(hwnd, GWL_STYLE));
      const DWORD exStyle = static_cast<DWORD>(::GetWindowLongPtrW(hwnd, GWL_EXSTYLE));
      auto outer = [&](double w, double h) {
        RECT r{0, 0, scaled(w, dpi), scaled(h, dpi)};
        ::AdjustWindowRectExForDpi(&r, style, FALSE, exStyle, dpi);
        return POINT{r.right - r.left, r.bottom - r.top};
      };
      if (self->minW_ > 0) info->ptMinTrackSize = outer(self->minW_, self->minH_);
      if (self->maxW_ > 0) info->ptMaxTrackSize = outer(self->maxW_, self->maxH_);
      return 0;
    }
    case WM_SETFOCUS:
      if (self->controller_) self->controller_->MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC);
      return 0;
    case WM_DESTROY:
      if (self->dropTarget_) ::RevokeDragDrop(hwnd);
      self->window_ = nullptr;
      ::PostQuitMessage(0);
      return 0;
    default:
      return ::DefWindowProcW(hwnd, msg, wp, lp);
  }
}

void WinShell::resize() {
  if (!controller_ || !window_) return;
  RECT bounds;
  ::GetClientRect(window_, &bounds);
  controller_->put_Bounds(bounds);
}

Result<void> WinShell::createNativeWindow(const WindowConfig& config) {
  const int iconSize = ::GetSystemMetrics(SM_CXICON), smallSize = ::GetSystemMetrics(SM_CXSMICON);
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = &WinShell::windowProc;
  wc.hInstance = instance();
  wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = kWindowClass;
  // The default window icon (the 16 × 16 image of the resources).
  wc.hIcon = static_cast<HICON>(
      ::LoadImageW(instance(), MAKEINTRESOURCEW(kDefaultIconId), IMAGE_ICON, iconSize, iconSize, LR_DEFAULTCOLOR));
  wc.hIconSm = static_cast<HICON>(
      ::LoadImageW(instance(), MAKEINTRESOURCEW(kDefaultIconId), IMAGE_ICON, smallSize, smallSize, LR_DEFAULTCOLOR));
  if (!::RegisterClassExW(&wc) && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    return Error{"cannot register the window class: " + win::systemErrorText(::GetLastError())};
  }

  DWORD style = config.decorations ? WS_OVERLAPPEDWINDOW : WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX;
  if (!config.resizable) style &= ~static_cast<DWORD>(WS_THICKFRAME | WS_MAXIMIZEBOX);
  DWORD exStyle = 0;
  if (config.alwaysOnTop) exStyle |= WS_EX_TOPMOST;
  if (config.skipTaskbar) exStyle |= WS_EX_TOOLWINDOW;
  if (config.transparent) exStyle |= WS_EX_NOREDIRECTIONBITMAP;
  if (config.minWidth && config.minHeight) minW_ = *config.minWidth, minH_ = *config.minHeight;
  if (config.maxWidth && config.maxHeight) maxW_ = *config.maxWidth, maxH_ = *config.maxHeight;

  // The content area is given in logical pixels: scale by the DPI of the
  // monitor the window opens on, then add the frame.
  POINT at{CW_USEDEFAULT, CW_USEDEFAULT};
  const HMONITOR monitor = ::MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
  UINT dpi = ::GetDpiForSystem();
  if (config.x && config.y) {
    at = POINT{scaled(*config.x, dpi), scaled(*config.y, dpi)};
    dpi = ::GetDpiForSystem();
  }
  RECT frame{0, 0, scaled(config.width, dpi), scaled(config.height, dpi)};
  ::AdjustWindowRectExForDpi(&frame, style, FALSE, exStyle, dpi);
  int width = frame.right - frame.left, height = frame.bottom - frame.top;
  MONITORINFO mi{};
  mi.cbSize = sizeof mi;
  ::GetMonitorInfoW(monitor, &mi);
  if (config.center) {
    at.x = mi.rcWork.left + (mi.rcWork.right - mi.rcWork.left - width) / 2;
    at.y = mi.rcWork.top + (mi.rcWork.bottom - mi.rcWork.top - height) / 2;
  }
  if (config.fullscreen) {
    style = WS_POPUP | WS_SYSMENU;
    at = POINT{mi.rcMonitor.left, mi.rcMonitor.top};
    width = mi.rcMonitor.right - mi.rcMonitor.left;
    height = mi.rcMonitor.bottom - mi.rcMonitor.top;
  }

  window_ = ::CreateWindowExW(exStyle, kWindowClass, win::widen(config.title).c_str(), style, at.x, at.y, width, height,
                              nullptr, nullptr, instance(), this);
  if (!window_) return Error{"cannot create the window: " + win::systemErrorText(::GetLastError())};
  // A window created on another monitor than the primary one gets that
  // monitor's DPI: size its content again by it.
  const UINT actual = ::GetDpiForWindow(window_);
  if (actual != dpi && !config.fullscreen) {
    RECT again{0, 0, scaled(config.width, actual), scaled(config.height, actual)};
    ::AdjustWindowRectExForDpi(&again, style, FALSE, exStyle, actual);
    ::SetWindowPos(window_, nullptr, 0, 0, again.right - again.left, again.bottom - again.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  return {};
}

// --- the web view -------------------------------------------------------------

std::optional<std::string> WinShell::localAppDataDir() {
  PWSTR path = nullptr;
  if (FAILED(::SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_DONT_VERIFY, nullptr, &path))) {
    if (path) ::CoTaskMemFree(path);
    return std::string();  // unknown: the web view's default location
  }
  return takeString(path);
}

Result<void> WinShell::createWebView(const std::string& dataDir) {
  // The environment and the controller are created asynchronously; start-up
  // waits for both here, running the message loop, so that a failure is
  // reported as a failed start.
  // Shared with the handlers, which may outlive this call if the loop ends early.
  struct Progress {
    bool finished = false;
    std::string error;
  };
  auto progress = std::make_shared<Progress>();
  const std::wstring folder = win::widen(dataDir);
  auto controllerDone = makeCallback<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler>(
      IID_ICoreWebView2CreateCoreWebView2ControllerCompletedHandler,
      [this, progress](HRESULT hr, ICoreWebView2Controller* controller) -> HRESULT {
        if (FAILED(hr) || !controller) {
          progress->error = "cannot create the web view (" + hresultText(hr) + ")";
        } else {
          controller_ = ComPtr<ICoreWebView2Controller>::share(controller);
          controller_->get_CoreWebView2(webview_.put());
          if (!webview_) progress->error = "the web view has no core object";
        }
        progress->finished = true;
        return S_OK;
      });
  auto environmentDone = makeCallback<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>(
      IID_ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler,
      [this, progress, controllerDone](HRESULT hr, ICoreWebView2Environment* environment) -> HRESULT {
        if (FAILED(hr) || !environment) {
          progress->error = "cannot start the WebView2 runtime (" + hresultText(hr) + ")";
          progress->finished = true;
          return S_OK;
        }
        environment_ = ComPtr<ICoreWebView2Environment>::share(environment);
        const HRESULT created = environment_->CreateCoreWebView2Controller(window_, controllerDone.get());
        if (FAILED(created)) {
          progress->error = "cannot create the web view (" + hresultText(created) + ")";
          progress->finished = true;
        }
        return S_OK;
      });
  const HRESULT hr = loader_.createEnvironment(folder.empty() ? nullptr : folder.c_str(), environmentDone.get());
  if (FAILED(hr)) return Error{"cannot start the WebView2 runtime (" + hresultText(hr) + ")"};
  MSG msg;
  while (!progress->finished && ::GetMessageW(&msg, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  if (!progress->finished) return Error{"the window closed while the web view was starting"};
  if (!progress->error.empty()) return Error{progress->error};
  return {};
}

Result<void> WinShell::createWindow(const WindowConfig& config, const std::string& dataDir,
                                    const std::string& startUrl) {
  uiOrigin_ = uiPageOrigin(PathStyle::Windows);
  fileDrops_ = config.fileDropEnabled;
  if (Result<void> made = createNativeWindow(config); !made) return made;
  if (Result<void> made = createWebView(dataDir); !made) return made;
  configureWebView();
  if (config.transparent) {
    if (auto c2 = controller_.as<ICoreWebView2Controller2>(IID_ICoreWebView2Controller2)) {
      c2->put_DefaultBackgroundColor(COREWEBVIEW2_COLOR{0, 0, 0, 0});
    }
  }
  resize();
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

void WinShell::configureWebView() {
  ComPtr<ICoreWebView2Settings> settings;
  if (SUCCEEDED(webview_->get_Settings(settings.put())) && settings) {
    settings->put_AreDevToolsEnabled(FALSE);
    settings->put_IsStatusBarEnabled(FALSE);
    settings->put_AreHostObjectsAllowed(FALSE);
    settings->put_IsWebMessageEnabled(TRUE);
    // alert and confirm become the host's own dialogs (below).
    settings->put_AreDefaultScriptDialogsEnabled(FALSE);
  }

  for (const std::string& source : initScripts_) {
    webview_->AddScriptToExecuteOnDocumentCreated(win::widen(source).c_str(), nullptr);
  }

  // Custom schemes: every request to https://<scheme>.localhost/ comes here.
  for (const auto& entry : schemes_) {
    const std::wstring filter = win::widen(filteredOrigin(entry.first) + "/*");
    webview_->AddWebResourceRequestedFilter(filter.c_str(), COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL);
  }
  EventRegistrationToken token;
  webview_->add_WebResourceRequested(
      makeCallback<ICoreWebView2WebResourceRequestedEventHandler>(
          IID_ICoreWebView2WebResourceRequestedEventHandler,
          [this](ICoreWebView2*, ICoreWebView2WebResourceRequestedEventArgs* args) -> HRESULT {
            onResourceRequested(args);
            return S_OK;
          })
          .get(),
      &token);

  // Messages from the page, accepted only from the interface's own origin.
  webview_->add_WebMessageReceived(
      makeCallback<ICoreWebView2WebMessageReceivedEventHandler>(
          IID_ICoreWebView2WebMessageReceivedEventHandler,
          [this](ICoreWebView2*, ICoreWebView2WebMessageReceivedEventArgs* args) -> HRESULT {
            LPWSTR source = nullptr;
            args->get_Source(&source);
            if (!isOnOrigin(takeString(source), uiOrigin_)) return S_OK;
            LPWSTR text = nullptr;
            if (FAILED(args->TryGetWebMessageAsString(&text))) return S_OK;  // not a string
            // Handled after this event returns: a request may open a modal
            // dialog, whose message loop must not run inside a web view event.
            postToMain([this, message = takeString(text)] {
              if (messageHandler_) messageHandler_(message);
            });
            return S_OK;
          })
          .get(),
      &token);

  // The main frame stays on the interface's origin: web addresses go to the
  // default browser, anything else is refused. Otherwise a page from
  // elsewhere could read local files through the asset scheme.
  auto lock = [this](ICoreWebView2NavigationStartingEventArgs* args, bool mainFrame) {
    LPWSTR raw = nullptr;
    args->get_Uri(&raw);
    const std::string uri = takeString(raw);
    const NavigationVerdict verdict = decideNavigation(uri, false, uiOrigin_);
    if (verdict == NavigationVerdict::Allow) return;
    args->put_Cancel(TRUE);
    if (mainFrame && verdict == NavigationVerdict::OpenInBrowser) {
      if (const Result<void> opened = openUrl(uri); !opened)
        std::fprintf(stderr, "zel: cannot open %s: %s\n", uri.c_str(), opened.error().text.c_str());
    } else {
      std::fprintf(stderr, "zel: navigation to %s refused\n", uri.c_str());
    }
  };
  webview_->add_NavigationStarting(
      makeCallback<ICoreWebView2NavigationStartingEventHandler>(
          IID_ICoreWebView2NavigationStartingEventHandler,
          [lock](ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs* args) -> HRESULT {
            lock(args, true);
            return S_OK;
          })
          .get(),
      &token);
  webview_->add_FrameNavigationStarting(
      makeCallback<ICoreWebView2NavigationStartingEventHandler>(
          IID_ICoreWebView2NavigationStartingEventHandler,
          [lock](ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs* args) -> HRESULT {
            lock(args, false);
            return S_OK;
          })
          .get(),
      &token);
  // No second window: web addresses go to the default browser.
  webview_->add_NewWindowRequested(
      makeCallback<ICoreWebView2NewWindowRequestedEventHandler>(
          IID_ICoreWebView2NewWindowRequestedEventHandler,
          [this](ICoreWebView2*, ICoreWebView2NewWindowRequestedEventArgs* args) -> HRESULT {
            args->put_Handled(TRUE);
            LPWSTR raw = nullptr;
            args->get_Uri(&raw);
            const std::string uri = takeString(raw);
            if (decideNavigation(uri, true, uiOrigin_) == NavigationVerdict::OpenInBrowser) {
              if (const Result<void> opened = openUrl(uri); !opened)
                std::fprintf(stderr, "zel: cannot open %s: %s\n", uri.c_str(), opened.error().text.c_str());
            }
            return S_OK;
          })
          .get(),
      &token);

  webview_->add_ScriptDialogOpening(
      makeCallback<ICoreWebView2ScriptDialogOpeningEventHandler>(
          IID_ICoreWebView2ScriptDialogOpeningEventHandler,
          [this](ICoreWebView2*, ICoreWebView2ScriptDialogOpeningEventArgs* args) -> HRESULT {
            COREWEBVIEW2_SCRIPT_DIALOG_KIND kind;
            args->get_Kind(&kind);
            LPWSTR raw = nullptr;
            args->get_Message(&raw);
            const std::string message = takeString(raw);
            // The dialog is shown after this event returns; the deferral
            // holds the page's alert or confirm until then.
            ComPtr<ICoreWebView2Deferral> deferral;
            args->GetDeferral(deferral.put());
            auto held = ComPtr<ICoreWebView2ScriptDialogOpeningEventArgs>::share(args);
            postToMain([this, kind, message, held, deferral] {
              if (kind == COREWEBVIEW2_SCRIPT_DIALOG_KIND_ALERT) {
                messageDialog(message);
              } else if (kind == COREWEBVIEW2_SCRIPT_DIALOG_KIND_CONFIRM) {
                if (confirmDialog(message)) held->Accept();
              } else if (kind == COREWEBVIEW2_SCRIPT_DIALOG_KIND_BEFOREUNLOAD) {
                held->Accept();
              }
              if (deferral) deferral->Complete();
            });
            return S_OK;
          })
          .get(),
      &token);

  // The page's renderer process died: the host decides what to load instead.
  // Handled after this event returns, as the other events that act on the view.
  webview_->add_ProcessFailed(
      makeCallback<ICoreWebView2ProcessFailedEventHandler>(
          IID_ICoreWebView2ProcessFailedEventHandler,
          [this](ICoreWebView2*, ICoreWebView2ProcessFailedEventArgs* args) -> HRESULT {
            COREWEBVIEW2_PROCESS_FAILED_KIND kind;
            args->get_ProcessFailedKind(&kind);
            if (kind != COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED) return S_OK;
            std::fprintf(stderr, "zel: the page's process ended\n");
            postToMain([this] {
              if (!webProcessHandler_ || !webview_) return;
              if (std::optional<std::string> url = webProcessHandler_(WebProcessExit::Crashed)) {
                webview_->Navigate(win::widen(*url).c_str());
              }
            });
            return S_OK;
          })
          .get(),
      &token);

  // The interface's origin may show desktop notifications without asking.
  webview_->add_PermissionRequested(
      makeCallback<ICoreWebView2PermissionRequestedEventHandler>(
          IID_ICoreWebView2PermissionRequestedEventHandler,
          [this](ICoreWebView2*, ICoreWebView2PermissionRequestedEventArgs* args) -> HRESULT {
            COREWEBVIEW2_PERMISSION_KIND kind;
            args->get_PermissionKind(&kind);
            LPWSTR raw = nullptr;
            args->get_Uri(&raw);
            const bool ours = isOnOrigin(takeString(raw), uiOrigin_);
            args->put_State(kind == COREWEBVIEW2_PERMISSION_KIND_NOTIFICATIONS && ours
                                ? COREWEBVIEW2_PERMISSION_STATE_ALLOW
                                : COREWEBVIEW2_PERMISSION_STATE_DENY);
            return S_OK;
          })
          .get(),
      &token);

  // File drops reach the window, not the page: the page never sees paths.
  if (fileDrops_) {
    if (auto c4 = controller_.as<ICoreWebView2Controller4>(IID_ICoreWebView2Controller4))
      c4->put_AllowExternalDrop(FALSE);
    dropTarget_ = makeDropTarget(*this);
    ::RegisterDragDrop(window_, dropTarget_.get());
  }
}

void WinShell::onResourceRequested(ICoreWebView2WebResourceRequestedEventArgs* args) {
  ComPtr<ICoreWebView2WebResourceRequest> request;
  if (FAILED(args->get_Request(request.put())) || !request) return;
  LPWSTR raw = nullptr;
  request->get_Uri(&raw);
  const std::string url = takeString(raw);

  SchemeRequest req;
  const SchemeHandler* handler = nullptr;
  for (const auto& [scheme, h] : schemes_) {
    if (auto own = filteredUrlToSchemeUrl(url, scheme)) {
      req.url = std::move(*own);
      handler = &h;
      break;
    }
  }
  auto respond = [this](ICoreWebView2WebResourceRequestedEventArgs* a, int status, const std::wstring& headers,
                        const ComPtr<IStream>& body) {
    ComPtr<ICoreWebView2WebResourceResponse> response;
    // The reason phrase is "OK" whatever the status; pages read only the status.
    if (SUCCEEDED(
            environment_->CreateWebResourceResponse(body.get(), status, L"OK", headers.c_str(), response.put()))) {
      a->put_Response(response.get());
    }
  };
  if (!handler) {
    // On the filtered origin but not exactly it: nothing is served.
    respond(args, 404, L"", nullptr);
    return;
  }

  ComPtr<ICoreWebView2HttpRequestHeaders> headers;
  if (SUCCEEDED(request->get_Headers(headers.put())) && headers) {
    ComPtr<ICoreWebView2HttpHeadersCollectionIterator> it;
    if (SUCCEEDED(headers->GetIterator(it.put())) && it) {
      BOOL has = FALSE;
      while (SUCCEEDED(it->get_HasCurrentHeader(&has)) && has) {
        LPWSTR name = nullptr, value = nullptr;
        if (SUCCEEDED(it->GetCurrentHeader(&name, &value))) {
          std::string key = takeString(name);
          for (char& c : key) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
          req.headers[key] = takeString(value);
        }
        BOOL more = FALSE;
        if (FAILED(it->MoveNext(&more)) || !more) break;
      }
    }
  }

  // The answer may come later, from any thread: the request is held by a
  // deferral and completed once, on the main thread.
  ComPtr<ICoreWebView2Deferral> deferral;
  args->GetDeferral(deferral.put());
  auto held = ComPtr<ICoreWebView2WebResourceRequestedEventArgs>::share(args);
  auto answered = std::make_shared<bool>(false);
  auto finish = [this, held, deferral, answered, respond](std::optional<SchemeResponse> response) {
    if (*answered) return;
    *answered = true;
    if (!response) {
      respond(held.get(), 404, L"", nullptr);
    } else if (response->file) {
      // A span that runs to the end of the file is streamed from the file
      // the protocol opened and checked; one that stops earlier is read from
      // it off the main thread first. The path is never opened again.
      const FileSpan span = *response->file;
      if (ComPtr<IStream> stream = win::streamToEnd(span)) {
        respond(held.get(), response->status, headerText(*response), stream);
        if (deferral) deferral->Complete();
        return;
      }
      auto body = std::make_shared<std::string>();
      auto ok = std::make_shared<bool>(false);
      const std::wstring headers = headerText(*response);
      const int status = response->status;
      background(
          [span, body, ok] { *ok = span.file->readAt(span.offset, span.length, *body) && body->size() == span.length; },
          [held, deferral, respond, body, ok, headers, status] {
            if (*ok) {
              respond(held.get(), status, headers, memoryStream(*body));
            } else {
              respond(held.get(), 404, L"Access-Control-Allow-Origin: *\r\n", nullptr);
            }
            if (deferral) deferral->Complete();
          });
      return;
    } else {
      respond(held.get(), response->status, headerText(*response), memoryStream(response->body));
    }
    if (deferral) deferral->Complete();
  };
  (*handler)(req, [this, finish](std::optional<SchemeResponse> response) {
    if (onMainThread()) {
      finish(std::move(response));
    } else {
      postToMain([finish, response = std::move(response)]() mutable { finish(std::move(response)); });
    }
  });
}

void WinShell::evaluateScript(const std::string& script) {
  if (!onMainThread()) {
    postToMain([this, script] { evaluateScript(script); });
    return;
  }
  if (webview_) webview_->ExecuteScript(win::widen(script).c_str(), nullptr);
}

void WinShell::run() {
  MSG msg;
  while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

Result<std::unique_ptr<Shell>> makePlatformShell() {
  auto shell = std::make_unique<WinShell>();
  if (const Result<void> ready = shell->init(); !ready) return ready.error();
  return std::unique_ptr<Shell>(std::move(shell));
}

}  // namespace zel
