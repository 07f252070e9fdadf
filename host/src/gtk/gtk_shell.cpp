#include "gtk_shell.h"

#include <libsoup/soup.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <thread>

#include "core/default_icon.h"
#include "core/manifest.h"
#include "core/navigation.h"
#include "core/page_recovery.h"

#ifndef ZEL_AUTOMATION
#define ZEL_AUTOMATION 0
#endif

namespace zel {
namespace {

const std::thread::id kMainThread = std::this_thread::get_id();

bool onMainThread() { return std::this_thread::get_id() == kMainThread; }

// Runs fn on the main loop; a heap copy travels with the idle source.
void scheduleOnMain(std::function<void()> fn) {
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      new std::function<void()>(std::move(fn)),
      [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

// Runs work on GIO's worker threads and then done on the main loop.
void inBackground(std::function<void()> work, std::function<void()> done) {
  struct Job {
    std::function<void()> work, done;
  };
  GTask* task = g_task_new(
      nullptr, nullptr,
      [](GObject*, GAsyncResult* result, gpointer) { static_cast<Job*>(g_task_get_task_data(G_TASK(result)))->done(); },
      nullptr);
  g_task_set_task_data(task, new Job{std::move(work), std::move(done)},
                       [](gpointer p) { delete static_cast<Job*>(p); });
  g_task_run_in_thread(task, [](GTask* t, gpointer, gpointer data, GCancellable*) {
    static_cast<Job*>(data)->work();
    g_task_return_boolean(t, TRUE);
  });
  g_object_unref(task);
}

// --- answering scheme requests ----------------------------------------------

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

// A span that runs to the end of the file is streamed from the file; a span
// that stops earlier is read off the main thread first.
void finishWithFile(WebKitURISchemeRequest* request, SchemeResponse r) {
  const FileSpan span = *r.file;
  GFile* file = g_file_new_for_path(span.path.c_str());
  GError* error = nullptr;
  GFileInputStream* stream = g_file_read(file, nullptr, &error);
  GFileInfo* info =
      stream ? g_file_input_stream_query_info(stream, G_FILE_ATTRIBUTE_STANDARD_SIZE, nullptr, &error) : nullptr;
  g_object_unref(file);
  if (!stream || !info) {
    std::fprintf(stderr, "zel: cannot read %s: %s\n", span.path.c_str(), error ? error->message : "unknown error");
    if (error) g_error_free(error);
    if (stream) g_object_unref(stream);
    finishError(request, "file unreadable");
    g_object_unref(request);
    return;
  }
  const auto size = static_cast<uint64_t>(g_file_info_get_size(info));
  g_object_unref(info);
  if (span.offset + span.length == size &&
      (span.offset == 0 ||
       g_seekable_seek(G_SEEKABLE(stream), static_cast<goffset>(span.offset), G_SEEK_SET, nullptr, nullptr))) {
    finishWithStream(request, r, G_INPUT_STREAM(stream), static_cast<gint64>(span.length));
    g_object_unref(stream);
    g_object_unref(request);
    return;
  }
  auto body = std::make_shared<std::string>();
  auto ok = std::make_shared<bool>(false);
  inBackground(
      [stream, span, body, ok] {
        if (!g_seekable_seek(G_SEEKABLE(stream), static_cast<goffset>(span.offset), G_SEEK_SET, nullptr, nullptr))
          return;
        body->resize(span.length);
        gsize got = 0;
        *ok = g_input_stream_read_all(G_INPUT_STREAM(stream), body->data(), span.length, &got, nullptr, nullptr) &&
              got == span.length;
      },
      [request, stream, r = std::move(r), body, ok]() mutable {
        g_object_unref(stream);
        if (*ok) {
          finishWithBytes(request, r, std::move(*body));
        } else {
          finishError(request, "file unreadable");
        }
        g_object_unref(request);
      });
}

// Takes over the reference on request.
void finishRequest(WebKitURISchemeRequest* request, std::optional<SchemeResponse> response) {
  if (!response) {
    finishError(request, "no such entry");
    g_object_unref(request);
  } else if (response->file) {
    finishWithFile(request, std::move(*response));
  } else {
    std::string body = std::move(response->body);
    finishWithBytes(request, *response, std::move(body));
    g_object_unref(request);
  }
}

}  // namespace

GtkShell::GtkShell() = default;

GtkShell::~GtkShell() {
  if (context_) g_object_unref(context_);
}

std::optional<std::string> GtkShell::init() {
  // The program's name is the application identifier: GTK gives it to the
  // windows as their WM_CLASS (X11) and application id (Wayland), which the
  // desktop matches to the installed <identifier>.desktop entry.
  const std::string id(kManifest.identifier);
  g_set_prgname(id.c_str());
  if (!gtk_init_check(nullptr, nullptr)) return "cannot open the display";
  gdk_set_program_class(id.c_str());
  return std::nullopt;
}

void GtkShell::registerScheme(const std::string& scheme, SchemeHandler handler) {
  schemes_[scheme] = std::move(handler);
}

void GtkShell::addInitScript(const std::string& source) { initScripts_.push_back(source); }

void GtkShell::onMessage(MessageHandler handler) { messageHandler_ = std::move(handler); }

void GtkShell::onFileDrop(DropHandler handler) { dropHandler_ = std::move(handler); }

void GtkShell::onSchemeRequest(WebKitURISchemeRequest* request, gpointer data) {
  auto* handler = static_cast<SchemeHandler*>(data);
  SchemeRequest req;
  req.url = webkit_uri_scheme_request_get_uri(request);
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
  g_object_ref(request);
  // The reply may come later and from any thread; it is applied once, on the
  // main loop. A reply that is never given still releases the request.
  struct Pending {
    WebKitURISchemeRequest* request = nullptr;
    ~Pending() {
      if (request) {
        WebKitURISchemeRequest* r = request;
        auto fail = [r] {
          finishError(r, "no answer");
          g_object_unref(r);
        };
        if (onMainThread())
          fail();
        else
          scheduleOnMain(fail);
      }
    }
  };
  auto pending = std::make_shared<Pending>();
  pending->request = request;
  SchemeReply reply = [pending](std::optional<SchemeResponse> response) {
    WebKitURISchemeRequest* r = pending->request;
    if (!r) return;  // answered already
    pending->request = nullptr;
    if (onMainThread()) {
      finishRequest(r, std::move(response));
    } else {
      scheduleOnMain([r, response = std::move(response)]() mutable { finishRequest(r, std::move(response)); });
    }
  };
  (*handler)(req, std::move(reply));
}

void GtkShell::onScriptMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
  auto* self = static_cast<GtkShell*>(data);
  JSCValue* value = webkit_javascript_result_get_js_value(result);
  if (!self->messageHandler_ || !jsc_value_is_string(value)) return;
  char* text = jsc_value_to_string(value);
  std::string message(text ? text : "");
  g_free(text);
  self->messageHandler_(message);
}

// The main frame stays on the UI scheme: web addresses go to the desktop's
// browser, anything else is refused. Otherwise a page from elsewhere could
// read local files through the asset scheme.
gboolean GtkShell::onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                  gpointer data) {
  auto* self = static_cast<GtkShell*>(data);
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    return FALSE;
  }
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* raw = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const std::string uri = raw ? raw : "";
  switch (decideNavigation(uri, type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)) {
    case NavigationVerdict::Allow:
      webkit_policy_decision_use(decision);
      return TRUE;
    case NavigationVerdict::OpenInBrowser:
      if (auto error = self->openUrl(uri))
        std::fprintf(stderr, "zel: cannot open %s: %s\n", uri.c_str(), error->c_str());
      break;
    case NavigationVerdict::Refuse:
      std::fprintf(stderr, "zel: navigation to %s refused\n", uri.c_str());
      break;
  }
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

gboolean GtkShell::onScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer data) {
  auto* self = static_cast<GtkShell*>(data);
  const char* message = webkit_script_dialog_get_message(dialog);
  switch (webkit_script_dialog_get_dialog_type(dialog)) {
    case WEBKIT_SCRIPT_DIALOG_ALERT:
      self->messageDialog(message ? message : "");
      return TRUE;
    case WEBKIT_SCRIPT_DIALOG_CONFIRM:
      webkit_script_dialog_confirm_set_confirmed(dialog, self->confirmDialog(message ? message : ""));
      return TRUE;
    default:
      return FALSE;  // prompt and before-unload keep the engine's own dialogs
  }
}

void GtkShell::onWebProcessTerminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer data) {
  auto* self = static_cast<GtkShell*>(data);
  WebProcessExit why = WebProcessExit::Ended;
  if (reason == WEBKIT_WEB_PROCESS_CRASHED) why = WebProcessExit::Crashed;
  if (reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT) why = WebProcessExit::OutOfMemory;
  std::fprintf(stderr, "zel: the page's process ended (%s)\n", std::string(exitReasonName(why)).c_str());
  if (!self->webProcessHandler_) return;
  // Loaded from the main loop, once the engine has finished with the signal.
  if (std::optional<std::string> url = self->webProcessHandler_(why)) {
    g_object_ref(view);
    scheduleOnMain([view, url = std::move(*url)] {
      webkit_web_view_load_uri(view, url.c_str());
      g_object_unref(view);
    });
  }
}

std::optional<std::string> GtkShell::createWindow(const WindowConfig& config, const std::string& dataDir,
                                                  const std::string& startUrl) {
  WebKitWebsiteDataManager* data = nullptr;
  if (!dataDir.empty()) {
    data = cacheDir_.empty() ? webkit_website_data_manager_new("base-data-directory", dataDir.c_str(), nullptr)
                             : webkit_website_data_manager_new("base-data-directory", dataDir.c_str(),
                                                               "base-cache-directory", cacheDir_.c_str(), nullptr);
  }
  context_ = data ? WEBKIT_WEB_CONTEXT(g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", data, nullptr))
                  : webkit_web_context_new();
  if (data) g_object_unref(data);
  if (!context_) return "cannot create the web context";
  webkit_web_context_set_sandbox_enabled(context_, TRUE);
  const bool readBytes = enableReadBytesExtension(context_);
  webkit_web_context_set_cache_model(context_, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  for (auto& [scheme, handler] : schemes_) {
    webkit_web_context_register_uri_scheme(context_, scheme.c_str(), &GtkShell::onSchemeRequest, &handler, nullptr);
  }
  // The page's Notification shows the desktop's notifications: the interface's
  // origin holds the permission from the start, so no request is needed.
  if (WebKitSecurityOrigin* ui = webkit_security_origin_new_for_uri((std::string(kUiOrigin) + "/").c_str())) {
    GList* allowed = g_list_append(nullptr, ui);
    webkit_web_context_initialize_notification_permissions(context_, allowed, nullptr);
    g_list_free(allowed);
    webkit_security_origin_unref(ui);
  }
#if ZEL_AUTOMATION
  webkit_web_context_set_automation_allowed(context_, TRUE);
  g_signal_connect(context_, "automation-started",
                   G_CALLBACK(+[](WebKitWebContext*, WebKitAutomationSession* session, gpointer self) {
                     WebKitApplicationInfo* info = webkit_application_info_new();
                     webkit_application_info_set_name(info, std::string(kManifest.productName).c_str());
                     webkit_application_info_set_version(info, 0, 1, 0);
                     webkit_automation_session_set_application_info(session, info);
                     webkit_application_info_unref(info);
                     g_signal_connect(session, "create-web-view",
                                      G_CALLBACK(+[](WebKitAutomationSession*, gpointer shell) -> WebKitWebView* {
                                        return static_cast<GtkShell*>(shell)->view_;
                                      }),
                                      self);
                   }),
                   this);
#endif

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  g_signal_connect(content, "script-message-received::zel", G_CALLBACK(&GtkShell::onScriptMessage), this);
  webkit_user_content_manager_register_script_message_handler(content, "zel");
  for (const std::string& source : initScripts_) {
    WebKitUserScript* script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);
  }

  view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_, "user-content-manager", content,
                                       "is-controlled-by-automation", ZEL_AUTOMATION ? TRUE : FALSE, nullptr));
  g_object_unref(content);
  if (!view_) return "cannot create the web view";
  WebKitSettings* settings = webkit_web_view_get_settings(view_);
  webkit_settings_set_enable_developer_extras(settings, ZEL_AUTOMATION ? TRUE : FALSE);
  webkit_settings_set_enable_write_console_messages_to_stdout(settings, ZEL_AUTOMATION ? TRUE : FALSE);
  g_signal_connect(view_, "decide-policy", G_CALLBACK(&GtkShell::onDecidePolicy), this);
  g_signal_connect(view_, "script-dialog", G_CALLBACK(&GtkShell::onScriptDialog), this);
  g_signal_connect(view_, "web-process-terminated", G_CALLBACK(&GtkShell::onWebProcessTerminated), this);
  if (readBytes) answerReadBytes(*this, view_);
  if (config.fileDropEnabled) installFileDrops(*this, GTK_WIDGET(view_));

  window_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  gtk_window_set_title(window_, std::string(config.title).c_str());
  gtk_window_set_default_size(window_, static_cast<int>(std::lround(config.width)),
                              static_cast<int>(std::lround(config.height)));
  gtk_window_set_resizable(window_, config.resizable);
  gtk_window_set_decorated(window_, config.decorations);
  gtk_window_set_keep_above(window_, config.alwaysOnTop);
  gtk_window_set_skip_taskbar_hint(window_, config.skipTaskbar);
  gtk_window_set_skip_pager_hint(window_, config.skipTaskbar);
  gtk_window_set_accept_focus(window_, config.focus);
  if (config.center) gtk_window_set_position(window_, GTK_WIN_POS_CENTER);
  if (config.x && config.y) gtk_window_move(window_, static_cast<int>(*config.x), static_cast<int>(*config.y));
  GdkGeometry hints{};
  int hintMask = 0;
  if (config.minWidth && config.minHeight) {
    hints.min_width = static_cast<int>(*config.minWidth);
    hints.min_height = static_cast<int>(*config.minHeight);
    hintMask |= GDK_HINT_MIN_SIZE;
  }
  if (config.maxWidth && config.maxHeight) {
    hints.max_width = static_cast<int>(*config.maxWidth);
    hints.max_height = static_cast<int>(*config.maxHeight);
    hintMask |= GDK_HINT_MAX_SIZE;
  }
  if (hintMask) gtk_window_set_geometry_hints(window_, nullptr, &hints, static_cast<GdkWindowHints>(hintMask));
  if (config.transparent) {
    GdkScreen* screen = gtk_widget_get_screen(GTK_WIDGET(window_));
    if (GdkVisual* visual = gdk_screen_get_rgba_visual(screen)) gtk_widget_set_visual(GTK_WIDGET(window_), visual);
    gtk_widget_set_app_paintable(GTK_WIDGET(window_), TRUE);
    const GdkRGBA clear{0, 0, 0, 0};
    webkit_web_view_set_background_color(view_, &clear);
  }
  if (config.maximized) gtk_window_maximize(window_);
  if (config.fullscreen) gtk_window_fullscreen(window_);

  GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
  const auto& icon = defaultIcon();
  if (gdk_pixbuf_loader_write(loader, icon.data(), icon.size(), nullptr) && gdk_pixbuf_loader_close(loader, nullptr)) {
    if (GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader)) {
      gtk_window_set_icon(window_, pixbuf);
      gtk_window_set_default_icon(pixbuf);
    }
  } else {
    gdk_pixbuf_loader_close(loader, nullptr);
  }
  g_object_unref(loader);

  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
  g_signal_connect(window_, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer) { gtk_main_quit(); }), nullptr);
  if (config.visible) {
    gtk_widget_show_all(GTK_WIDGET(window_));
    if (config.focus) {
      gtk_window_present(window_);
      gtk_widget_grab_focus(GTK_WIDGET(view_));
    }
  } else {
    gtk_widget_show(GTK_WIDGET(view_));
  }
  webkit_web_view_load_uri(view_, startUrl.c_str());
  return std::nullopt;
}

void GtkShell::evaluateScript(const std::string& script) {
  if (!onMainThread()) {
    scheduleOnMain([this, script] { evaluateScript(script); });
    return;
  }
  if (!view_) return;
  webkit_web_view_evaluate_javascript(view_, script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                      nullptr, nullptr, nullptr);
}

void GtkShell::run() { gtk_main(); }

void GtkShell::runInBackground(std::function<Outcome()> work, Complete done) {
  auto result = std::make_shared<Outcome>();
  inBackground(
      [work = std::move(work), result] {
        try {
          *result = work();
        } catch (const std::exception& e) {
          *result = Outcome::failure(e.what());
        }
      },
      [done = std::move(done), result] { done(std::move(*result)); });
}

void GtkShell::postToMain(std::function<void()> fn) { scheduleOnMain(std::move(fn)); }

std::unique_ptr<Shell> makePlatformShell() {
  auto shell = std::make_unique<GtkShell>();
  if (auto error = shell->init()) throw std::runtime_error(*error);
  return shell;
}

}  // namespace zel
