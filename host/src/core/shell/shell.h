#pragma once
// What the host needs of the platform's web-view shell. Only the back ends
// (src/gtk/ on Linux, src/win/ on Windows) include platform headers; everything else talks to
// this interface.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/files/native_file.h"
#include "core/shell/outcome.h"

namespace zel {

struct WindowConfig;  // manifest.h

// One request of a custom URL scheme as the handler sees it.
struct SchemeRequest {
  std::string url;                             // the full URL, percent-encoded as the engine sent it
  std::map<std::string, std::string> headers;  // names lower-cased
  std::string method = "GET";                  // as the engine sent it (upper case)
};

// A body is either bytes in memory or a byte span of a file that the back
// end streams without holding it whole in memory. The span carries the file
// the answer was checked against, already open: the back end reads from it
// and never opens the path again, so a file swapped in meanwhile is not
// served under another file's checks and headers.
struct FileSpan {
  std::shared_ptr<NativeFile> file;
  uint64_t offset = 0;
  uint64_t length = 0;
};

struct SchemeResponse {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;  // includes Content-Type when one is sent
  std::string body;                                          // used when file is empty
  std::optional<FileSpan> file;
};

// Answer a request later, exactly once, from the main thread; std::nullopt
// means "no response": the load fails in the page.
using SchemeReply = std::function<void(std::optional<SchemeResponse>)>;
using SchemeHandler = std::function<void(const SchemeRequest&, SchemeReply)>;

enum class DropKind { Hover, Drop, Cancelled };
using DropHandler = std::function<void(DropKind, const std::vector<std::string>& paths)>;

// Handler of one message posted by the page (the raw JSON text).
using MessageHandler = std::function<void(const std::string& message)>;

enum class SpecialDir { Downloads, Documents, Desktop, Home };

// What the save dialog starts with: a bare file name, and the one file type
// it lists ("PNG", "png").
struct SaveDialogOptions {
  std::string suggestedName;
  std::string typeName;
  std::string extension;
};

// Why the web view's page process ended while its window stayed open.
enum class WebProcessExit {
  Crashed,      // crashed or was killed from outside
  OutOfMemory,  // stopped by the engine for using too much memory
  Ended,        // ended for any other reason the engine reports
};

// Called on the main thread once per ended page process. Returns the address
// the view loads in place of the dead page, or std::nullopt to leave it empty.
using WebProcessHandler = std::function<std::optional<std::string>(WebProcessExit)>;

class Shell {
 public:
  virtual ~Shell() = default;

  // Before the window is created.
  virtual void registerScheme(const std::string& scheme, SchemeHandler handler) = 0;
  virtual void addInitScript(const std::string& source) = 0;
  virtual void onMessage(MessageHandler handler) = 0;
  virtual void onFileDrop(DropHandler handler) = 0;
  // The page's process ended (the view then shows nothing until it loads again).
  // WebKitGTK: "web-process-terminated"; WebView2: ProcessFailed for the page's
  // renderer process.
  virtual void onWebProcessGone(WebProcessHandler handler) = 0;

  // The per-user folder where the platform keeps applications' local data,
  // when it names one (Windows: the local application-data folder); the
  // web view's data folder is then that folder joined with the identifier.
  virtual std::optional<std::string> localAppDataDir() { return std::nullopt; }

  // Where the web view keeps its cache; set before createWindow. An empty
  // text (the default) leaves the engine's own default location.
  virtual void setCacheDir(const std::string& dir) { (void)dir; }

  // Creates the window and its web view from the config and loads startUrl.
  virtual Result<void> createWindow(const WindowConfig& config, const std::string& dataDir,
                                    const std::string& startUrl) = 0;
  virtual void evaluateScript(const std::string& script) = 0;

  // Runs the event loop until the window closes.
  virtual void run() = 0;

  // Runs work off the main thread and hands its outcome to done on the main thread.
  virtual void runInBackground(std::function<Outcome()> work, Complete done) = 0;
  // Schedules fn on the main thread.
  virtual void postToMain(std::function<void()> fn) = 0;

  // Desktop services.
  virtual std::optional<std::string> specialDir(SpecialDir which) = 0;  // no trailing separator needed
  // Folder picker; done gets the chosen absolute path or std::nullopt on cancel.
  virtual void pickFolder(std::function<void(std::optional<std::string>)> done) = 0;
  // Save dialog in the user's language, asking before it replaces a file;
  // done gets the chosen absolute path or std::nullopt on cancel.
  virtual void pickSaveFile(const SaveDialogOptions& options, std::function<void(std::optional<std::string>)> done) = 0;
  // Hands an http(s) URL to the desktop's default handler; the error says
  // what the desktop reported.
  virtual Result<void> openUrl(const std::string& url) = 0;
  // Modal message / confirmation dialogs for the page's alert and confirm.
  virtual void messageDialog(const std::string& text) = 0;
  virtual bool confirmDialog(const std::string& text) = 0;
};

// Implemented by the back end; fails when the platform cannot start (for
// example, no display).
Result<std::unique_ptr<Shell>> makePlatformShell();

}  // namespace zel
