#pragma once
// The WebKitGTK 4.1 back end of the shell.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <map>
#include <string>
#include <vector>

#include "core/backend/shell_base.h"

namespace zel {

class GtkShell final : public ShellBase {
 public:
  GtkShell();
  ~GtkShell() override;

  // Opens the display; fails when there is none.
  Result<void> init();

  void setCacheDir(const std::string& dir) override { cacheDir_ = dir; }
  Result<void> createWindow(const WindowConfig& config, const std::string& dataDir,
                            const std::string& startUrl) override;
  void evaluateScript(const std::string& script) override;
  void run() override;
  void postToMain(std::function<void()> fn) override;

  // desktop_gtk.cpp
  std::optional<std::string> specialDir(SpecialDir which) override;
  void pickFolder(std::function<void(std::optional<std::string>)> done) override;
  void pickSaveFile(const SaveDialogOptions& options, std::function<void(std::optional<std::string>)> done) override;
  Result<void> openUrl(const std::string& url) override;
  void messageDialog(const std::string& text) override;
  bool confirmDialog(const std::string& text) override;

  GtkWindow* window() const { return window_; }
  WebKitWebView* view() const { return view_; }

 private:
  static void onScriptMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data);
  static gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                 gpointer data);
  static gboolean onScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer data);
  static void onWebProcessTerminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer data);

  std::string cacheDir_;
  GtkWindow* window_ = nullptr;
  WebKitWebView* view_ = nullptr;
  WebKitWebContext* context_ = nullptr;
};

// drop_gtk.cpp: reports files dragged onto the view to shell.dropHandler().
void installFileDrops(GtkShell& shell, GtkWidget* view);

// read_bytes_gtk.cpp: the fast byte path. enableReadBytesExtension points the
// context at the web-process extension installed with the executable (false
// when it is missing or switched off); answerReadBytes answers its requests.
bool enableReadBytesExtension(WebKitWebContext* context);
void answerReadBytes(GtkShell& shell, WebKitWebView* view);

}  // namespace zel
