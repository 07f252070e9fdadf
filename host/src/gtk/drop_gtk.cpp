// Files dragged onto the web view: reported to the shell's drop handler with
// their absolute paths; the page itself never sees the drag.
#include <memory>
#include <vector>

#include "gtk_shell.h"

namespace zel {
namespace {

struct DropState {
  GtkShell* shell;
  bool dropping = false;  // drag-drop seen; the data that follows is the drop itself
  bool hovering = false;
};

std::vector<std::string> pathsOf(GtkSelectionData* data) {
  std::vector<std::string> paths;
  gchar** uris = gtk_selection_data_get_uris(data);
  if (!uris) return paths;
  for (gchar** uri = uris; *uri; ++uri) {
    if (gchar* path = g_filename_from_uri(*uri, nullptr, nullptr)) {
      paths.emplace_back(path);
      g_free(path);
    }
  }
  g_strfreev(uris);
  return paths;
}

void report(DropState* state, DropKind kind, const std::vector<std::string>& paths) {
  if (const DropHandler& handler = state->shell->dropHandler()) handler(kind, paths);
}

}  // namespace

void installFileDrops(GtkShell& shell, GtkWidget* view) {
  auto* state = new DropState{&shell};
  g_object_set_data_full(G_OBJECT(view), "zel-drop-state", state, [](gpointer p) { delete static_cast<DropState*>(p); });
  // Connected before WebKit's own handlers, which then never see file drags.
  g_signal_connect(view, "drag-motion",
                   G_CALLBACK(+[](GtkWidget* widget, GdkDragContext* context, gint, gint, guint time, gpointer data) -> gboolean {
                     auto* s = static_cast<DropState*>(data);
                     GdkAtom target = gtk_drag_dest_find_target(widget, context, nullptr);
                     if (target != gdk_atom_intern_static_string("text/uri-list")) return FALSE;
                     gdk_drag_status(context, GDK_ACTION_COPY, time);
                     if (!s->hovering) {
                       s->hovering = true;
                       gtk_drag_get_data(widget, context, target, time);  // paths for the hover notice
                     }
                     return TRUE;
                   }),
                   state);
  g_signal_connect(view, "drag-leave", G_CALLBACK(+[](GtkWidget*, GdkDragContext*, guint, gpointer data) {
                     auto* s = static_cast<DropState*>(data);
                     // drag-leave also precedes a drop; only a drag that goes away is cancelled.
                     if (s->hovering && !s->dropping) {
                       s->hovering = false;
                       g_idle_add(+[](gpointer d) -> gboolean {
                         auto* st = static_cast<DropState*>(d);
                         if (!st->dropping && !st->hovering) report(st, DropKind::Cancelled, {});
                         return G_SOURCE_REMOVE;
                       }, s);
                     }
                   }),
                   state);
  g_signal_connect(view, "drag-drop",
                   G_CALLBACK(+[](GtkWidget* widget, GdkDragContext* context, gint, gint, guint time, gpointer data) -> gboolean {
                     auto* s = static_cast<DropState*>(data);
                     GdkAtom target = gtk_drag_dest_find_target(widget, context, nullptr);
                     if (target != gdk_atom_intern_static_string("text/uri-list")) return FALSE;
                     s->dropping = true;
                     gtk_drag_get_data(widget, context, target, time);
                     return TRUE;
                   }),
                   state);
  g_signal_connect(view, "drag-data-received",
                   G_CALLBACK(+[](GtkWidget* widget, GdkDragContext* context, gint, gint, GtkSelectionData* selection, guint,
                                  guint time, gpointer data) {
                     auto* s = static_cast<DropState*>(data);
                     const std::vector<std::string> paths = pathsOf(selection);
                     if (s->dropping) {
                       s->dropping = false;
                       s->hovering = false;
                       gtk_drag_finish(context, !paths.empty(), FALSE, time);
                       report(s, paths.empty() ? DropKind::Cancelled : DropKind::Drop, paths);
                     } else if (!paths.empty()) {
                       report(s, DropKind::Hover, paths);
                     }
                     // The engine's own handler would treat the files as page content.
                     g_signal_stop_emission_by_name(widget, "drag-data-received");
                   }),
                   state);
}

}  // namespace zel
