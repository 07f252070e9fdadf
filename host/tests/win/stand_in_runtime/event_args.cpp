#include "event_args.h"

#include <objidl.h>

#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace standin {
namespace {

using Headers = std::vector<std::pair<std::string, std::string>>;

Headers headersOf(const json& list) {
  Headers out;
  for (const auto& h : list) out.emplace_back(h.at(0).get<std::string>(), h.at(1).get<std::string>());
  return out;
}

// "Name: value\r\n" lines, the form CreateWebResourceResponse takes.
Headers parseHeaderText(const std::string& text) {
  Headers out;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find("\r\n", at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    at = end + 2;
    const auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    size_t v = colon + 1;
    while (v < line.size() && line[v] == ' ') ++v;
    out.emplace_back(line.substr(0, colon), line.substr(v));
  }
  return out;
}

bool sameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// --- headers ------------------------------------------------------------------

class HeaderIterator final : public Object<Stub_ICoreWebView2HttpHeadersCollectionIterator> {
 public:
  explicit HeaderIterator(Headers headers)
      : Object(kChain_ICoreWebView2HttpHeadersCollectionIterator), headers_(std::move(headers)) {}
  HRESULT STDMETHODCALLTYPE GetCurrentHeader(LPWSTR* name, LPWSTR* value) override {
    if (at_ >= headers_.size()) return HRESULT_FROM_WIN32(ERROR_INVALID_INDEX);  // past the end
    *name = coString(headers_[at_].first);
    *value = coString(headers_[at_].second);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_HasCurrentHeader(BOOL* has) override {
    *has = at_ < headers_.size();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE MoveNext(BOOL* has) override {
    if (at_ < headers_.size()) ++at_;
    *has = at_ < headers_.size();
    return S_OK;
  }

 private:
  Headers headers_;
  size_t at_ = 0;
};

class RequestHeaders final : public Object<Stub_ICoreWebView2HttpRequestHeaders> {
 public:
  explicit RequestHeaders(Headers headers)
      : Object(kChain_ICoreWebView2HttpRequestHeaders), headers_(std::move(headers)) {}
  HRESULT STDMETHODCALLTYPE GetHeader(LPCWSTR name, LPWSTR* value) override {
    const std::string wanted = narrow(name);
    for (const auto& h : headers_) {
      if (sameName(h.first, wanted)) {
        *value = coString(h.second);
        return S_OK;
      }
    }
    *value = nullptr;
    return HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
  }
  HRESULT STDMETHODCALLTYPE Contains(LPCWSTR name, BOOL* contains) override {
    const std::string wanted = narrow(name);
    *contains = FALSE;
    for (const auto& h : headers_) *contains |= sameName(h.first, wanted);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetIterator(ICoreWebView2HttpHeadersCollectionIterator** it) override {
    *it = make<HeaderIterator>(headers_).detach();
    return S_OK;
  }

 private:
  Headers headers_;
};

class ResponseHeaders final : public Object<Stub_ICoreWebView2HttpResponseHeaders> {
 public:
  explicit ResponseHeaders(Headers headers)
      : Object(kChain_ICoreWebView2HttpResponseHeaders), headers_(std::move(headers)) {}
  HRESULT STDMETHODCALLTYPE AppendHeader(LPCWSTR name, LPCWSTR value) override {
    headers_.emplace_back(narrow(name), narrow(value));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Contains(LPCWSTR name, BOOL* contains) override {
    const std::string wanted = narrow(name);
    *contains = FALSE;
    for (const auto& h : headers_) *contains |= sameName(h.first, wanted);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetIterator(ICoreWebView2HttpHeadersCollectionIterator** it) override {
    *it = make<HeaderIterator>(headers_).detach();
    return S_OK;
  }
  const Headers& list() const { return headers_; }

 private:
  Headers headers_;
};

// --- requests and responses ----------------------------------------------------

class Request final : public Object<Stub_ICoreWebView2WebResourceRequest> {
 public:
  Request(std::string uri, std::string method, Headers headers)
      : Object(kChain_ICoreWebView2WebResourceRequest),
        uri_(std::move(uri)),
        method_(std::move(method)),
        headers_(make<RequestHeaders>(std::move(headers))) {}
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) override {
    *uri = coString(uri_);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Method(LPWSTR* method) override {
    *method = coString(method_);
    return S_OK;
  }
  // The page's requests to the interface carry no body (GET, HEAD, OPTIONS).
  HRESULT STDMETHODCALLTYPE get_Content(IStream** content) override {
    *content = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Headers(ICoreWebView2HttpRequestHeaders** headers) override {
    *headers = Ref<RequestHeaders>(headers_).detach();
    return S_OK;
  }

 private:
  std::string uri_, method_;
  Ref<RequestHeaders> headers_;
};

class Response final : public Object<Stub_ICoreWebView2WebResourceResponse> {
 public:
  Response(IStream* content, int status, std::string reason, Headers headers)
      : Object(kChain_ICoreWebView2WebResourceResponse),
        content_(content),
        status_(status),
        reason_(std::move(reason)),
        headers_(make<ResponseHeaders>(std::move(headers))) {}
  HRESULT STDMETHODCALLTYPE get_Content(IStream** content) override {
    *content = Ref<IStream>(content_).detach();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Content(IStream* content) override {
    content_ = Ref<IStream>(content);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Headers(ICoreWebView2HttpResponseHeaders** headers) override {
    *headers = Ref<ResponseHeaders>(headers_).detach();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_StatusCode(int* status) override {
    *status = status_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_StatusCode(int status) override {
    status_ = status;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_ReasonPhrase(LPWSTR* reason) override {
    *reason = coString(reason_);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_ReasonPhrase(LPCWSTR reason) override {
    reason_ = narrow(reason);
    return S_OK;
  }
  Ref<IStream> content() const { return content_; }
  int status() const { return status_; }
  const std::string& reason() const { return reason_; }
  const Headers& headers() const { return headers_->list(); }

 private:
  Ref<IStream> content_;
  int status_;
  std::string reason_;
  Ref<ResponseHeaders> headers_;
};

// A deferral runs its completion once, on Complete (the reference: the event's
// work is finished when every deferral taken has been completed).
class Deferral final : public Object<Stub_ICoreWebView2Deferral> {
 public:
  explicit Deferral(std::function<void()> done) : Object(kChain_ICoreWebView2Deferral), done_(std::move(done)) {}
  HRESULT STDMETHODCALLTYPE Complete() override {
    if (!done_) {
      BridgeLink::instance().fault("rule", "ICoreWebView2Deferral::Complete called twice");
      return HRESULT_FROM_WIN32(ERROR_INVALID_STATE);
    }
    auto done = std::move(done_);
    done_ = nullptr;
    done();
    return S_OK;
  }

 private:
  std::function<void()> done_;
};

// Counts the deferrals taken inside a handler: the event completes when the
// handlers have returned and every deferral is completed. Made with new; a
// request whose deferral is never completed stays open, as in the runtime.
class Completion {
 public:
  explicit Completion(std::function<void()> done) : done_(std::move(done)) {}
  std::function<void()> hold() {
    ++open_;
    return [this] { release(); };
  }
  // The last release runs the completion and ends this object.
  void release() {
    if (--open_ > 0) return;
    auto done = std::move(done_);
    delete this;
    if (done) done();
  }

 private:
  int open_ = 1;  // the handlers themselves
  std::function<void()> done_;
};

// Reads a response body the way the runtime does: off the UI thread (get_Content:
// "Stream should be agile or be created from a background thread"), with
// IStream semantics ("return S_OK to Read runs until all data is exhausted").
// https://learn.microsoft.com/en-us/microsoft-edge/webview2/reference/win32/icorewebview2webresourceresponse
void fulfilInBackground(json id, Ref<IStream> content, int status, std::string reason, Headers headers) {
  std::thread([id, content, status, reason = std::move(reason), headers = std::move(headers)] {
    std::string body;
    bool agile = true;
    if (content) {
      IUnknown* agileObject = nullptr;
      agile = SUCCEEDED(content->QueryInterface(IID_IAgileObject, reinterpret_cast<void**>(&agileObject)));
      if (agileObject) agileObject->Release();
      char chunk[65536];
      for (;;) {
        ULONG got = 0;
        const HRESULT hr = content->Read(chunk, sizeof chunk, &got);
        if (FAILED(hr)) {
          BridgeLink::instance().send({{"op", "failRequest"}, {"request", id}, {"reason", "read failed"}});
          return;
        }
        body.append(chunk, got);
        if (hr != S_OK || got == 0) break;
      }
    }
    json list = json::array();
    for (const auto& h : headers) list.push_back({h.first, h.second});
    BridgeLink::instance().send({{"op", "fulfil"},
                                 {"request", id},
                                 {"status", status},
                                 {"reason", reason},
                                 {"headers", list},
                                 {"body", base64(body)},
                                 {"agileStream", agile}});
  }).detach();
}

class ResourceRequestedArgs final : public Object<Stub_ICoreWebView2WebResourceRequestedEventArgs2> {
 public:
  ResourceRequestedArgs(const json& event, Completion* completion)
      : Object(kChain_ICoreWebView2WebResourceRequestedEventArgs2),
        request_(make<Request>(event.at("uri").get<std::string>(), event.at("method").get<std::string>(),
                               headersOf(event.at("headers")))),
        context_(static_cast<COREWEBVIEW2_WEB_RESOURCE_CONTEXT>(event.value("context", 0))),
        sourceKind_(static_cast<COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS>(event.value("sourceKind", 1))),
        completion_(completion) {}
  HRESULT STDMETHODCALLTYPE get_Request(ICoreWebView2WebResourceRequest** request) override {
    *request = Ref<Request>(request_).detach();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Response(ICoreWebView2WebResourceResponse** response) override {
    *response = Ref<ICoreWebView2WebResourceResponse>(response_).detach();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Response(ICoreWebView2WebResourceResponse* response) override {
    response_ = Ref<ICoreWebView2WebResourceResponse>(response);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetDeferral(ICoreWebView2Deferral** deferral) override {
    *deferral = make<Deferral>(completion_->hold()).detach();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_ResourceContext(COREWEBVIEW2_WEB_RESOURCE_CONTEXT* context) override {
    *context = context_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_RequestedSourceKind(COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS* kind) override {
    *kind = sourceKind_;
    return S_OK;
  }
  Ref<ICoreWebView2WebResourceResponse> response() const { return response_; }

 private:
  Ref<Request> request_;
  Ref<ICoreWebView2WebResourceResponse> response_;
  COREWEBVIEW2_WEB_RESOURCE_CONTEXT context_;
  COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS sourceKind_;
  Completion* completion_;
};

// --- messages -------------------------------------------------------------------

class File final : public Object<Stub_ICoreWebView2File> {
 public:
  explicit File(std::string path) : Object(kChain_ICoreWebView2File), path_(std::move(path)) {}
  HRESULT STDMETHODCALLTYPE get_Path(LPWSTR* path) override {
    *path = coString(path_);
    return S_OK;
  }

 private:
  std::string path_;
};

class ObjectCollection final : public Object<Stub_ICoreWebView2ObjectCollectionView> {
 public:
  explicit ObjectCollection(std::vector<Ref<IUnknown>> items)
      : Object(kChain_ICoreWebView2ObjectCollectionView), items_(std::move(items)) {}
  HRESULT STDMETHODCALLTYPE get_Count(UINT32* count) override {
    *count = static_cast<UINT32>(items_.size());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetValueAtIndex(UINT32 index, IUnknown** value) override {
    if (index >= items_.size()) return E_INVALIDARG;
    *value = Ref<IUnknown>(items_[index]).detach();
    return S_OK;
  }

 private:
  std::vector<Ref<IUnknown>> items_;
};

class WebMessageArgs final : public Object<Stub_ICoreWebView2WebMessageReceivedEventArgs2> {
 public:
  explicit WebMessageArgs(const json& event)
      : Object(kChain_ICoreWebView2WebMessageReceivedEventArgs2),
        source_(event.at("source").get<std::string>()),
        json_(event.at("json").get<std::string>()) {
    // Files arrive as Windows paths; entries passed as null or undefined stay
    // null (get_AdditionalObjects: "Entries in the collection can be nullptr").
    std::vector<Ref<IUnknown>> items;
    for (const auto& f : event.value("files", json::array())) {
      if (f.is_string()) {
        Ref<File> file = make<File>(f.get<std::string>());
        items.push_back(Ref<IUnknown>(static_cast<IUnknown*>(file.get())));
      } else {
        items.emplace_back();
      }
    }
    objects_ = make<ObjectCollection>(std::move(items));
  }
  HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* source) override {
    *source = coString(source_);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_WebMessageAsJson(LPWSTR* text) override {
    *text = coString(json_);
    return S_OK;
  }
  // "If the message is not a string, E_INVALIDARG is returned" (TryGetWebMessageAsString).
  HRESULT STDMETHODCALLTYPE TryGetWebMessageAsString(LPWSTR* text) override {
    const json parsed = json::parse(json_, nullptr, false);
    if (!parsed.is_string()) {
      *text = nullptr;
      return E_INVALIDARG;
    }
    *text = coString(parsed.get<std::string>());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_AdditionalObjects(ICoreWebView2ObjectCollectionView** value) override {
    *value = Ref<ObjectCollection>(objects_).detach();
    return S_OK;
  }

 private:
  std::string source_, json_;
  Ref<ObjectCollection> objects_;
};

// --- navigation, dialogs, windows, processes --------------------------------------

class NavigationStartingArgs final : public Object<Stub_ICoreWebView2NavigationStartingEventArgs> {
 public:
  explicit NavigationStartingArgs(const json& event)
      : Object(kChain_ICoreWebView2NavigationStartingEventArgs),
        uri_(event.at("uri").get<std::string>()),
        userInitiated_(event.value("userInitiated", false)),
        redirected_(event.value("redirected", false)),
        navigationId_(event.value("navigationId", 0ULL)) {}
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) override {
    *uri = coString(uri_);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_IsUserInitiated(BOOL* value) override {
    *value = userInitiated_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_IsRedirected(BOOL* value) override {
    *value = redirected_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Cancel(BOOL* cancel) override {
    *cancel = cancel_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Cancel(BOOL cancel) override {
    cancel_ = cancel;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_NavigationId(UINT64* id) override {
    *id = navigationId_;
    return S_OK;
  }
  bool cancelled() const { return cancel_ != FALSE; }

 private:
  std::string uri_;
  BOOL userInitiated_, redirected_;
  UINT64 navigationId_;
  BOOL cancel_ = FALSE;
};

class ScriptDialogArgs final : public Object<Stub_ICoreWebView2ScriptDialogOpeningEventArgs> {
 public:
  ScriptDialogArgs(const json& event, Completion* completion)
      : Object(kChain_ICoreWebView2ScriptDialogOpeningEventArgs),
        uri_(event.value("uri", "")),
        kind_(static_cast<COREWEBVIEW2_SCRIPT_DIALOG_KIND>(event.at("kind").get<int>())),
        message_(event.value("message", "")),
        defaultText_(event.value("defaultText", "")),
        completion_(completion) {}
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) override {
    *uri = coString(uri_);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Kind(COREWEBVIEW2_SCRIPT_DIALOG_KIND* kind) override {
    *kind = kind_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Message(LPWSTR* message) override {
    *message = coString(message_);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Accept() override {
    accepted_ = true;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_DefaultText(LPWSTR* text) override {
    *text = coString(defaultText_);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_ResultText(LPWSTR* text) override {
    *text = coString(result_);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_ResultText(LPCWSTR text) override {
    result_ = narrow(text);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetDeferral(ICoreWebView2Deferral** deferral) override {
    *deferral = make<Deferral>(completion_->hold()).detach();
    return S_OK;
  }
  bool accepted() const { return accepted_; }
  const std::string& result() const { return result_; }

 private:
  std::string uri_;
  COREWEBVIEW2_SCRIPT_DIALOG_KIND kind_;
  std::string message_, defaultText_, result_;
  bool accepted_ = false;
  Completion* completion_;
};

class NewWindowArgs final : public Object<Stub_ICoreWebView2NewWindowRequestedEventArgs> {
 public:
  explicit NewWindowArgs(const json& event)
      : Object(kChain_ICoreWebView2NewWindowRequestedEventArgs),
        uri_(event.at("uri").get<std::string>()),
        userInitiated_(event.value("userInitiated", true)) {}
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) override {
    *uri = coString(uri_);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Handled(BOOL handled) override {
    handled_ = handled;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Handled(BOOL* handled) override {
    *handled = handled_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_IsUserInitiated(BOOL* value) override {
    *value = userInitiated_;
    return S_OK;
  }
  bool handled() const { return handled_ != FALSE; }

 private:
  std::string uri_;
  BOOL userInitiated_;
  BOOL handled_ = FALSE;
};

class ProcessFailedArgs final : public Object<Stub_ICoreWebView2ProcessFailedEventArgs2> {
 public:
  ProcessFailedArgs(COREWEBVIEW2_PROCESS_FAILED_KIND kind, int exitCode)
      : Object(kChain_ICoreWebView2ProcessFailedEventArgs2), kind_(kind), exitCode_(exitCode) {}
  HRESULT STDMETHODCALLTYPE get_ProcessFailedKind(COREWEBVIEW2_PROCESS_FAILED_KIND* kind) override {
    *kind = kind_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Reason(COREWEBVIEW2_PROCESS_FAILED_REASON* reason) override {
    *reason = COREWEBVIEW2_PROCESS_FAILED_REASON_CRASHED;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_ExitCode(int* code) override {
    *code = exitCode_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_ProcessDescription(LPWSTR* description) override {
    *description = coString("");
    return S_OK;
  }

 private:
  COREWEBVIEW2_PROCESS_FAILED_KIND kind_;
  int exitCode_;
};

class BrowserExitedArgs final : public Object<Stub_ICoreWebView2BrowserProcessExitedEventArgs> {
 public:
  BrowserExitedArgs(COREWEBVIEW2_BROWSER_PROCESS_EXIT_KIND kind, UINT32 pid)
      : Object(kChain_ICoreWebView2BrowserProcessExitedEventArgs), kind_(kind), pid_(pid) {}
  HRESULT STDMETHODCALLTYPE get_BrowserProcessExitKind(COREWEBVIEW2_BROWSER_PROCESS_EXIT_KIND* kind) override {
    *kind = kind_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_BrowserProcessId(UINT32* pid) override {
    *pid = pid_;
    return S_OK;
  }

 private:
  COREWEBVIEW2_BROWSER_PROCESS_EXIT_KIND kind_;
  UINT32 pid_;
};

}  // namespace

Ref<ICoreWebView2WebResourceResponse> makeResponse(IStream* content, int status, const std::wstring& reason,
                                                   const std::wstring& headers) {
  return Ref<ICoreWebView2WebResourceResponse>::adopt(
      new Response(content, status, narrow(reason.c_str()), parseHeaderText(narrow(headers.c_str()))));
}

// WebResourceRequested: a request the host leaves without a response goes on
// to the network; one with a response is answered with it, once the handlers
// and their deferrals are done (ICoreWebView2WebResourceRequestedEventArgs::
// put_Response and GetDeferral).
void raiseResourceRequested(ICoreWebView2* sender, Handlers<ICoreWebView2WebResourceRequestedEventHandler>& handlers,
                            const json& event) {
  const json id = event.at("request");
  auto holder = std::make_shared<Ref<ResourceRequestedArgs>>();
  auto* completion = new Completion([id, holder] {
    const Ref<ResourceRequestedArgs> args = *holder;
    holder->operator=(Ref<ResourceRequestedArgs>());
    const Ref<ICoreWebView2WebResourceResponse> response = args->response();
    if (!response) {
      BridgeLink::instance().send({{"op", "continueRequest"}, {"request", id}});
      return;
    }
    auto* ours = static_cast<Response*>(response.get());
    fulfilInBackground(id, ours->content(), ours->status(), ours->reason(), ours->headers());
  });
  *holder = make<ResourceRequestedArgs>(event, completion);
  Ref<ResourceRequestedArgs> args = *holder;
  handlers.raise(sender, static_cast<ICoreWebView2WebResourceRequestedEventArgs*>(args.get()));
  completion->release();
}

void raiseWebMessage(ICoreWebView2* sender, Handlers<ICoreWebView2WebMessageReceivedEventHandler>& handlers,
                     const json& event) {
  Ref<WebMessageArgs> args = make<WebMessageArgs>(event);
  handlers.raise(sender, static_cast<ICoreWebView2WebMessageReceivedEventArgs*>(args.get()));
}

void raiseNavigationStarting(ICoreWebView2* sender, Handlers<ICoreWebView2NavigationStartingEventHandler>& handlers,
                             const json& event) {
  Ref<NavigationStartingArgs> args = make<NavigationStartingArgs>(event);
  handlers.raise(sender, static_cast<ICoreWebView2NavigationStartingEventArgs*>(args.get()));
  BridgeLink::instance().send(
      {{"op", "navigationDecision"}, {"navigation", event.at("navigation")}, {"cancel", args->cancelled()}});
}

void raiseScriptDialog(ICoreWebView2* sender, Handlers<ICoreWebView2ScriptDialogOpeningEventHandler>& handlers,
                       const json& event) {
  const json dialog = event.at("dialog");
  auto holder = std::make_shared<Ref<ScriptDialogArgs>>();
  auto* completion = new Completion([dialog, holder] {
    const Ref<ScriptDialogArgs> args = *holder;
    holder->operator=(Ref<ScriptDialogArgs>());
    BridgeLink::instance().send(
        {{"op", "dialogDone"}, {"dialog", dialog}, {"accept", args->accepted()}, {"text", args->result()}});
  });
  *holder = make<ScriptDialogArgs>(event, completion);
  Ref<ScriptDialogArgs> args = *holder;
  handlers.raise(sender, static_cast<ICoreWebView2ScriptDialogOpeningEventArgs*>(args.get()));
  completion->release();
}

void raiseNewWindow(ICoreWebView2* sender, Handlers<ICoreWebView2NewWindowRequestedEventHandler>& handlers,
                    const json& event) {
  Ref<NewWindowArgs> args = make<NewWindowArgs>(event);
  handlers.raise(sender, static_cast<ICoreWebView2NewWindowRequestedEventArgs*>(args.get()));
  BridgeLink::instance().send({{"op", "newWindowDone"}, {"target", event.at("target")}, {"handled", args->handled()}});
}

void raiseProcessFailed(ICoreWebView2* sender, Handlers<ICoreWebView2ProcessFailedEventHandler>& handlers,
                        COREWEBVIEW2_PROCESS_FAILED_KIND kind, int exitCode) {
  Ref<ProcessFailedArgs> args = make<ProcessFailedArgs>(kind, exitCode);
  handlers.raise(sender, static_cast<ICoreWebView2ProcessFailedEventArgs*>(args.get()));
}

Ref<ICoreWebView2BrowserProcessExitedEventArgs> makeBrowserExitedArgs(COREWEBVIEW2_BROWSER_PROCESS_EXIT_KIND kind,
                                                                      UINT32 pid) {
  return Ref<ICoreWebView2BrowserProcessExitedEventArgs>::adopt(new BrowserExitedArgs(kind, pid));
}

}  // namespace standin
