// Scheme requests: a request the filters caught becomes a SchemeRequest in
// the scheme's own form, goes through the shared rules of the base, and its
// answer becomes the web view's response, held by a deferral until then.
#include "body_stream.h"
#include "core/urls/origins.h"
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

}  // namespace

void WinShell::onResourceRequested(ICoreWebView2WebResourceRequestedEventArgs* args) {
  ComPtr<ICoreWebView2WebResourceRequest> request;
  if (FAILED(args->get_Request(request.put())) || !request) return;
  LPWSTR raw = nullptr;
  request->get_Uri(&raw);
  const std::string url = takeString(raw);

  // The reason phrase is "OK" whatever the status; pages read only the status.
  auto respond = [env = environment_](ICoreWebView2WebResourceRequestedEventArgs* a, int status,
                                      const std::wstring& headers, const ComPtr<IStream>& body) {
    ComPtr<ICoreWebView2WebResourceResponse> response;
    if (SUCCEEDED(env->CreateWebResourceResponse(body.get(), status, L"OK", headers.c_str(), response.put()))) {
      a->put_Response(response.get());
    }
  };

  SchemeRequest req;
  std::string scheme;
  for (const auto& entry : schemes()) {
    if (auto own = filteredUrlToSchemeUrl(url, entry.first)) {
      req.url = std::move(*own);
      scheme = entry.first;
      break;
    }
  }
  if (scheme.empty()) {
    // On the filtered origin but not exactly it: nothing is served.
    respond(args, 404, L"", nullptr);
    return;
  }
  LPWSTR method = nullptr;
  if (SUCCEEDED(request->get_Method(&method)) && method) req.method = takeString(method);
  req.headers = requestHeaders(request.get());

  // The answer may come later: the request is held by a deferral, completed
  // once the answer is given (the base answers a request nobody answered
  // with "no response", which fails the load).
  ComPtr<ICoreWebView2Deferral> deferral;
  args->GetDeferral(deferral.put());
  auto held = ComPtr<ICoreWebView2WebResourceRequestedEventArgs>::share(args);
  auto complete = [held, deferral, respond](int status, const std::wstring& headers, const ComPtr<IStream>& body) {
    respond(held.get(), status, headers, body);
    if (deferral) deferral->Complete();
  };
  dispatchSchemeRequest(scheme, req, [this, complete](std::optional<SchemeResponse> response) {
    if (!response) {
      complete(404, L"", nullptr);
      return;
    }
    const std::wstring headers = headerText(*response);
    if (!response->file) {
      complete(response->status, headers, win::bytesStream(std::move(response->body)));
      return;
    }
    // A span that runs to the end of the file is streamed from the file
    // the protocol opened and checked; one that stops earlier is read from
    // it off the main thread first. The path is never opened again.
    const FileSpan span = *response->file;
    if (ComPtr<IStream> stream = win::streamToEnd(span)) {
      complete(response->status, headers, stream);
      return;
    }
    auto body = std::make_shared<std::string>();
    auto ok = std::make_shared<bool>(false);
    background(
        [span, body, ok] { *ok = span.file->readAt(span.offset, span.length, *body) && body->size() == span.length; },
        [this, complete, body, ok, headers, status = response->status] {
          if (closing()) return;
          if (*ok) {
            complete(status, headers, win::bytesStream(std::move(*body)));
          } else {
            complete(404, L"Access-Control-Allow-Origin: *\r\n", nullptr);
          }
        });
  });
}

}  // namespace zel
