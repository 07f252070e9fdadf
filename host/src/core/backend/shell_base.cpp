#include "core/backend/shell_base.h"

#include <exception>
#include <utility>

#include "core/protocols/request_method.h"

namespace zel {

ShellBase::ShellBase(std::string uiOrigin)
    : mainThread_(std::this_thread::get_id()),
      uiOrigin_(std::move(uiOrigin)),
      closing_(std::make_shared<std::atomic<bool>>(false)),
      jobs_([this](std::function<void()> fn) { postToMain(std::move(fn)); }) {}

ShellBase::~ShellBase() { closeDown(); }

void ShellBase::closeDown() {
  *closing_ = true;
  jobs_.stop();
}

void ShellBase::registerScheme(const std::string& scheme, SchemeHandler handler) {
  schemes_[scheme] = std::move(handler);
}

void ShellBase::addInitScript(const std::string& source) { initScripts_.push_back(source); }

void ShellBase::onMessage(MessageHandler handler) { messageHandler_ = std::move(handler); }

void ShellBase::onFileDrop(DropHandler handler) { dropHandler_ = std::move(handler); }

void ShellBase::onWebProcessGone(WebProcessHandler handler) { webProcessHandler_ = std::move(handler); }

void ShellBase::background(std::function<void()> work, std::function<void()> done) {
  jobs_.run(std::move(work), std::move(done));
}

void ShellBase::runInBackground(std::function<Outcome()> work, Complete done) {
  auto result = std::make_shared<Outcome>();
  background(
      [work = std::move(work), result] {
        try {
          *result = work();
        } catch (const std::exception& e) {
          *result = Outcome::failure(e.what());
        }
      },
      [done = std::move(done), result] { done(std::move(*result)); });
}

MainThread ShellBase::mainThread() {
  return MainThread{[this] { return onMainThread(); },
                    [this, closing = closing_](std::function<void()> fn) {
                      if (!*closing) postToMain(std::move(fn));
                    }};
}

bool ShellBase::dispatchSchemeRequest(const std::string& scheme, const SchemeRequest& request,
                                      std::function<void(std::optional<SchemeResponse>)> answer) {
  const auto it = schemes_.find(scheme);
  if (it == schemes_.end()) return false;
  // An answer that would arrive while the back end is closing down is dropped:
  // the engine's objects it would touch are going.
  auto guarded = [answer = std::move(answer), closing = closing_](std::optional<SchemeResponse> response) {
    if (!*closing) answer(std::move(response));
  };
  if (std::optional<SchemeResponse> preflight = preflightAnswer(request)) {
    guarded(std::move(preflight));
    return true;
  }
  it->second(request, replyOnce(
                          [request, guarded = std::move(guarded)](std::optional<SchemeResponse> response) {
                            guarded(shapeForMethod(request, std::move(response)));
                          },
                          mainThread()));
  return true;
}

void ShellBase::deliverPageMessage(std::string_view sourceUrl, const std::string& message) {
  if (!messageHandler_ || !acceptsPageMessage(sourceUrl, uiOrigin_)) return;
  messageHandler_(message);
}

void ShellBase::reportDrop(DropKind kind, const std::vector<std::string>& paths) {
  if (dropHandler_) dropHandler_(kind, paths);
}

std::optional<std::string> ShellBase::pageProcessGone(WebProcessExit why) {
  if (!webProcessHandler_) return std::nullopt;
  return webProcessHandler_(why);
}

bool ShellBase::scriptDialog(ScriptDialogKind kind, const std::string& message) {
  return answerScriptDialog(*this, kind, message);
}

}  // namespace zel
