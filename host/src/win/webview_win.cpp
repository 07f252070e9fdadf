// The runtime's objects: the environment, the controller that places the web
// view in the window, and the web view with its settings, initialization
// scripts and request filters; made again when the browser process dies.
#include <cstdio>

#include "core/backend/page_recovery.h"
#include "core/urls/origins.h"
#include "wide.h"
#include "win_shell.h"

namespace zel {
namespace {

using win::ComPtr;
using win::makeCallback;

Result<void> checked(HRESULT hr, const char* what) {
  if (SUCCEEDED(hr)) return {};
  return Error{std::string("cannot set up the web view: ") + what + " failed (" + hresultText(hr) + ")"};
}

}  // namespace

void WinShell::startWebView(Done done) {
  auto finish = std::make_shared<Done>(std::move(done));
  auto controllerDone = makeCallback<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler>(
      IID_ICoreWebView2CreateCoreWebView2ControllerCompletedHandler,
      [this, finish](HRESULT hr, ICoreWebView2Controller* controller) -> HRESULT {
        if (FAILED(hr) || !controller) {
          (*finish)(Error{"cannot create the web view (" + hresultText(hr) + ")"});
          return S_OK;
        }
        controller_ = ComPtr<ICoreWebView2Controller>::share(controller);
        controller_->get_CoreWebView2(webview_.put());
        if (!webview_) {
          (*finish)(Error{"the web view has no core object"});
          return S_OK;
        }
        if (Result<void> configured = configureWebView(); !configured) {
          (*finish)(std::move(configured));
          return S_OK;
        }
        allowNotifications([finish] { (*finish)({}); });
        return S_OK;
      });
  auto environmentDone = makeCallback<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>(
      IID_ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler,
      [this, finish, controllerDone](HRESULT hr, ICoreWebView2Environment* environment) -> HRESULT {
        if (FAILED(hr) || !environment) {
          (*finish)(Error{"cannot start the WebView2 runtime (" + hresultText(hr) + ")"});
          return S_OK;
        }
        environment_ = ComPtr<ICoreWebView2Environment>::share(environment);
        if (Result<void> watched = watchBrowserProcess(); !watched) {
          (*finish)(std::move(watched));
          return S_OK;
        }
        const HRESULT created = environment_->CreateCoreWebView2Controller(window_, controllerDone.get());
        if (FAILED(created)) (*finish)(Error{"cannot create the web view (" + hresultText(created) + ")"});
        return S_OK;
      });
  const HRESULT hr = loader_.createEnvironment(dataDir_.empty() ? nullptr : dataDir_.c_str(), environmentDone.get());
  if (FAILED(hr)) (*finish)(Error{"cannot start the WebView2 runtime (" + hresultText(hr) + ")"});
}

Result<void> WinShell::configureWebView() {
  ComPtr<ICoreWebView2Settings> settings;
  if (Result<void> got = checked(webview_->get_Settings(settings.put()), "get_Settings"); !got) return got;
  if (!settings) return Error{"cannot set up the web view: it has no settings"};
  settings->put_AreDevToolsEnabled(FALSE);
  settings->put_IsStatusBarEnabled(FALSE);
  settings->put_AreHostObjectsAllowed(FALSE);
  settings->put_IsWebMessageEnabled(TRUE);
  // alert, confirm and leaving the page are asked by the host's own dialogs
  // (ScriptDialogOpening, page_events_win.cpp).
  settings->put_AreDefaultScriptDialogsEnabled(FALSE);

  for (const std::string& source : initScripts()) {
    const HRESULT hr = webview_->AddScriptToExecuteOnDocumentCreated(win::widen(source).c_str(), nullptr);
    if (Result<void> added = checked(hr, "AddScriptToExecuteOnDocumentCreated"); !added) return added;
  }
  if (Result<void> filtered = addRequestFilters(); !filtered) return filtered;
  if (Result<void> watched = watchPage(); !watched) return watched;

  // Dropped files reach the page, whose drop script hands them to the host
  // (drop_win.cpp); with drops switched off the web view refuses them.
  if (auto c4 = controller_.as<ICoreWebView2Controller4>(IID_ICoreWebView2Controller4)) {
    c4->put_AllowExternalDrop(fileDrops_ ? TRUE : FALSE);
  }
  if (transparent_) {
    if (auto c2 = controller_.as<ICoreWebView2Controller2>(IID_ICoreWebView2Controller2)) {
      c2->put_DefaultBackgroundColor(COREWEBVIEW2_COLOR{0, 0, 0, 0});
    }
  }
  resize();
  return {};
}

// The page's Notification shows the desktop's notifications: the interface's
// origin holds the permission from the start, so the page need not ask (a
// runtime without profile permissions asks through PermissionRequested,
// which page_events_win.cpp allows for that origin). Calls `then` once the
// runtime has taken it.
void WinShell::allowNotifications(std::function<void()> then) {
  const auto v13 = webview_.as<ICoreWebView2_13>(IID_ICoreWebView2_13);
  ComPtr<ICoreWebView2Profile> profile;
  if (v13) v13->get_Profile(profile.put());
  const auto profile4 = profile.as<ICoreWebView2Profile4>(IID_ICoreWebView2Profile4);
  if (!profile4) return then();
  auto shared = std::make_shared<std::function<void()>>(std::move(then));
  const HRESULT hr = profile4->SetPermissionState(
      COREWEBVIEW2_PERMISSION_KIND_NOTIFICATIONS, win::widen(uiOrigin()).c_str(), COREWEBVIEW2_PERMISSION_STATE_ALLOW,
      makeCallback<ICoreWebView2SetPermissionStateCompletedHandler>(IID_ICoreWebView2SetPermissionStateCompletedHandler,
                                                                    [shared](HRESULT) -> HRESULT {
                                                                      (*shared)();
                                                                      return S_OK;
                                                                    })
          .get());
  if (FAILED(hr)) (*shared)();
}

// Custom schemes: every request to https://<scheme>.localhost/ comes to
// onResourceRequested, from documents, workers and frames alike. The filter
// with request source kinds is the one the runtime applies to workers; the
// older call is kept for runtimes without it.
Result<void> WinShell::addRequestFilters() {
  const auto v22 = webview_.as<ICoreWebView2_22>(IID_ICoreWebView2_22);
  for (const auto& entry : schemes()) {
    const std::wstring filter = win::widen(filteredOrigin(entry.first) + "/*");
    const HRESULT hr =
        v22 ? v22->AddWebResourceRequestedFilterWithRequestSourceKinds(
                  filter.c_str(), COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL,
                  COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_ALL)
            : webview_->AddWebResourceRequestedFilter(filter.c_str(), COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL);
    if (Result<void> added = checked(hr, "AddWebResourceRequestedFilter"); !added) return added;
  }
  EventRegistrationToken token;
  return checked(webview_->add_WebResourceRequested(
                     makeCallback<ICoreWebView2WebResourceRequestedEventHandler>(
                         IID_ICoreWebView2WebResourceRequestedEventHandler,
                         [this](ICoreWebView2*, ICoreWebView2WebResourceRequestedEventArgs* args) -> HRESULT {
                           onResourceRequested(args);
                           return S_OK;
                         })
                         .get(),
                     &token),
                 "add_WebResourceRequested");
}

// After the browser process dies every web view of the environment is
// closed; the window would stay blank. A new environment and web view take
// their place, loading the address the page-recovery rule gives.
Result<void> WinShell::watchBrowserProcess() {
  const auto env5 = environment_.as<ICoreWebView2Environment5>(IID_ICoreWebView2Environment5);
  if (!env5) return {};  // an older runtime: ProcessFailed reports the exit instead
  EventRegistrationToken token;
  return checked(
      env5->add_BrowserProcessExited(
          makeCallback<ICoreWebView2BrowserProcessExitedEventHandler>(
              IID_ICoreWebView2BrowserProcessExitedEventHandler,
              [this](ICoreWebView2Environment*, ICoreWebView2BrowserProcessExitedEventArgs* args) -> HRESULT {
                COREWEBVIEW2_BROWSER_PROCESS_EXIT_KIND kind = COREWEBVIEW2_BROWSER_PROCESS_EXIT_KIND_NORMAL;
                args->get_BrowserProcessExitKind(&kind);
                // A normal exit follows the program's own closing of its web view.
                if (kind != COREWEBVIEW2_BROWSER_PROCESS_EXIT_KIND_FAILED || !window_) return S_OK;
                std::fprintf(stderr, "zel: the web view's browser process ended\n");
                postToMain([this] { recreateWebView(); });
                return S_OK;
              })
              .get(),
          &token),
      "add_BrowserProcessExited");
}

void WinShell::recreateWebView() {
  if (recreating_ || !window_ || closing()) return;
  recreating_ = true;
  closeWebView();
  environment_.reset();
  startWebView([this](const Result<void>& started) {
    recreating_ = false;
    if (!started) {
      std::fprintf(stderr, "zel: cannot make the web view again: %s\n", started.error().text.c_str());
      messageDialog(kPageGaveUpText);  // the window would stay blank without a word
      return;
    }
    controller_->put_IsVisible(windowVisible_ && !minimised_ ? TRUE : FALSE);
    if (std::optional<std::string> url = pageProcessGone(WebProcessExit::Crashed)) {
      webview_->Navigate(win::widen(*url).c_str());
    }
  });
}

void WinShell::closeWebView() {
  if (controller_) controller_->Close();
  webview_.reset();
  controller_.reset();
}

}  // namespace zel
