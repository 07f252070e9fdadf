#include <gio/gio.h>

#include "main_loop.h"

namespace zel::gtk {
void scheduleOnMain(std::function<void()> fn) {
  // A heap copy of fn travels with the idle source and is freed with it.
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      new std::function<void()>(std::move(fn)),
      [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

}  // namespace zel::gtk
