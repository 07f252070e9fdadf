// Scheme requests: a request the filters caught becomes a SchemeRequest and
// goes through the base (its scheme's own form, the shared rules, the answer
// built whole); the answer becomes the web view's response, held by a
// deferral until then.
#include <memory>
#include <utility>

#include "body_stream.h"
#include "wide.h"
#include "win_shell.h"

namespace zel {
namespace {

using win::ComPtr;
using win::takeString;

std::wstring headerText(const SchemeResponse& r) {
  std::string text;
  for (const auto& [name, value] : r.headers) text.append(name).append(": ").append(value).append("\r\n");
  return win::widen(text);
}

std::map<std::string, std::string> requestHeaders(ICoreWebView2WebResourceRequest* request) {
  std::map<std::string, std::string> out;
  ComPtr<ICoreWebView2HttpRequestHeaders> headers;
  if (FAILED(request->get_Headers(headers.put())) || !headers) return out;
  ComPtr<ICoreWebView2HttpHeadersCollectionIterator> it;
  if (FAILED(headers->GetIterator(it.put())) || !it) return out;
  BOOL has = FALSE;
  while (SUCCEEDED(it->get_HasCurrentHeader(&has)) && has) {
    LPWSTR name = nullptr, value = nullptr;
    if (SUCCEEDED(it->GetCurrentHeader(&name, &value))) {
      std::string key = takeString(name);
      for (char& c : key) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
      out[key] = takeString(value);
    }
    BOOL more = FALSE;
    if (FAILED(it->MoveNext(&more)) || !more) break;
  }
  return out;
}

// A web resource request, answered through the base's hooks: the response
// goes to the held event arguments and the deferral is completed. The
// reason phrase is "OK" whatever the status; pages read only the status.
class WinSchemeExchange final : public SchemeExchange {
 public:
  WinSchemeExchange(ComPtr<ICoreWebView2Environment> environment,
                    ComPtr<ICoreWebView2WebResourceRequestedEventArgs> args, ComPtr<ICoreWebView2Deferral> deferral)
      : environment_(std::move(environment)), args_(std::move(args)), deferral_(std::move(deferral)) {}

  void respond(SchemeResponse response) override {
    const std::wstring headers = headerText(response);
    complete(response.status, headers, win::bytesStream(std::move(response.body)));
  }
  bool respondStreaming(const SchemeResponse& response) override {
    ComPtr<IStream> stream = win::streamToEnd(*response.file);
    if (!stream) return false;
    complete(response.status, headerText(response), stream);
    return true;
  }
  // A failed load is an empty 404 here: a request left unanswered would go
  // on to the network.
  void fail() override { complete(404, L"", nullptr); }

 private:
  void complete(int status, const std::wstring& headers, const ComPtr<IStream>& body) {
    ComPtr<ICoreWebView2WebResourceResponse> response;
    if (SUCCEEDED(
            environment_->CreateWebResourceResponse(body.get(), status, L"OK", headers.c_str(), response.put()))) {
      args_->put_Response(response.get());
    }
    if (deferral_) deferral_->Complete();
  }

  ComPtr<ICoreWebView2Environment> environment_;
  ComPtr<ICoreWebView2WebResourceRequestedEventArgs> args_;
  ComPtr<ICoreWebView2Deferral> deferral_;
};

}  // namespace

void WinShell::onResourceRequested(ICoreWebView2WebResourceRequestedEventArgs* args) {
  ComPtr<ICoreWebView2WebResourceRequest> request;
  if (FAILED(args->get_Request(request.put())) || !request) return;
  SchemeRequest req;
  LPWSTR raw = nullptr;
  request->get_Uri(&raw);
  req.url = takeString(raw);  // the https form; the base puts it in its scheme's own
  LPWSTR method = nullptr;
  if (SUCCEEDED(request->get_Method(&method)) && method) req.method = takeString(method);
  req.headers = requestHeaders(request.get());

  // The answer may come later: the request is held by a deferral, completed
  // once the base gives its answer (a request nobody answered gets "no
  // response", which fails the load).
  ComPtr<ICoreWebView2Deferral> deferral;
  args->GetDeferral(deferral.put());
  dispatchFilteredRequest(std::move(req),
                          std::make_shared<WinSchemeExchange>(
                              environment_, ComPtr<ICoreWebView2WebResourceRequestedEventArgs>::share(args), deferral));
}

}  // namespace zel
