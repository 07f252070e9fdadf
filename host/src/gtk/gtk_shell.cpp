// The WebKitGTK shell's operations: the page's messages, the navigation
// lock, script dialogs, page-process exits, script evaluation and the
// hand-off to the main loop. What the core registers, background jobs and
// the shared rules are the base's (core/backend/shell_base.h).
// The window itself is window_gtk.cpp; scheme requests are scheme_gtk.cpp.
#include "gtk_shell.h"

#include <cstdio>
#include <memory>

#include "core/backend/page_recovery.h"
#include "core/manifest.h"
#include "cpu_painting_gtk.h"
#include "main_loop.h"

namespace zel {

using gtk::scheduleOnMain;

GtkShell::GtkShell() : ShellBase(std::string(kUiOrigin)) {}

GtkShell::~GtkShell() {
  closeDown();
  if (context_) g_object_unref(context_);
}

Result<void> GtkShell::init() {
  // The program's name is the application identifier: GTK gives it to the
  // windows as their WM_CLASS (X11) and application id (Wayland), which the
  // desktop matches to the installed <identifier>.desktop entry.
  const std::string id(kManifest.identifier);
  g_set_prgname(id.c_str());
  if (!gtk_init_check(nullptr, nullptr)) return Error{"cannot open the display"};
  gdk_set_program_class(id.c_str());
  paintOnCpuWhereOpenGlIsSoftware();
  return {};
}

void GtkShell::onScriptMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
  auto* self = static_cast<GtkShell*>(data);
  JSCValue* value = webkit_javascript_result_get_js_value(result);
  if (!jsc_value_is_string(value) || !self->view_) return;
  char* text = jsc_value_to_string(value);
  std::string message(text ? text : "");
  g_free(text);
  // The init scripts run in the top frame only; its document is the view's.
  const char* source = webkit_web_view_get_uri(self->view_);
  self->deliverPageMessage(source ? source : "", message);
}

// The base decides where the view may go (core/backend/navigation.h) and
// hands web addresses to the desktop's browser; the engine's decision only
// follows its answer.
gboolean GtkShell::onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                  gpointer data) {
  auto* self = static_cast<GtkShell*>(data);
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    return FALSE;
  }
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* raw = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  // WebKitGTK does not tell a subframe's navigation from the page's own;
  // each is taken as the page's.
  const NavigationSource source =
      type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION ? NavigationSource::NewWindow : NavigationSource::MainFrame;
  if (self->navigationStarting(raw ? raw : "", source)) {
    webkit_policy_decision_use(decision);
  } else {
    webkit_policy_decision_ignore(decision);
  }
  return TRUE;
}

gboolean GtkShell::onScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer data) {
  auto* self = static_cast<GtkShell*>(data);
  const char* raw = webkit_script_dialog_get_message(dialog);
  const std::string message = raw ? raw : "";
  switch (webkit_script_dialog_get_dialog_type(dialog)) {
    case WEBKIT_SCRIPT_DIALOG_ALERT:
      self->scriptDialog(ScriptDialogKind::Alert, message);
      return TRUE;
    case WEBKIT_SCRIPT_DIALOG_CONFIRM:
      webkit_script_dialog_confirm_set_confirmed(dialog, self->scriptDialog(ScriptDialogKind::Confirm, message));
      return TRUE;
    case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM:
      webkit_script_dialog_confirm_set_confirmed(dialog, self->scriptDialog(ScriptDialogKind::BeforeUnload, message));
      return TRUE;
    case WEBKIT_SCRIPT_DIALOG_PROMPT:
      self->scriptDialog(ScriptDialogKind::Prompt, message);
      return TRUE;  // no text set: the page's prompt gets null
  }
  return FALSE;
}

void GtkShell::onWebProcessTerminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer data) {
  auto* self = static_cast<GtkShell*>(data);
  WebProcessExit why = WebProcessExit::Ended;
  if (reason == WEBKIT_WEB_PROCESS_CRASHED) why = WebProcessExit::Crashed;
  if (reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT) why = WebProcessExit::OutOfMemory;
  std::fprintf(stderr, "zel: the page's process ended (%s)\n", std::string(exitReasonName(why)).c_str());
  // Loaded from the main loop, once the engine has finished with the signal.
  if (std::optional<std::string> url = self->pageProcessGone(why)) {
    g_object_ref(view);
    scheduleOnMain([view, url = std::move(*url)] {
      webkit_web_view_load_uri(view, url.c_str());
      g_object_unref(view);
    });
  }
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

void GtkShell::postToMain(std::function<void()> fn) { scheduleOnMain(std::move(fn)); }

Result<std::unique_ptr<Shell>> makePlatformShell() {
  auto shell = std::make_unique<GtkShell>();
  if (const Result<void> ready = shell->init(); !ready) return ready.error();
  return std::unique_ptr<Shell>(std::move(shell));
}

}  // namespace zel
