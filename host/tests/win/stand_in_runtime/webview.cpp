// The controller, the web view and its settings.
#include <vector>

#include "event_args.h"
#include "runtime.h"

namespace standin {

// After Close (or the browser process's end) the objects answer
// HRESULT_FROM_WIN32(ERROR_INVALID_STATE) (ICoreWebView2Controller::Close).
// https://learn.microsoft.com/en-us/microsoft-edge/webview2/reference/win32/icorewebview2controller#close
constexpr HRESULT kClosed = HRESULT_FROM_WIN32(ERROR_INVALID_STATE);

#define STANDIN_EVENT(Name, Handler, list)                                                         \
  HRESULT STDMETHODCALLTYPE add_##Name(Handler* handler, EventRegistrationToken* token) override { \
    return list.add(handler, token);                                                               \
  }                                                                                                \
  HRESULT STDMETHODCALLTYPE remove_##Name(EventRegistrationToken token) override { return list.remove(token); }

class Settings final : public Object<Stub_ICoreWebView2Settings> {
 public:
  explicit Settings(long long view) : Object(kChain_ICoreWebView2Settings), view_(view) {}

#define STANDIN_SETTING(Name, field, forwarded)                \
  HRESULT STDMETHODCALLTYPE get_##Name(BOOL* value) override { \
    *value = field;                                            \
    return S_OK;                                               \
  }                                                            \
  HRESULT STDMETHODCALLTYPE put_##Name(BOOL value) override {  \
    field = value;                                             \
    if (forwarded) tell();                                     \
    return S_OK;                                               \
  }
  // Defaults as documented for ICoreWebView2Settings (all TRUE).
  STANDIN_SETTING(IsScriptEnabled, script_, true)
  STANDIN_SETTING(IsWebMessageEnabled, webMessages_, true)
  STANDIN_SETTING(AreDefaultScriptDialogsEnabled, defaultDialogs_, true)
  STANDIN_SETTING(IsStatusBarEnabled, statusBar_, false)
  STANDIN_SETTING(AreDevToolsEnabled, devTools_, true)
  STANDIN_SETTING(AreDefaultContextMenusEnabled, contextMenus_, true)
  STANDIN_SETTING(AreHostObjectsAllowed, hostObjects_, false)
  STANDIN_SETTING(IsZoomControlEnabled, zoomControl_, false)
  STANDIN_SETTING(IsBuiltInErrorPageEnabled, errorPage_, false)
#undef STANDIN_SETTING

 private:
  void tell() {
    BridgeLink::instance().send({{"op", "settings"},
                                 {"view", view_},
                                 {"script", script_ != FALSE},
                                 {"webMessages", webMessages_ != FALSE},
                                 {"defaultDialogs", defaultDialogs_ != FALSE},
                                 {"devTools", devTools_ != FALSE},
                                 {"hostObjects", hostObjects_ != FALSE}});
  }
  long long view_;
  BOOL script_ = TRUE, webMessages_ = TRUE, defaultDialogs_ = TRUE, statusBar_ = TRUE, devTools_ = TRUE,
       contextMenus_ = TRUE, hostObjects_ = TRUE, zoomControl_ = TRUE, errorPage_ = TRUE;
};

// The web view's profile, as far as permissions go: a state set for an
// origin holds for its later requests without asking
// (ICoreWebView2Profile4::SetPermissionState).
// https://learn.microsoft.com/en-us/microsoft-edge/webview2/reference/win32/icorewebview2profile4
class Profile final : public Object<Stub_ICoreWebView2Profile4> {
 public:
  explicit Profile(long long view) : Object(kChain_ICoreWebView2Profile4), view_(view) {}
  HRESULT STDMETHODCALLTYPE SetPermissionState(COREWEBVIEW2_PERMISSION_KIND kind, LPCWSTR origin,
                                               COREWEBVIEW2_PERMISSION_STATE state,
                                               ICoreWebView2SetPermissionStateCompletedHandler* handler) override {
    if (!origin) return E_INVALIDARG;
    Ref<ICoreWebView2SetPermissionStateCompletedHandler> done(handler);
    BridgeLink::instance().call({{"op", "permission"},
                                 {"view", view_},
                                 {"kind", static_cast<int>(kind)},
                                 {"origin", narrow(origin)},
                                 {"state", static_cast<int>(state)}},
                                [done](const json& reply) {
                                  if (done) done->Invoke(reply.contains("error") ? E_FAIL : S_OK);
                                });
    return S_OK;
  }

 private:
  long long view_;
};

class WebView final : public Object<Stub_ICoreWebView2_22> {
 public:
  WebView(long long environment, long long id)
      : Object(kChain_ICoreWebView2_22), id_(id), settings_(make<Settings>(id)) {
    registerView(environment, id_, this);
  }
  ~WebView() override { unregisterView(id_); }

  void close() {
    if (closed_) return;
    closed_ = true;
    BridgeLink::instance().send({{"op", "close"}, {"view", id_}});
  }
  bool closed() const { return closed_; }

  HRESULT STDMETHODCALLTYPE get_Settings(ICoreWebView2Settings** settings) override {
    if (closed_) return kClosed;
    *settings = Ref<ICoreWebView2Settings>(settings_.get()).detach();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Profile(ICoreWebView2Profile** profile) override {
    if (closed_) return kClosed;
    if (!profile_) profile_ = make<Profile>(id_);
    *profile = Ref<ICoreWebView2Profile>(profile_.get()).detach();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* uri) override {
    *uri = coString(source_);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Navigate(LPCWSTR uri) override {
    if (closed_) return kClosed;
    if (!uri || !*uri) return E_INVALIDARG;
    BridgeLink::instance().send({{"op", "navigate"}, {"view", id_}, {"uri", narrow(uri)}});
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Reload() override {
    if (closed_) return kClosed;
    BridgeLink::instance().send({{"op", "reload"}, {"view", id_}});
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Stop() override {
    if (closed_) return kClosed;
    BridgeLink::instance().send({{"op", "stop"}, {"view", id_}});
    return S_OK;
  }

  // Scripts added before a navigation run in every new document of that
  // navigation and later ones, top frame and iframes, before the page's own
  // (AddScriptToExecuteOnDocumentCreated).
  // https://learn.microsoft.com/en-us/microsoft-edge/webview2/reference/win32/icorewebview2#addscripttoexecuteondocumentcreated
  HRESULT STDMETHODCALLTYPE AddScriptToExecuteOnDocumentCreated(
      LPCWSTR javaScript, ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler* handler) override {
    if (closed_) return kClosed;
    Ref<ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler> done(handler);
    BridgeLink::instance().call({{"op", "addScript"}, {"view", id_}, {"source", narrow(javaScript)}},
                                [done](const json& reply) {
                                  if (!done) return;
                                  if (reply.contains("script")) {
                                    done->Invoke(S_OK, widen(reply["script"].get<std::string>()).c_str());
                                  } else {
                                    done->Invoke(E_FAIL, nullptr);
                                  }
                                });
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE RemoveScriptToExecuteOnDocumentCreated(LPCWSTR id) override {
    BridgeLink::instance().send({{"op", "removeScript"}, {"view", id_}, {"script", narrow(id)}});
    return S_OK;
  }

  // The result is the script's value as JSON ("null" for undefined); a script
  // that throws completes with S_OK and "null" in older runtimes, as assumed
  // here (ExecuteScript).
  // https://learn.microsoft.com/en-us/microsoft-edge/webview2/reference/win32/icorewebview2#executescript
  HRESULT STDMETHODCALLTYPE ExecuteScript(LPCWSTR javaScript,
                                          ICoreWebView2ExecuteScriptCompletedHandler* handler) override {
    if (closed_) return kClosed;
    Ref<ICoreWebView2ExecuteScriptCompletedHandler> done(handler);
    BridgeLink::instance().call({{"op", "executeScript"}, {"view", id_}, {"script", narrow(javaScript)}},
                                [done](const json& reply) {
                                  if (!done) return;
                                  const std::string result = reply.value("json", std::string("null"));
                                  done->Invoke(reply.contains("error") ? E_FAIL : S_OK, widen(result).c_str());
                                });
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE PostWebMessageAsJson(LPCWSTR webMessageAsJson) override {
    if (closed_) return kClosed;
    BridgeLink::instance().send({{"op", "postToPage"}, {"view", id_}, {"json", narrow(webMessageAsJson)}});
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE PostWebMessageAsString(LPCWSTR text) override {
    if (closed_) return kClosed;
    BridgeLink::instance().send({{"op", "postToPage"}, {"view", id_}, {"json", json(narrow(text)).dump()}});
    return S_OK;
  }

  // Filters: the two-argument form stands for the document source kind (the
  // main page, its iframes and dedicated workers); requests from shared and
  // service workers need AddWebResourceRequestedFilterWithRequestSourceKinds.
  // https://learn.microsoft.com/en-us/microsoft-edge/webview2/reference/win32/icorewebview2_22
  // https://learn.microsoft.com/en-us/dotnet/api/microsoft.web.webview2.core.corewebview2webresourcerequestsourcekinds
  HRESULT STDMETHODCALLTYPE AddWebResourceRequestedFilter(LPCWSTR uri,
                                                          COREWEBVIEW2_WEB_RESOURCE_CONTEXT context) override {
    return addFilter(uri, context, COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_DOCUMENT, true);
  }
  HRESULT STDMETHODCALLTYPE RemoveWebResourceRequestedFilter(LPCWSTR uri,
                                                             COREWEBVIEW2_WEB_RESOURCE_CONTEXT context) override {
    return removeFilter(uri, context, COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_DOCUMENT);
  }
  HRESULT STDMETHODCALLTYPE
  AddWebResourceRequestedFilterWithRequestSourceKinds(LPCWSTR uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT context,
                                                      COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS kinds) override {
    return addFilter(uri, context, kinds, false);
  }
  HRESULT STDMETHODCALLTYPE RemoveWebResourceRequestedFilterWithRequestSourceKinds(
      LPCWSTR uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT context,
      COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS kinds) override {
    return removeFilter(uri, context, kinds);
  }

  HRESULT STDMETHODCALLTYPE get_BrowserProcessId(UINT32* pid) override {
    *pid = browserPid_;
    return S_OK;
  }

  STANDIN_EVENT(NavigationStarting, ICoreWebView2NavigationStartingEventHandler, navigationStarting_)
  STANDIN_EVENT(FrameNavigationStarting, ICoreWebView2NavigationStartingEventHandler, frameNavigationStarting_)
  STANDIN_EVENT(WebResourceRequested, ICoreWebView2WebResourceRequestedEventHandler, resourceRequested_)
  STANDIN_EVENT(WebMessageReceived, ICoreWebView2WebMessageReceivedEventHandler, messages_)
  STANDIN_EVENT(NewWindowRequested, ICoreWebView2NewWindowRequestedEventHandler, newWindow_)
  STANDIN_EVENT(ScriptDialogOpening, ICoreWebView2ScriptDialogOpeningEventHandler, dialogs_)
  STANDIN_EVENT(ProcessFailed, ICoreWebView2ProcessFailedEventHandler, processFailed_)
  // Chromium's DevTools protocol reports no permission prompts, so the
  // stand-in never raises PermissionRequested; the page's permission queries
  // get Chromium's headless answers.
  STANDIN_EVENT(PermissionRequested, ICoreWebView2PermissionRequestedEventHandler, permissions_)

  void dispatch(const json& event) {
    if (closed_) return;
    const std::string type = event.value("event", "");
    ICoreWebView2* self = this;
    if (type == "request") {
      raiseResourceRequested(self, resourceRequested_, event);
    } else if (type == "message") {
      // "IsWebMessageEnabled ... FALSE: chrome.webview.postMessage is not available".
      if (settings_ && messagesEnabled()) raiseWebMessage(self, messages_, event);
    } else if (type == "navigationStarting") {
      raiseNavigationStarting(self, event.value("mainFrame", true) ? navigationStarting_ : frameNavigationStarting_,
                              event);
    } else if (type == "dialog") {
      raiseScriptDialog(self, dialogs_, event);
    } else if (type == "newWindow") {
      raiseNewWindow(self, newWindow_, event);
    } else if (type == "processFailed") {
      raiseProcessFailed(self, processFailed_, COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED,
                         event.value("exitCode", 0));
    } else if (type == "source") {
      source_ = event.value("uri", "");
    } else if (type == "browser") {
      browserPid_ = event.value("pid", 0U);
    }
  }

  void browserGone() {
    if (closed_) return;
    raiseProcessFailed(this, processFailed_, COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED, 0);
    closed_ = true;
  }

 private:
  bool messagesEnabled() {
    BOOL enabled = TRUE;
    settings_->get_IsWebMessageEnabled(&enabled);
    return enabled != FALSE;
  }
  struct Filter {
    std::string uri;
    int context;
    unsigned kinds;
    bool legacy;
  };
  HRESULT addFilter(LPCWSTR uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT context, unsigned kinds, bool legacy) {
    if (closed_) return kClosed;
    if (!uri) return E_INVALIDARG;
    filters_.push_back({narrow(uri), static_cast<int>(context), kinds, legacy});
    sendFilters();
    return S_OK;
  }
  HRESULT removeFilter(LPCWSTR uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT context, unsigned kinds) {
    const std::string u = narrow(uri);
    for (auto it = filters_.begin(); it != filters_.end(); ++it) {
      if (it->uri == u && it->context == static_cast<int>(context) && it->kinds == kinds) {
        filters_.erase(it);
        sendFilters();
        return S_OK;
      }
    }
    return E_INVALIDARG;  // "Returns E_INVALIDARG for a filter that was not added"
  }
  void sendFilters() {
    json list = json::array();
    for (const auto& f : filters_)
      list.push_back({{"uri", f.uri}, {"context", f.context}, {"kinds", f.kinds}, {"legacy", f.legacy}});
    BridgeLink::instance().send({{"op", "filters"}, {"view", id_}, {"filters", list}});
  }

  long long id_;
  bool closed_ = false;
  std::string source_ = "about:blank";
  UINT32 browserPid_ = 0;
  Ref<Settings> settings_;
  Ref<Profile> profile_;
  std::vector<Filter> filters_;
  Handlers<ICoreWebView2NavigationStartingEventHandler> navigationStarting_, frameNavigationStarting_;
  Handlers<ICoreWebView2WebResourceRequestedEventHandler> resourceRequested_;
  Handlers<ICoreWebView2WebMessageReceivedEventHandler> messages_;
  Handlers<ICoreWebView2NewWindowRequestedEventHandler> newWindow_;
  Handlers<ICoreWebView2ScriptDialogOpeningEventHandler> dialogs_;
  Handlers<ICoreWebView2ProcessFailedEventHandler> processFailed_;
  Handlers<ICoreWebView2PermissionRequestedEventHandler> permissions_;
};

class Controller final : public Object<Stub_ICoreWebView2Controller4> {
 public:
  Controller(long long environment, long long view, HWND parent)
      : Object(kChain_ICoreWebView2Controller4), view_(make<WebView>(environment, view)), id_(view), parent_(parent) {
    ::GetClientRect(parent, &bounds_);
  }

  HRESULT STDMETHODCALLTYPE get_CoreWebView2(ICoreWebView2** webview) override {
    if (view_->closed()) return kClosed;
    *webview = Ref<ICoreWebView2>(view_.get()).detach();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_IsVisible(BOOL* visible) override {
    *visible = visible_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_IsVisible(BOOL visible) override {
    if (view_->closed()) return kClosed;
    visible_ = visible;
    BridgeLink::instance().send({{"op", "visible"}, {"view", id_}, {"visible", visible != FALSE}});
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Bounds(RECT* bounds) override {
    *bounds = bounds_;
    return S_OK;
  }
  // The page's viewport follows the bounds (in the parent's client pixels).
  HRESULT STDMETHODCALLTYPE put_Bounds(RECT bounds) override {
    if (view_->closed()) return kClosed;
    bounds_ = bounds;
    BridgeLink::instance().send({{"op", "bounds"},
                                 {"view", id_},
                                 {"width", bounds.right - bounds.left},
                                 {"height", bounds.bottom - bounds.top}});
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON) override {
    if (view_->closed()) return kClosed;
    BridgeLink::instance().send({{"op", "focus"}, {"view", id_}});
    return S_OK;
  }
  // Needed for accessibility and for some dialogs to show where the window
  // is (NotifyParentWindowPositionChanged); the bridge counts the calls.
  // https://learn.microsoft.com/en-us/microsoft-edge/webview2/reference/win32/icorewebview2controller#notifyparentwindowpositionchanged
  HRESULT STDMETHODCALLTYPE NotifyParentWindowPositionChanged() override {
    if (view_->closed()) return kClosed;
    BridgeLink::instance().send({{"op", "parentMoved"}, {"view", id_}});
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_ParentWindow(HWND* parent) override {
    *parent = parent_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Close() override {
    view_->close();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_DefaultBackgroundColor(COREWEBVIEW2_COLOR* color) override {
    *color = background_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_DefaultBackgroundColor(COREWEBVIEW2_COLOR color) override {
    if (view_->closed()) return kClosed;
    background_ = color;
    BridgeLink::instance().send({{"op", "background"}, {"view", id_}, {"rgba", {color.R, color.G, color.B, color.A}}});
    return S_OK;
  }
  // With external drops refused, files dragged from outside never reach the
  // page (ICoreWebView2Controller4::put_AllowExternalDrop); the bridge then
  // refuses the drops a test dispatches.
  // https://learn.microsoft.com/en-us/microsoft-edge/webview2/reference/win32/icorewebview2controller4
  HRESULT STDMETHODCALLTYPE get_AllowExternalDrop(BOOL* allow) override {
    *allow = allowDrop_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_AllowExternalDrop(BOOL allow) override {
    if (view_->closed()) return kClosed;
    allowDrop_ = allow;
    BridgeLink::instance().send({{"op", "externalDrop"}, {"view", id_}, {"allow", allow != FALSE}});
    return S_OK;
  }

 private:
  Ref<WebView> view_;
  long long id_;
  HWND parent_;
  RECT bounds_{};
  BOOL visible_ = TRUE, allowDrop_ = TRUE;
  COREWEBVIEW2_COLOR background_{255, 255, 255, 255};
};

Ref<ICoreWebView2Controller> makeController(long long environment, long long view, HWND parent) {
  return Ref<ICoreWebView2Controller>::adopt(new Controller(environment, view, parent));
}

void dispatchToView(WebView* view, const json& event) {
  Ref<WebView> hold(view);
  view->dispatch(event);
}

void browserGone(WebView* view) {
  Ref<WebView> hold(view);
  view->browserGone();
}

}  // namespace standin
