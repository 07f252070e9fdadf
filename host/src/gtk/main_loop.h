#pragma once
// The GTK back end's hand-off to the main loop: running a function there from
// any thread (background work is the shell base's job runner).
#include <functional>

namespace zel::gtk {

// Runs fn on the main loop, from any thread.
void scheduleOnMain(std::function<void()> fn);

}  // namespace zel::gtk
