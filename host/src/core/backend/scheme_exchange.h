#pragma once
// One scheme request as a back end's engine holds it, and the ways the
// engine has of answering it: the back end's hooks for scheme answers. The
// base (shell_base.h) builds every answer and calls exactly one of them,
// once, on the main thread; a back end only hands what it is given to its
// engine.
#include "core/shell/shell.h"

namespace zel {

class SchemeExchange {
 public:
  virtual ~SchemeExchange() = default;

  // An answer whose body is in memory (`response.file` is empty).
  virtual void respond(SchemeResponse response) = 0;
  // An answer whose body is `response.file`, a span that runs to the end of
  // its file, read by the engine from that open file as it goes. False when
  // the engine cannot stream it here; nothing is answered then, and the base
  // reads the span and calls respond.
  virtual bool respondStreaming(const SchemeResponse& response) = 0;
  // No answer at all: the load fails in the page.
  virtual void fail() = 0;
};

}  // namespace zel
