/* A window that offers the paths given on its command line as a drag of
 * text/uri-list, like a file manager does. The end-to-end tests press the
 * mouse on it and release it over the viewer's window (xdotool under Xvfb).
 *
 *   drag_source X Y PATH...   places the 160x160 window at X,Y and prints
 *                             "ready" once it is on screen, then "drag-begin"
 *                             and "drag-end" as each drag starts and ends
 *                             (dropped, or given up: then at once, its icon
 *                             gone). */
#include <gtk/gtk.h>
#include <stdio.h>
#include <stdlib.h>

static gchar **uris;

static void on_drag_data_get(GtkWidget *widget, GdkDragContext *context, GtkSelectionData *data, guint info, guint time,
                             gpointer user_data) {
  (void)widget, (void)context, (void)info, (void)time, (void)user_data;
  gtk_selection_data_set_uris(data, uris);
}

static void print_line(const char *line) {
  printf("%s\n", line);
  fflush(stdout);
}

static void on_drag_begin(GtkWidget *widget, GdkDragContext *context, gpointer user_data) {
  (void)widget, (void)context, (void)user_data;
  print_line("drag-begin");
}

/* A drag given up ends at once, without the icon flying back to the window:
 * the next press on the window must reach the window, not the icon. */
static gboolean on_drag_failed(GtkWidget *widget, GdkDragContext *context, GtkDragResult result, gpointer user_data) {
  (void)widget, (void)context, (void)result, (void)user_data;
  return TRUE;
}

static void on_drag_end(GtkWidget *widget, GdkDragContext *context, gpointer user_data) {
  (void)context, (void)user_data;
  /* The X server has taken down the drag's icon before the line goes out. */
  gdk_display_sync(gtk_widget_get_display(widget));
  print_line("drag-end");
}

static gboolean on_mapped(GtkWidget *widget, GdkEvent *event, gpointer user_data) {
  (void)widget, (void)event, (void)user_data;
  print_line("ready");
  return FALSE;
}

int main(int argc, char **argv) {
  gtk_init(&argc, &argv);
  if (argc < 4) {
    fprintf(stderr, "usage: %s X Y PATH...\n", argv[0]);
    return 2;
  }
  uris = g_new0(gchar *, argc - 2);
  for (int i = 3; i < argc; ++i) {
    GError *error = NULL;
    uris[i - 3] = g_filename_to_uri(argv[i], NULL, &error);
    if (!uris[i - 3]) {
      fprintf(stderr, "%s: %s\n", argv[i], error->message);
      return 2;
    }
  }

  GtkWidget *window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "zel-drag-source");
  gtk_window_set_default_size(GTK_WINDOW(window), 160, 160);
  gtk_window_move(GTK_WINDOW(window), atoi(argv[1]), atoi(argv[2]));
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);

  GtkWidget *box = gtk_event_box_new();
  gtk_container_add(GTK_CONTAINER(box), gtk_label_new("drag me"));
  gtk_container_add(GTK_CONTAINER(window), box);
  static const GtkTargetEntry targets[] = {{"text/uri-list", 0, 0}};
  gtk_drag_source_set(box, GDK_BUTTON1_MASK, targets, 1, GDK_ACTION_COPY);
  g_signal_connect(box, "drag-data-get", G_CALLBACK(on_drag_data_get), NULL);
  g_signal_connect(box, "drag-begin", G_CALLBACK(on_drag_begin), NULL);
  g_signal_connect(box, "drag-failed", G_CALLBACK(on_drag_failed), NULL);
  g_signal_connect(box, "drag-end", G_CALLBACK(on_drag_end), NULL);
  g_signal_connect(window, "map-event", G_CALLBACK(on_mapped), NULL);

  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
