// The GTK back end's window: the web context and its settings, the web view,
// and the top-level window built from the manifest's WindowConfig. Compiled
// once per program variant: ZEL_AUTOMATION lets a WebDriver drive the view.
#include <cmath>
#include <string>

#include "core/assets/default_icon.h"
#include "core/manifest.h"
#include "gtk_shell.h"
#include "scheme_gtk.h"

#ifndef ZEL_AUTOMATION
#define ZEL_AUTOMATION 0
#endif

namespace zel {
namespace {

// The web context with its data (and cache) kept in the given folders; the
// engine's defaults when dataDir is empty.
WebKitWebContext* newWebContext(const std::string& dataDir, const std::string& cacheDir) {
  if (dataDir.empty()) return webkit_web_context_new();
  WebKitWebsiteDataManager* data =
      cacheDir.empty() ? webkit_website_data_manager_new("base-data-directory", dataDir.c_str(), nullptr)
                       : webkit_website_data_manager_new("base-data-directory", dataDir.c_str(), "base-cache-directory",
                                                         cacheDir.c_str(), nullptr);
  auto* context = WEBKIT_WEB_CONTEXT(g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", data, nullptr));
  g_object_unref(data);
  return context;
}

// Title, size, flags and size limits of the manifest's window.
void applyWindowConfig(GtkWindow* window, const WindowConfig& config) {
  gtk_window_set_title(window, std::string(config.title).c_str());
  gtk_window_set_default_size(window, static_cast<int>(std::lround(config.width)),
                              static_cast<int>(std::lround(config.height)));
  gtk_window_set_resizable(window, config.resizable);
  gtk_window_set_decorated(window, config.decorations);
  gtk_window_set_keep_above(window, config.alwaysOnTop);
  gtk_window_set_skip_taskbar_hint(window, config.skipTaskbar);
  gtk_window_set_skip_pager_hint(window, config.skipTaskbar);
  gtk_window_set_accept_focus(window, config.focus);
  if (config.center) gtk_window_set_position(window, GTK_WIN_POS_CENTER);
  if (config.x && config.y) gtk_window_move(window, static_cast<int>(*config.x), static_cast<int>(*config.y));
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
  if (hintMask) gtk_window_set_geometry_hints(window, nullptr, &hints, static_cast<GdkWindowHints>(hintMask));
}

// The program's icon, compiled in, for this window and every later one.
void setDefaultIcon(GtkWindow* window) {
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
  const auto& icon = defaultIcon();
  if (gdk_pixbuf_loader_write(loader, icon.data(), icon.size(), nullptr) && gdk_pixbuf_loader_close(loader, nullptr)) {
    if (GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader)) {
      gtk_window_set_icon(window, pixbuf);
      gtk_window_set_default_icon(pixbuf);
    }
  } else {
    gdk_pixbuf_loader_close(loader, nullptr);
  }
  g_object_unref(loader);
}

}  // namespace

Result<void> GtkShell::createWindow(const WindowConfig& config, const std::string& dataDir,
                                    const std::string& startUrl) {
  context_ = newWebContext(dataDir, cacheDir_);
  if (!context_) return Error{"cannot create the web context"};
  webkit_web_context_set_sandbox_enabled(context_, TRUE);
  const bool readBytes = enableReadBytesExtension(context_);
  webkit_web_context_set_cache_model(context_, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  gtk::registerSchemes(*this, context_);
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
  for (const std::string& source : initScripts()) {
    WebKitUserScript* script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);
  }

  view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_, "user-content-manager", content,
                                       "is-controlled-by-automation", ZEL_AUTOMATION ? TRUE : FALSE, nullptr));
  g_object_unref(content);
  if (!view_) return Error{"cannot create the web view"};
  WebKitSettings* settings = webkit_web_view_get_settings(view_);
  webkit_settings_set_enable_developer_extras(settings, ZEL_AUTOMATION ? TRUE : FALSE);
  webkit_settings_set_enable_write_console_messages_to_stdout(settings, ZEL_AUTOMATION ? TRUE : FALSE);
  g_signal_connect(view_, "decide-policy", G_CALLBACK(&GtkShell::onDecidePolicy), this);
  g_signal_connect(view_, "script-dialog", G_CALLBACK(&GtkShell::onScriptDialog), this);
  g_signal_connect(view_, "web-process-terminated", G_CALLBACK(&GtkShell::onWebProcessTerminated), this);
  if (readBytes) answerReadBytes(*this, view_);
  if (config.fileDropEnabled) installFileDrops(*this, GTK_WIDGET(view_));

  window_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  applyWindowConfig(window_, config);
  if (config.transparent) {
    GdkScreen* screen = gtk_widget_get_screen(GTK_WIDGET(window_));
    if (GdkVisual* visual = gdk_screen_get_rgba_visual(screen)) gtk_widget_set_visual(GTK_WIDGET(window_), visual);
    gtk_widget_set_app_paintable(GTK_WIDGET(window_), TRUE);
    const GdkRGBA clear{0, 0, 0, 0};
    webkit_web_view_set_background_color(view_, &clear);
  }
  if (config.maximized) gtk_window_maximize(window_);
  if (config.fullscreen) gtk_window_fullscreen(window_);

  setDefaultIcon(window_);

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
  return {};
}

}  // namespace zel
