#pragma once
// What every back end of the shell does alike, once: it keeps what the core
// registers before the window exists (schemes, initialization scripts, the
// message, drop and page-process handlers), runs background jobs, and
// applies the shared rules on the way from the engine to the core: where the
// view may go, and what happens to an address it may not load; a scheme
// request is shaped by its method and answered exactly once, with an answer
// built here whole (a short file span read, an unreadable one answered as
// the protocol answers it); a page message is taken only from the
// interface's origin; script dialogs and leaving the page are answered one
// way. A back end derives from it and adds only what its platform forces:
// the window, the engine's objects and events (which call the public steps
// below and carry out what they return), the main loop and the desktop
// services.
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/backend/job_runner.h"
#include "core/backend/navigation.h"
#include "core/backend/page_rules.h"
#include "core/backend/scheme_exchange.h"
#include "core/backend/scheme_reply.h"
#include "core/shell/shell.h"

namespace zel {

class ShellBase : public Shell {
 public:
  ~ShellBase() override;

  void registerScheme(const std::string& scheme, SchemeHandler handler) override;
  void addInitScript(const std::string& source) override;
  void onMessage(MessageHandler handler) override;
  void onFileDrop(DropHandler handler) override;
  void onWebProcessGone(WebProcessHandler handler) override;
  void runInBackground(std::function<Outcome()> work, Complete done) override;

  // The engine's side of the shared rules, called by the back end.

  // Whether the view loads `url`, as the engine asks before it goes there.
  // What the verdict asks besides is done here: a web address from the main
  // frame or a new-window request goes to the desktop's browser, anything
  // else not loaded is logged. The back end lets the navigation go on, or
  // cancels it, by the answer.
  bool navigationStarting(std::string_view url, NavigationSource source);

  // Hands a request of `scheme` to its handler (an OPTIONS preflight is
  // answered here) and gives the answer to `exchange`, once, on the main
  // thread. A scheme without a handler fails the request.
  void dispatchSchemeRequest(const std::string& scheme, const SchemeRequest& request,
                             std::shared_ptr<SchemeExchange> exchange);
  // The same for a request caught by a filter on the https form of the
  // schemes ("https://asset.localhost/..."): its URL is put in its scheme's
  // own form first; a URL that is not exactly on one of those origins fails.
  void dispatchFilteredRequest(SchemeRequest request, std::shared_ptr<SchemeExchange> exchange);
  // A message the page posted from the document at sourceUrl.
  void deliverPageMessage(std::string_view sourceUrl, const std::string& message);
  void reportDrop(DropKind kind, const std::vector<std::string>& paths);
  // The address to load after the page's process ended, if any.
  std::optional<std::string> pageProcessGone(WebProcessExit why);
  // Shows the page's script dialog; true when the page gets "yes".
  bool scriptDialog(ScriptDialogKind kind, const std::string& message);

  // Runs work on a worker thread, then done on the main thread.
  void background(std::function<void()> work, std::function<void()> done);
  bool onMainThread() const { return std::this_thread::get_id() == mainThread_; }
  MainThread mainThread();

  const std::map<std::string, SchemeHandler>& schemes() const { return schemes_; }
  const std::vector<std::string>& initScripts() const { return initScripts_; }
  // The origin the interface's pages live at (see startup.h).
  const std::string& uiOrigin() const { return uiOrigin_; }

 protected:
  // Made on the main thread, which it takes as the main one.
  explicit ShellBase(std::string uiOrigin);
  // The first thing a back end's destructor does: no job runs and no answer
  // or completion reaches the back end after it.
  void closeDown();
  bool closing() const { return *closing_; }

 private:
  // Carries a built answer out through the exchange; a file span that stops
  // short of its file's end, or that the engine cannot stream, is read here
  // off the main thread first.
  void deliver(std::optional<SchemeResponse> response, const std::shared_ptr<SchemeExchange>& exchange);

  std::thread::id mainThread_;
  std::string uiOrigin_;
  std::shared_ptr<std::atomic<bool>> closing_;
  std::map<std::string, SchemeHandler> schemes_;
  std::vector<std::string> initScripts_;
  MessageHandler messageHandler_;
  DropHandler dropHandler_;
  WebProcessHandler webProcessHandler_;
  JobRunner jobs_;
};

}  // namespace zel
