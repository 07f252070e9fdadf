// The web-process extension behind the page's fast byte path.
//
// It defines window.__ZEL_READ_BYTES__(path, offset?, length?) in the default
// script world of the main frame, and only while that frame shows the
// interface's origin (given by the host as initialization data): sub-frames
// and any other page never see it. A call asks the host, which makes every
// check and answers with a read-only descriptor of the file; the bytes are
// read here, straight into an ArrayBuffer of the page. The custom scheme would
// move them 8 KiB per IPC message; this is one message and one read.
#include <gio/gunixfdlist.h>
#include <jsc/jsc.h>
#include <unistd.h>
#include <webkit2/webkit-web-extension.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include "../read_bytes_messages.h"

namespace {

std::string uiOrigin;

// The page-facing function around the native one: checks the arguments and
// turns the native callbacks into a promise with Error rejections. The native
// side reads into the array `target` gives it, which stays pinned from then on:
// a pinned buffer cannot be handed to a worker and, read once per frame, would
// leave a frame's worth of garbage behind every time. So reads up to
// SCRATCH_LIMIT go into one reused array and the page gets a copy of its own,
// which it can transfer; a larger read gets an array of its own, copied too.
constexpr const char* kWrapper = R"JS((function (native) {
  const SCRATCH_LIMIT = 16 * 1024 * 1024;
  let scratch = new Uint8Array(0);
  const target = function (n) {
    if (n > SCRATCH_LIMIT) return new Uint8Array(n);
    if (scratch.length < n) scratch = new Uint8Array(Math.min(SCRATCH_LIMIT, Math.max(n, 2 * scratch.length, 65536)));
    return scratch;
  };
  return function readBytes(path, offset, length) {
    return new Promise(function (resolve, reject) {
      const fail = function (text) { reject(new Error(text)); };
      const whole = function (n) { return typeof n === "number" && Number.isSafeInteger(n) && n >= 0; };
      if (typeof path !== "string") return fail("the path must be a string");
      if (offset === undefined) offset = 0;
      if (!whole(offset)) return fail("the offset must be a whole number of bytes");
      if (length !== undefined && !whole(length)) return fail("the length must be a whole number of bytes");
      native(path, offset, length === undefined ? -1 : length, target,
             function (array, n, size) { resolve({ buffer: array.slice(0, n).buffer, size: size }); }, fail);
    });
  };
}))JS";

struct PendingRead {
  JSCValue* target;
  JSCValue* resolve;
  JSCValue* reject;
  uint64_t offset;
  int64_t length;  // -1: to the end of the file

  ~PendingRead() {
    g_object_unref(target);
    g_object_unref(resolve);
    g_object_unref(reject);
  }
};

void rejectWith(JSCValue* reject, const char* text) {
  JSCValue* result = jsc_value_function_call(reject, G_TYPE_STRING, text, G_TYPE_NONE);
  if (result) g_object_unref(result);
}

// Reads `want` bytes at `offset` into the array the page's `target` gives
// (JavaScriptCore's own memory: a buffer over memory allocated here would
// abort the web process) and hands it to `resolve` with the count and the
// file's size; the page copies the bytes out at once.
void resolveWithBytes(PendingRead& pending, int fd, uint64_t size) {
  const uint64_t available = size - pending.offset;
  const uint64_t want =
      pending.length < 0 ? available : std::min<uint64_t>(available, static_cast<uint64_t>(pending.length));
  JSCValue* array = jsc_value_function_call(pending.target, G_TYPE_DOUBLE, static_cast<double>(want), G_TYPE_NONE);
  gsize capacity = 0;
  auto* data = array && jsc_value_is_typed_array(array)
                   ? static_cast<uint8_t*>(jsc_value_typed_array_get_data(array, &capacity))
                   : nullptr;
  if ((!data && want > 0) || capacity < want) {
    jsc_context_clear_exception(jsc_value_get_context(pending.target));
    rejectWith(pending.reject, "no memory for the bytes read");
    if (array) g_object_unref(array);
    return;
  }
  uint64_t got = 0;
  while (got < want) {
    const ssize_t n = ::pread(fd, data + got, want - got, static_cast<off_t>(pending.offset + got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<uint64_t>(n);
  }
  if (got < want) {
    rejectWith(pending.reject, "the file changed while it was read");
  } else {
    JSCValue* result =
        jsc_value_function_call(pending.resolve, JSC_TYPE_VALUE, array, G_TYPE_DOUBLE, static_cast<double>(want),
                                G_TYPE_DOUBLE, static_cast<double>(size), G_TYPE_NONE);
    if (result) g_object_unref(result);
  }
  g_object_unref(array);
}

void onReply(GObject* source, GAsyncResult* result, gpointer data) {
  auto* pending = static_cast<PendingRead*>(data);
  GError* error = nullptr;
  WebKitUserMessage* reply = webkit_web_page_send_message_to_view_finish(WEBKIT_WEB_PAGE(source), result, &error);
  if (!reply) {
    rejectWith(pending->reject, error ? error->message : "the host did not answer");
    if (error) g_error_free(error);
    delete pending;
    return;
  }
  const char* name = webkit_user_message_get_name(reply);
  GVariant* params = webkit_user_message_get_parameters(reply);
  GUnixFDList* fds = webkit_user_message_get_fd_list(reply);
  // Take every descriptor the reply carries, so none stays open here.
  gint count = 0;
  gint* taken = fds ? g_unix_fd_list_steal_fds(fds, &count) : nullptr;
  if (g_strcmp0(name, zel::kReadBytesError) == 0 && params && g_variant_is_of_type(params, G_VARIANT_TYPE("(s)"))) {
    const gchar* text = nullptr;
    g_variant_get(params, "(&s)", &text);
    rejectWith(pending->reject, text);
  } else if (g_strcmp0(name, zel::kReadBytesRequest) == 0 && params &&
             g_variant_is_of_type(params, G_VARIANT_TYPE("(t)")) && count == 1) {
    guint64 size = 0;
    g_variant_get(params, "(t)", &size);
    if (pending->offset > size) {
      rejectWith(pending->reject, "offset beyond the end of the file");
    } else {
      resolveWithBytes(*pending, taken[0], size);
    }
  } else {
    rejectWith(pending->reject, "unexpected answer from the host");
  }
  for (gint i = 0; i < count; i++) ::close(taken[i]);
  g_free(taken);
  g_object_unref(reply);
  delete pending;
}

// native(path, offset, length, target, resolve, reject): arguments checked by the wrapper.
void nativeRead(JSCValue* path, double offset, double length, JSCValue* target, JSCValue* resolve, JSCValue* reject,
                gpointer data) {
  auto* page = static_cast<GWeakRef*>(data);
  auto* webPage = static_cast<WebKitWebPage*>(g_weak_ref_get(page));
  if (!webPage) {
    rejectWith(reject, "the page is gone");
    return;
  }
  auto* pending =
      new PendingRead{JSC_VALUE(g_object_ref(target)), JSC_VALUE(g_object_ref(resolve)),
                      JSC_VALUE(g_object_ref(reject)), static_cast<uint64_t>(offset), static_cast<int64_t>(length)};
  // The path as bytes: a NUL inside must reach the host's check, not cut the text.
  GBytes* bytes = jsc_value_to_string_as_bytes(path);
  gsize size = 0;
  const void* raw = g_bytes_get_data(bytes, &size);
  GVariant* pathBytes = g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, raw, size, 1);
  g_bytes_unref(bytes);
  WebKitUserMessage* message = webkit_user_message_new(
      zel::kReadBytesRequest, g_variant_new("(@ayt)", pathBytes, static_cast<guint64>(pending->offset)));
  webkit_web_page_send_message_to_view(webPage, message, nullptr, onReply, pending);
  g_object_unref(webPage);
}

bool showsInterface(WebKitFrame* frame) {
  const char* uri = webkit_frame_get_uri(frame);
  if (!uri || uiOrigin.empty()) return false;
  const std::string address(uri);
  return address == uiOrigin || address.rfind(uiOrigin + "/", 0) == 0;
}

void onWindowObjectCleared(WebKitScriptWorld* world, WebKitWebPage* page, WebKitFrame* frame, gpointer) {
  if (!webkit_frame_is_main_frame(frame) || !showsInterface(frame)) return;
  JSCContext* context = webkit_frame_get_js_context_for_script_world(frame, world);
  auto* pageRef = new GWeakRef;
  g_weak_ref_init(pageRef, page);
  JSCValue* native = jsc_value_new_function(
      context, nullptr, G_CALLBACK(nativeRead), pageRef,
      [](gpointer p) {
        g_weak_ref_clear(static_cast<GWeakRef*>(p));
        delete static_cast<GWeakRef*>(p);
      },
      G_TYPE_NONE, 6, JSC_TYPE_VALUE, G_TYPE_DOUBLE, G_TYPE_DOUBLE, JSC_TYPE_VALUE, JSC_TYPE_VALUE, JSC_TYPE_VALUE);
  JSCValue* wrapper = jsc_context_evaluate(context, kWrapper, -1);
  JSCValue* readBytes = jsc_value_function_call(wrapper, JSC_TYPE_VALUE, native, G_TYPE_NONE);
  JSCValue* window = jsc_context_get_global_object(context);
  // Read-only, not enumerable and not configurable, like the host channel's entry points.
  jsc_value_object_define_property_data(window, "__ZEL_READ_BYTES__", static_cast<JSCValuePropertyFlags>(0), readBytes);
  g_object_unref(window);
  g_object_unref(readBytes);
  g_object_unref(wrapper);
  g_object_unref(native);
  g_object_unref(context);
}

}  // namespace

extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize_with_user_data(WebKitWebExtension*,
                                                                               const GVariant* data) {
  if (data && g_variant_is_of_type(const_cast<GVariant*>(data), G_VARIANT_TYPE_STRING)) {
    uiOrigin = g_variant_get_string(const_cast<GVariant*>(data), nullptr);
  }
  g_signal_connect(webkit_script_world_get_default(), "window-object-cleared", G_CALLBACK(onWindowObjectCleared),
                   nullptr);
}
