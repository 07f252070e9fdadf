// File drops on the web view: the view's drag signals are taken before
// WebKit's own handlers whenever a drag carries a list of files, so the page
// never sees the paths; the shell's drop handler gets them instead.
#include <string>
#include <vector>

#include "gtk_shell.h"

namespace zel {
namespace {

struct DropState {
  GtkShell* shell = nullptr;
  GdkDragContext* hovering = nullptr;  // the drag whose hover paths were requested
  int hoverRequests = 0;               // data requests for the hover notice, answered in order
  bool dropRequested = false;
  GdkDragContext* dropped = nullptr;  // the drag that ended in a drop: its leave is no cancellation
  guint leaveIdle = 0;

  ~DropState() {
    if (leaveIdle) g_source_remove(leaveIdle);
  }
};

GdkAtom uriListAtom() { return gdk_atom_intern_static_string("text/uri-list"); }

bool offersUriList(GdkDragContext* context) {
  for (GList* t = gdk_drag_context_list_targets(context); t; t = t->next) {
    if (GDK_POINTER_TO_ATOM(t->data) == uriListAtom()) return true;
  }
  return false;
}

std::vector<std::string> pathsOf(GtkSelectionData* selection) {
  std::vector<std::string> paths;
  gchar** uris = gtk_selection_data_get_uris(selection);
  if (!uris) return paths;
  for (gchar** u = uris; *u; ++u) {
    if (gchar* path = g_filename_from_uri(*u, nullptr, nullptr)) {  // file: URIs only
      paths.emplace_back(path);
      g_free(path);
    }
  }
  g_strfreev(uris);
  return paths;
}

void report(DropState* s, DropKind kind, const std::vector<std::string>& paths) { s->shell->reportDrop(kind, paths); }

void cancelPendingLeave(DropState* s) {
  if (s->leaveIdle) g_source_remove(s->leaveIdle);
  s->leaveIdle = 0;
}

// GTK emits drag-leave just before drag-drop as well, so a leave only counts
// as a cancellation when no drop follows in the same round of events.
gboolean leaveLater(gpointer data) {
  auto* s = static_cast<DropState*>(data);
  s->leaveIdle = 0;
  s->hovering = nullptr;
  s->hoverRequests = 0;
  if (!s->dropRequested) report(s, DropKind::Cancelled, {});
  return G_SOURCE_REMOVE;
}

gboolean onMotion(GtkWidget* widget, GdkDragContext* context, gint, gint, guint time, gpointer data) {
  auto* s = static_cast<DropState*>(data);
  if (!offersUriList(context)) return FALSE;  // text and the like: WebKit's business
  cancelPendingLeave(s);
  if (s->hovering != context) {
    s->hovering = context;
    s->dropped = nullptr;
    s->hoverRequests = 1;
    gtk_drag_get_data(widget, context, uriListAtom(), time);
  }
  gdk_drag_status(context, GDK_ACTION_COPY, time);
  return TRUE;
}

void onLeave(GtkWidget* widget, GdkDragContext* context, guint, gpointer data) {
  auto* s = static_cast<DropState*>(data);
  if (!offersUriList(context)) return;
  g_signal_stop_emission_by_name(widget, "drag-leave");
  if (context == s->dropped || s->leaveIdle) return;
  s->leaveIdle = g_idle_add_full(G_PRIORITY_LOW, leaveLater, s, nullptr);
}

gboolean onDrop(GtkWidget* widget, GdkDragContext* context, gint, gint, guint time, gpointer data) {
  auto* s = static_cast<DropState*>(data);
  if (!offersUriList(context)) return FALSE;
  cancelPendingLeave(s);
  s->dropRequested = true;
  s->dropped = context;
  gtk_drag_get_data(widget, context, uriListAtom(), time);
  return TRUE;
}

void onDataReceived(GtkWidget* widget, GdkDragContext* context, gint, gint, GtkSelectionData* selection, guint,
                    guint time, gpointer data) {
  auto* s = static_cast<DropState*>(data);
  if (gtk_selection_data_get_target(selection) != uriListAtom()) return;
  bool hover = false;
  if (s->hoverRequests > 0) {
    --s->hoverRequests;
    hover = true;
  } else if (!s->dropRequested) {
    return;  // a request of WebKit's own
  }
  // The engine's own handler would treat the files as page content.
  g_signal_stop_emission_by_name(widget, "drag-data-received");

  const std::vector<std::string> paths = pathsOf(selection);
  if (hover) {
    if (!s->dropRequested) report(s, DropKind::Hover, paths);
    return;
  }
  s->dropRequested = false;
  s->hovering = nullptr;
  gtk_drag_finish(context, !paths.empty(), FALSE, time);
  report(s, paths.empty() ? DropKind::Cancelled : DropKind::Drop, paths);
}

}  // namespace

void installFileDrops(GtkShell& shell, GtkWidget* view) {
  auto* state = new DropState{};
  state->shell = &shell;
  g_object_set_data_full(G_OBJECT(view), "zel-drop-state", state,
                         [](gpointer p) { delete static_cast<DropState*>(p); });
  // Connected before WebKit's own (class) handlers, which then never see file drags.
  g_signal_connect(view, "drag-motion", G_CALLBACK(onMotion), state);
  g_signal_connect(view, "drag-leave", G_CALLBACK(onLeave), state);
  g_signal_connect(view, "drag-drop", G_CALLBACK(onDrop), state);
  g_signal_connect(view, "drag-data-received", G_CALLBACK(onDataReceived), state);
}

}  // namespace zel
