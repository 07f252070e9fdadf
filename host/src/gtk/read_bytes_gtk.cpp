// The host's half of the fast byte path: the web-process extension asks for a
// file, the host makes every check (core/read_bytes) and answers with a
// read-only descriptor. Every request is answered exactly once.
#include <gio/gunixfdlist.h>
#include <limits.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/backend/web_extension_dir.h"
#include "core/manifest.h"
#include "gtk_shell.h"
#include "posix/read_bytes.h"
#include "read_bytes_messages.h"

namespace zel {

namespace {

void replyError(WebKitUserMessage* message, const std::string& text) {
  webkit_user_message_send_reply(message, webkit_user_message_new(kReadBytesError, g_variant_new("(s)", text.c_str())));
}

void replyOpened(WebKitUserMessage* message, const OpenedFile& file) {
  GUnixFDList* fds = g_unix_fd_list_new();
  GError* error = nullptr;
  // The list keeps its own duplicate; ours closes with `file`.
  if (g_unix_fd_list_append(fds, file.fd.get(), &error) < 0) {
    replyError(message, error ? error->message : "cannot pass the file on");
    if (error) g_error_free(error);
  } else {
    webkit_user_message_send_reply(
        message, webkit_user_message_new_with_fd_list(kReadBytesRequest,
                                                      g_variant_new("(t)", static_cast<guint64>(file.size)), fds));
  }
  g_object_unref(fds);
}

// Only the interface itself may read files: a view that shows anything else
// (which navigation policy should never allow) is refused.
bool showsInterface(WebKitWebView* view) {
  const char* uri = webkit_web_view_get_uri(view);
  if (!uri) return false;
  const std::string address(uri), origin(kUiOrigin);
  return address == origin || address.rfind(origin + "/", 0) == 0;
}

gboolean onUserMessage(WebKitWebView* view, WebKitUserMessage* message, gpointer data) {
  if (g_strcmp0(webkit_user_message_get_name(message), kReadBytesRequest) != 0) return FALSE;
  auto* shell = static_cast<GtkShell*>(data);
  GVariant* params = webkit_user_message_get_parameters(message);
  if (!params || !g_variant_is_of_type(params, G_VARIANT_TYPE("(ayt)"))) {
    replyError(message, "malformed request");
    return TRUE;
  }
  if (!showsInterface(view)) {
    replyError(message, "reading files is only open to the interface");
    return TRUE;
  }
  GVariant* pathBytes = nullptr;
  guint64 offset = 0;
  g_variant_get(params, "(@ayt)", &pathBytes, &offset);
  gsize length = 0;
  const auto* raw = static_cast<const char*>(g_variant_get_fixed_array(pathBytes, &length, 1));
  std::string path(raw ? raw : "", raw ? length : 0);
  g_variant_unref(pathBytes);

  g_object_ref(message);
  auto result = std::make_shared<Result<OpenedFile>>(Error{"the read was not carried out"});
  shell->runInBackground(
      [result, path = std::move(path), offset] {
        *result = openForReadBytes(path, offset);
        return Outcome::success(nullptr);
      },
      [result, message](const Outcome&) {
        if (*result) {
          replyOpened(message, result->value());
        } else {
          replyError(message, result->error().text);
        }
        *result = Error{};  // closes the host's descriptor now
        g_object_unref(message);
      });
  return TRUE;
}

// The executable's own path with links resolved, or "" when unknown.
std::string executableRealPath() {
  char buffer[PATH_MAX];
  if (!::realpath("/proc/self/exe", buffer)) return {};
  return buffer;
}

}  // namespace

bool enableReadBytesExtension(WebKitWebContext* context) {
  // ZEL_NO_WEB_EXTENSION=1 leaves files to the asset scheme alone (benches compare the two paths).
  const char* off = std::getenv("ZEL_NO_WEB_EXTENSION");
  if (off && *off && std::string(off) != "0") return false;
  for (const std::string& dir : webExtensionDirCandidates(executableRealPath())) {
    if (g_file_test((dir + "/" + std::string(kWebExtensionFile)).c_str(), G_FILE_TEST_IS_REGULAR)) {
      webkit_web_context_set_web_extensions_directory(context, dir.c_str());
      webkit_web_context_set_web_extensions_initialization_user_data(
          context, g_variant_new_string(std::string(kUiOrigin).c_str()));
      return true;
    }
  }
  std::fprintf(stderr, "zel: the web-process extension was not found; files are read through the asset scheme\n");
  return false;
}

void answerReadBytes(GtkShell& shell, WebKitWebView* view) {
  g_signal_connect(view, "user-message-received", G_CALLBACK(onUserMessage), &shell);
}

}  // namespace zel
