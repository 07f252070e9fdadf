#include "core/backend/shell_base.h"

#include <cstdio>
#include <exception>
#include <utility>

#include "core/protocols/file_protocol.h"
#include "core/protocols/request_method.h"
#include "core/urls/origins.h"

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

bool ShellBase::navigationStarting(std::string_view url, NavigationSource source) {
  const NavigationVerdict verdict = decideNavigation(url, source == NavigationSource::NewWindow, uiOrigin_);
  if (verdict == NavigationVerdict::Allow) return true;
  const std::string address(url);
  if (verdict == NavigationVerdict::OpenInBrowser && source != NavigationSource::Subframe) {
    if (const Result<void> opened = openUrl(address); !opened)
      std::fprintf(stderr, "zel: cannot open %s: %s\n", address.c_str(), opened.error().text.c_str());
  } else {
    std::fprintf(stderr, "zel: navigation to %s refused\n", address.c_str());
  }
  return false;
}

void ShellBase::dispatchSchemeRequest(const std::string& scheme, const SchemeRequest& request,
                                      std::shared_ptr<SchemeExchange> exchange) {
  const auto it = schemes_.find(scheme);
  if (it == schemes_.end()) {
    exchange->fail();
    return;
  }
  // An answer that would arrive while the back end is closing down is dropped:
  // the engine's objects it would touch are going.
  auto deliverOnce = [this, exchange = std::move(exchange),
                      closing = closing_](std::optional<SchemeResponse> response) {
    if (!*closing) deliver(std::move(response), exchange);
  };
  if (std::optional<SchemeResponse> preflight = preflightAnswer(request)) {
    deliverOnce(std::move(preflight));
    return;
  }
  it->second(request, replyOnce(
                          [request, deliverOnce = std::move(deliverOnce)](std::optional<SchemeResponse> response) {
                            deliverOnce(shapeForMethod(request, std::move(response)));
                          },
                          mainThread()));
}

void ShellBase::dispatchFilteredRequest(SchemeRequest request, std::shared_ptr<SchemeExchange> exchange) {
  for (const auto& entry : schemes_) {
    if (std::optional<std::string> own = filteredUrlToSchemeUrl(request.url, entry.first)) {
      request.url = std::move(*own);
      dispatchSchemeRequest(entry.first, request, std::move(exchange));
      return;
    }
  }
  exchange->fail();  // on a filtered origin but not exactly it: nothing is served
}

void ShellBase::deliver(std::optional<SchemeResponse> response, const std::shared_ptr<SchemeExchange>& exchange) {
  if (!response) {
    exchange->fail();
    return;
  }
  if (!response->file) {
    exchange->respond(std::move(*response));
    return;
  }
  const FileSpan span = *response->file;
  if (span.file && span.offset + span.length == span.file->size() && exchange->respondStreaming(*response)) return;
  // Read from the file the protocol opened and checked, never from its path
  // again; a read that fails, or comes up short because the file shrank, is
  // answered as the protocol answers a file it cannot read.
  auto answer = std::make_shared<SchemeResponse>(std::move(*response));
  answer->file.reset();
  auto read = std::make_shared<bool>(false);
  background(
      [span, answer, read] {
        *read = span.file && span.file->readAt(span.offset, span.length, answer->body) &&
                answer->body.size() == span.length;
      },
      [answer, read, exchange, closing = closing_] {
        if (*closing) return;
        exchange->respond(*read ? std::move(*answer) : unreadableFileAnswer());
      });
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
