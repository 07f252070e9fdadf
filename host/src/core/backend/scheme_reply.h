#pragma once
// The one rule for answering a scheme request, on every back end: the
// engine's request is answered exactly once, on the main thread, whenever
// and from whichever thread the handler replies; a request whose handler
// drops every copy of its reply without answering (a job dropped at exit, a
// handler that forgot) is answered with "no response", so the page's load
// fails instead of waiting forever.
#include <functional>
#include <optional>

#include "core/shell/shell.h"

namespace zel {

struct MainThread {
  std::function<bool()> isCurrent;
  std::function<void(std::function<void()>)> post;  // runs a function there, from any thread
};

// `answer` hands the response to the engine; it is called once, on the main
// thread, with the handler's response or nullopt.
SchemeReply replyOnce(std::function<void(std::optional<SchemeResponse>)> answer, MainThread main);

}  // namespace zel
