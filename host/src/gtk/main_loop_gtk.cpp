#include <gio/gio.h>

#include <thread>

#include "main_loop.h"

namespace zel::gtk {
namespace {

const std::thread::id kMainThread = std::this_thread::get_id();

}  // namespace

bool onMainThread() { return std::this_thread::get_id() == kMainThread; }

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

void inBackground(std::function<void()> work, std::function<void()> done) {
  struct Job {
    std::function<void()> work, done;
  };
  GTask* task = g_task_new(
      nullptr, nullptr,
      [](GObject*, GAsyncResult* result, gpointer) { static_cast<Job*>(g_task_get_task_data(G_TASK(result)))->done(); },
      nullptr);
  g_task_set_task_data(task, new Job{std::move(work), std::move(done)},
                       [](gpointer p) { delete static_cast<Job*>(p); });
  g_task_run_in_thread(task, [](GTask* t, gpointer, gpointer data, GCancellable*) {
    static_cast<Job*>(data)->work();
    g_task_return_boolean(t, TRUE);
  });
  g_object_unref(task);
}

}  // namespace zel::gtk
