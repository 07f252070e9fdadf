// Desktop services of the GTK back end: standard folders, the folder picker,
// opening web addresses, and the dialogs behind the page's alert and confirm.
#include <memory>

#include "core/paths/standard_folders.h"
#include "core/urls/percent_decode.h"
#include "gtk_shell.h"

namespace zel {

std::optional<std::string> GtkShell::specialDir(SpecialDir which) {
  const char* dir = nullptr;
  switch (which) {
    case SpecialDir::Downloads:
      dir = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
      break;
    case SpecialDir::Documents:
      dir = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS);
      break;
    case SpecialDir::Desktop:
      dir = g_get_user_special_dir(G_USER_DIRECTORY_DESKTOP);
      break;
    case SpecialDir::Home:
      dir = g_get_home_dir();
      break;
  }
  // GLib names no Downloads or Documents folder for an account without a
  // user-dirs configuration; the search for studies must still look there.
  return standardFolderOrDefault(which, dir, g_get_home_dir());
}

namespace {

using PathChosen = std::function<void(std::optional<std::string>)>;
// How a chosen file name becomes the page's text (JSON, so UTF-8), or that it cannot.
using PathToText = std::optional<std::string> (*)(const char* path);

// Shows `chooser` as the window's modal dialog and hands `done` the chosen
// path as text, or nothing when the user cancels or the name cannot be text.
void runChooser(GtkFileChooserNative* chooser, PathToText toText, PathChosen done) {
  struct Pending {
    PathToText toText;
    PathChosen done;
  };
  auto* pending = new Pending{toText, std::move(done)};
  g_signal_connect(chooser, "response", G_CALLBACK(+[](GtkNativeDialog* dialog, gint response, gpointer data) {
                     std::unique_ptr<Pending> owned(static_cast<Pending*>(data));
                     std::optional<std::string> chosen;
                     if (response == GTK_RESPONSE_ACCEPT) {
                       if (char* path = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog))) {
                         chosen = owned->toText(path);
                         g_free(path);
                       }
                     }
                     g_object_unref(dialog);
                     owned->done(std::move(chosen));
                   }),
                   pending);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(chooser), TRUE);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser));
}

}  // namespace

void GtkShell::pickFolder(std::function<void(std::optional<std::string>)> done) {
  // GTK's own wording for this dialog's title, in the user's language when installed.
  GtkFileChooserNative* chooser = gtk_file_chooser_native_new(g_dgettext("gtk30", "Select a folder"), window_,
                                                              GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, nullptr, nullptr);
  gtk_file_chooser_set_local_only(GTK_FILE_CHOOSER(chooser), TRUE);
  gtk_file_chooser_set_select_multiple(GTK_FILE_CHOOSER(chooser), FALSE);
  gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(chooser), g_get_home_dir());
  // A folder's name that is not UTF-8 comes with those bytes replaced.
  runChooser(
      chooser, [](const char* path) -> std::optional<std::string> { return utf8Lossy(path); }, std::move(done));
}

void GtkShell::pickSaveFile(const SaveDialogOptions& options, std::function<void(std::optional<std::string>)> done) {
  // GTK's own wording for this dialog's title, in the user's language when installed.
  GtkFileChooserNative* chooser = gtk_file_chooser_native_new(g_dgettext("gtk30", "Save File"), window_,
                                                              GTK_FILE_CHOOSER_ACTION_SAVE, nullptr, nullptr);
  GtkFileChooser* fc = GTK_FILE_CHOOSER(chooser);
  gtk_file_chooser_set_local_only(fc, TRUE);
  gtk_file_chooser_set_do_overwrite_confirmation(fc, TRUE);
  const char* pictures = g_get_user_special_dir(G_USER_DIRECTORY_PICTURES);
  gtk_file_chooser_set_current_folder(
      fc, pictures && g_file_test(pictures, G_FILE_TEST_IS_DIR) ? pictures : g_get_home_dir());
  gtk_file_chooser_set_current_name(fc, options.suggestedName.c_str());
  GtkFileFilter* filter = gtk_file_filter_new();
  gtk_file_filter_set_name(filter, options.typeName.c_str());
  gtk_file_filter_add_pattern(filter, ("*." + options.extension).c_str());
  gtk_file_chooser_add_filter(fc, filter);  // the chooser takes the filter's floating reference
  // A name to write must travel back exactly: one that is not UTF-8 cannot.
  runChooser(
      chooser,
      [](const char* path) -> std::optional<std::string> {
        if (!g_utf8_validate(path, -1, nullptr)) return std::nullopt;
        return std::string(path);
      },
      std::move(done));
}

Result<void> GtkShell::openUrl(const std::string& url) {
  // A launch context of the display gives the browser start-up notification.
  GAppLaunchContext* context = nullptr;
  if (GdkDisplay* display = gdk_display_get_default()) {
    context = G_APP_LAUNCH_CONTEXT(gdk_display_get_app_launch_context(display));
  }
  GError* error = nullptr;
  const gboolean ok = g_app_info_launch_default_for_uri(url.c_str(), context, &error);
  if (context) g_object_unref(context);
  if (ok) return {};
  std::string message = error ? error->message : "no handler";
  g_clear_error(&error);
  return Error{std::move(message)};
}

namespace {

int runDialog(GtkWindow* parent, GtkMessageType type, GtkButtonsType buttons, const std::string& text) {
  GtkWidget* dialog = gtk_message_dialog_new(parent, GTK_DIALOG_MODAL, type, buttons, "%s", text.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), parent ? gtk_window_get_title(parent) : "");
  const int response = gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
  return response;
}

}  // namespace

void GtkShell::messageDialog(const std::string& text) { runDialog(window_, GTK_MESSAGE_INFO, GTK_BUTTONS_OK, text); }

bool GtkShell::confirmDialog(const std::string& text) {
  return runDialog(window_, GTK_MESSAGE_QUESTION, GTK_BUTTONS_OK_CANCEL, text) == GTK_RESPONSE_OK;
}

}  // namespace zel
