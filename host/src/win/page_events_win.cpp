// The page's events: its messages (and the drop script's notices), the
// navigation lock, new-window requests, script dialogs, a dead renderer and
// permission requests. Each handler that acts on the view, or may open a
// modal dialog, does so after the event returns, from the main loop.
#include <cstdio>

#include "core/urls/origins.h"
#include "wide.h"
#include "win_shell.h"

namespace zel {
namespace {

using win::ComPtr;
using win::makeCallback;
using win::takeString;

Result<void> added(HRESULT hr, const char* event) {
  if (SUCCEEDED(hr)) return {};
  return Error{std::string("cannot set up the web view: add_") + event + " failed (" + hresultText(hr) + ")"};
}

std::optional<ScriptDialogKind> dialogKind(COREWEBVIEW2_SCRIPT_DIALOG_KIND kind) {
  switch (kind) {
    case COREWEBVIEW2_SCRIPT_DIALOG_KIND_ALERT:
      return ScriptDialogKind::Alert;
    case COREWEBVIEW2_SCRIPT_DIALOG_KIND_CONFIRM:
      return ScriptDialogKind::Confirm;
    case COREWEBVIEW2_SCRIPT_DIALOG_KIND_PROMPT:
      return ScriptDialogKind::Prompt;
    case COREWEBVIEW2_SCRIPT_DIALOG_KIND_BEFOREUNLOAD:
      return ScriptDialogKind::BeforeUnload;
  }
  return std::nullopt;
}

}  // namespace

Result<void> WinShell::watchPage() {
  EventRegistrationToken token;

  // Messages from the page, taken only from the interface's origin.
  if (Result<void> r = added(webview_->add_WebMessageReceived(
                                 makeCallback<ICoreWebView2WebMessageReceivedEventHandler>(
                                     IID_ICoreWebView2WebMessageReceivedEventHandler,
                                     [this](ICoreWebView2*, ICoreWebView2WebMessageReceivedEventArgs* args) -> HRESULT {
                                       LPWSTR rawSource = nullptr;
                                       args->get_Source(&rawSource);
                                       const std::string source = takeString(rawSource);
                                       if (!acceptsPageMessage(source, uiOrigin())) return S_OK;
                                       LPWSTR text = nullptr;
                                       if (FAILED(args->TryGetWebMessageAsString(&text))) return S_OK;  // not a string
                                       std::string message = takeString(text);
                                       if (const std::optional<DropKind> drop = dropNotice(message)) {
                                         onDropNotice(*drop, args);  // the files live only as long as the event
                                         return S_OK;
                                       }
                                       // Handled after this event returns: a request may open a
                                       // modal dialog, whose message loop must not run inside a
                                       // web view event.
                                       postToMain([this, source, message = std::move(message)] {
                                         deliverPageMessage(source, message);
                                       });
                                       return S_OK;
                                     })
                                     .get(),
                                 &token),
                             "WebMessageReceived");
      !r)
    return r;

  // Where the view may go is the base's decision (core/backend/navigation.h),
  // which also hands web addresses to the default browser; the event only
  // follows its answer.
  auto lock = [this](ICoreWebView2NavigationStartingEventArgs* args, NavigationSource source) {
    LPWSTR raw = nullptr;
    args->get_Uri(&raw);
    if (!navigationStarting(takeString(raw), source)) args->put_Cancel(TRUE);
  };
  if (Result<void> r = added(webview_->add_NavigationStarting(
                                 makeCallback<ICoreWebView2NavigationStartingEventHandler>(
                                     IID_ICoreWebView2NavigationStartingEventHandler,
                                     [lock](ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs* args) -> HRESULT {
                                       lock(args, NavigationSource::MainFrame);
                                       return S_OK;
                                     })
                                     .get(),
                                 &token),
                             "NavigationStarting");
      !r)
    return r;
  if (Result<void> r = added(webview_->add_FrameNavigationStarting(
                                 makeCallback<ICoreWebView2NavigationStartingEventHandler>(
                                     IID_ICoreWebView2NavigationStartingEventHandler,
                                     [lock](ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs* args) -> HRESULT {
                                       lock(args, NavigationSource::Subframe);
                                       return S_OK;
                                     })
                                     .get(),
                                 &token),
                             "FrameNavigationStarting");
      !r)
    return r;

  // No second window: web addresses go to the default browser.
  if (Result<void> r = added(webview_->add_NewWindowRequested(
                                 makeCallback<ICoreWebView2NewWindowRequestedEventHandler>(
                                     IID_ICoreWebView2NewWindowRequestedEventHandler,
                                     [this](ICoreWebView2*, ICoreWebView2NewWindowRequestedEventArgs* args) -> HRESULT {
                                       args->put_Handled(TRUE);  // never a second window
                                       LPWSTR raw = nullptr;
                                       args->get_Uri(&raw);
                                       navigationStarting(takeString(raw), NavigationSource::NewWindow);
                                       return S_OK;
                                     })
                                     .get(),
                                 &token),
                             "NewWindowRequested");
      !r)
    return r;

  // alert, confirm, prompt and leaving the page, answered by the shared rule.
  if (Result<void> r =
          added(webview_->add_ScriptDialogOpening(
                    makeCallback<ICoreWebView2ScriptDialogOpeningEventHandler>(
                        IID_ICoreWebView2ScriptDialogOpeningEventHandler,
                        [this](ICoreWebView2*, ICoreWebView2ScriptDialogOpeningEventArgs* args) -> HRESULT {
                          COREWEBVIEW2_SCRIPT_DIALOG_KIND raw = COREWEBVIEW2_SCRIPT_DIALOG_KIND_ALERT;
                          args->get_Kind(&raw);
                          const std::optional<ScriptDialogKind> kind = dialogKind(raw);
                          LPWSTR text = nullptr;
                          args->get_Message(&text);
                          const std::string message = takeString(text);
                          // The dialog is shown after this event returns; the
                          // deferral holds the page's script until then.
                          ComPtr<ICoreWebView2Deferral> deferral;
                          args->GetDeferral(deferral.put());
                          auto held = ComPtr<ICoreWebView2ScriptDialogOpeningEventArgs>::share(args);
                          postToMain([this, kind, message, held, deferral] {
                            if (kind && scriptDialog(*kind, message)) held->Accept();
                            if (deferral) deferral->Complete();
                          });
                          return S_OK;
                        })
                        .get(),
                    &token),
                "ScriptDialogOpening");
      !r)
    return r;

  // The page's renderer process died: the host decides what to load instead.
  // A dead browser process is BrowserProcessExited's (webview_win.cpp), or
  // this event's on a runtime without it.
  const bool browserWatched = environment_.as<ICoreWebView2Environment5>(IID_ICoreWebView2Environment5).get();
  if (Result<void> r =
          added(webview_->add_ProcessFailed(
                    makeCallback<ICoreWebView2ProcessFailedEventHandler>(
                        IID_ICoreWebView2ProcessFailedEventHandler,
                        [this, browserWatched](ICoreWebView2*, ICoreWebView2ProcessFailedEventArgs* args) -> HRESULT {
                          COREWEBVIEW2_PROCESS_FAILED_KIND kind;
                          if (FAILED(args->get_ProcessFailedKind(&kind))) return S_OK;
                          if (kind == COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED && !browserWatched) {
                            postToMain([this] { recreateWebView(); });
                            return S_OK;
                          }
                          if (kind != COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED) return S_OK;
                          std::fprintf(stderr, "zel: the page's process ended\n");
                          postToMain([this] {
                            if (!webview_) return;
                            if (std::optional<std::string> url = pageProcessGone(WebProcessExit::Crashed)) {
                              webview_->Navigate(win::widen(*url).c_str());
                            }
                          });
                          return S_OK;
                        })
                        .get(),
                    &token),
                "ProcessFailed");
      !r)
    return r;

  // The interface's origin may show desktop notifications without asking.
  return added(webview_->add_PermissionRequested(
                   makeCallback<ICoreWebView2PermissionRequestedEventHandler>(
                       IID_ICoreWebView2PermissionRequestedEventHandler,
                       [this](ICoreWebView2*, ICoreWebView2PermissionRequestedEventArgs* args) -> HRESULT {
                         COREWEBVIEW2_PERMISSION_KIND kind;
                         args->get_PermissionKind(&kind);
                         LPWSTR raw = nullptr;
                         args->get_Uri(&raw);
                         const bool ours = isOnOrigin(takeString(raw), uiOrigin());
                         args->put_State(kind == COREWEBVIEW2_PERMISSION_KIND_NOTIFICATIONS && ours
                                             ? COREWEBVIEW2_PERMISSION_STATE_ALLOW
                                             : COREWEBVIEW2_PERMISSION_STATE_DENY);
                         return S_OK;
                       })
                       .get(),
                   &token),
               "PermissionRequested");
}

}  // namespace zel
