#pragma once
// The GTK back end's main-loop helpers: which thread is the main one, running
// a function there, and running work on GIO's worker threads.
#include <functional>

namespace zel::gtk {

// True on the thread that started the program (the one running the main loop).
bool onMainThread();

// Runs fn on the main loop, from any thread.
void scheduleOnMain(std::function<void()> fn);

// Runs work on one of GIO's worker threads, then done on the main loop.
void inBackground(std::function<void()> work, std::function<void()> done);

}  // namespace zel::gtk
