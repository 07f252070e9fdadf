#include "scheme_gtk.h"

#include <fcntl.h>
#include <gio/gunixinputstream.h>
#include <libsoup/soup.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace zel::gtk {
namespace {

void finishError(WebKitURISchemeRequest* request, const char* why) {
  GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, why);
  webkit_uri_scheme_request_finish_error(request, error);
  g_error_free(error);
}

void finishWithStream(WebKitURISchemeRequest* request, const SchemeResponse& r, GInputStream* stream, gint64 length) {
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, length);
  // The reason phrase is "OK" whatever the status; pages read only the status.
  webkit_uri_scheme_response_set_status(response, r.status, "OK");
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  for (const auto& [name, value] : r.headers) {
    soup_message_headers_append(headers, name.c_str(), value.c_str());
    if (g_ascii_strcasecmp(name.c_str(), "Content-Type") == 0) {
      webkit_uri_scheme_response_set_content_type(response, value.c_str());
    }
  }
  webkit_uri_scheme_response_set_http_headers(response, headers);  // takes ownership
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
}

void finishWithBytes(WebKitURISchemeRequest* request, const SchemeResponse& r, std::string body) {
  auto* held = new std::string(std::move(body));
  GBytes* bytes = g_bytes_new_with_free_func(
      held->data(), held->size(), [](gpointer p) { delete static_cast<std::string*>(p); }, held);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  finishWithStream(request, r, stream, static_cast<gint64>(g_bytes_get_size(bytes)));
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

// A WebKit request, answered through the base's hooks. It holds a
// reference on the request until it is answered.
class GtkSchemeExchange final : public SchemeExchange {
 public:
  explicit GtkSchemeExchange(WebKitURISchemeRequest* request) : request_(request) { g_object_ref(request_); }
  GtkSchemeExchange(const GtkSchemeExchange&) = delete;
  GtkSchemeExchange& operator=(const GtkSchemeExchange&) = delete;

  void respond(SchemeResponse response) override {
    std::string body = std::move(response.body);
    finishWithBytes(request_, response, std::move(body));
    done();
  }
  bool respondStreaming(const SchemeResponse& response) override {
    GInputStream* stream = streamToEnd(*response.file);
    if (!stream) return false;
    finishWithStream(request_, response, stream, static_cast<gint64>(response.file->length));
    g_object_unref(stream);
    done();
    return true;
  }
  void fail() override {
    finishError(request_, "no response");
    done();
  }

 private:
  void done() { g_object_unref(std::exchange(request_, nullptr)); }

  WebKitURISchemeRequest* request_;
};

}  // namespace

GInputStream* streamToEnd(const FileSpan& span) {
  if (!span.file || span.offset + span.length != span.file->size()) return nullptr;
  const int fd = ::fcntl(span.file->descriptor(), F_DUPFD_CLOEXEC, 0);
  if (fd < 0) return nullptr;
  // The duplicate shares the file position with the original, which is only
  // ever read at explicit offsets, so moving it here disturbs nothing.
  if (::lseek(fd, static_cast<off_t>(span.offset), SEEK_SET) != static_cast<off_t>(span.offset)) {
    ::close(fd);
    return nullptr;
  }
  return g_unix_input_stream_new(fd, TRUE);
}

void registerSchemes(ShellBase& shell, WebKitWebContext* context) {
  for (const auto& entry : shell.schemes()) {
    webkit_web_context_register_uri_scheme(context, entry.first.c_str(), &onSchemeRequest,
                                           new SchemeRoute{&shell, entry.first},
                                           [](gpointer p) { delete static_cast<SchemeRoute*>(p); });
  }
}

void onSchemeRequest(WebKitURISchemeRequest* request, gpointer route) {
  auto* to = static_cast<SchemeRoute*>(route);
  SchemeRequest req;
  req.url = webkit_uri_scheme_request_get_uri(request);
  if (const char* method = webkit_uri_scheme_request_get_http_method(request)) req.method = method;
  if (SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request)) {
    soup_message_headers_foreach(
        headers,
        [](const char* name, const char* value, gpointer out) {
          std::string key(name);
          std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
          (*static_cast<std::map<std::string, std::string>*>(out))[key] = value;
        },
        &req.headers);
  }
  to->shell->dispatchSchemeRequest(to->scheme, req, std::make_shared<GtkSchemeExchange>(request));
}

}  // namespace zel::gtk
