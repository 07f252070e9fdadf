// Desktop services of the Windows back end: known folders, the folder
// dialog, opening web addresses, and the dialogs behind alert and confirm.
#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>

#include "core/urls/origins.h"
#include "desktop_win.h"
#include "wide.h"
#include "win_shell.h"

namespace zel {
namespace win {

std::optional<std::string> knownFolder(SpecialDir which) {
  const KNOWNFOLDERID* id = nullptr;
  switch (which) {
    case SpecialDir::Downloads:
      id = &FOLDERID_Downloads;
      break;
    case SpecialDir::Documents:
      id = &FOLDERID_Documents;
      break;
    case SpecialDir::Desktop:
      id = &FOLDERID_Desktop;
      break;
    case SpecialDir::Home:
      id = &FOLDERID_Profile;
      break;
  }
  if (!id) return std::nullopt;
  // Where the shell says the folder is (redirections included), without
  // creating or checking it.
  PWSTR path = nullptr;
  const HRESULT hr = ::SHGetKnownFolderPath(*id, KF_FLAG_DONT_VERIFY, nullptr, &path);
  std::optional<std::string> out;
  if (SUCCEEDED(hr) && path && *path) out = narrowLossy(path);
  if (path) ::CoTaskMemFree(path);
  return out;
}

Result<void> openWebUrl(const std::string& url) {
  // Only web addresses reach the shell: "open" on anything else could start a program.
  if (!isWebUrl(url)) return Error{"not an http or https URL"};
  const auto result =
      reinterpret_cast<INT_PTR>(::ShellExecuteW(nullptr, L"open", widen(url).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  if (result > 32) return {};
  return Error{systemErrorText(::GetLastError())};
}

namespace {

// Shows a folder or file dialog and reads its choice: nothing when it could
// not be shown, an empty choice when the user cancels, else the chosen path
// as `toText` makes it text (empty when it cannot be).
template <typename ToText>
std::optional<std::optional<std::string>> showFileDialog(IFileDialog* dialog, HWND owner, ToText toText) {
  const HRESULT shown = dialog->Show(owner);
  if (shown == HRESULT_FROM_WIN32(ERROR_CANCELLED)) return std::optional<std::string>();
  if (FAILED(shown)) return std::nullopt;
  ComPtr<IShellItem> item;
  if (FAILED(dialog->GetResult(item.put())) || !item) return std::nullopt;
  PWSTR path = nullptr;
  if (FAILED(item->GetDisplayName(SIGDN_FILESYSPATH, &path)) || !path) return std::nullopt;
  std::optional<std::string> chosen = toText(path);
  ::CoTaskMemFree(path);
  return std::optional<std::optional<std::string>>(std::move(chosen));
}

}  // namespace

std::optional<std::optional<std::string>> showFolderDialog(HWND owner) {
  ComPtr<IFileOpenDialog> dialog;
  if (FAILED(::CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileOpenDialog,
                                reinterpret_cast<void**>(dialog.put())))) {
    return std::nullopt;
  }
  FILEOPENDIALOGOPTIONS options = 0;
  dialog->GetOptions(&options);
  dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST);
  return showFileDialog(dialog.get(), owner,
                        [](const wchar_t* path) -> std::optional<std::string> { return narrowLossy(path); });
}

std::optional<std::optional<std::string>> showSaveDialog(HWND owner, const SaveDialogOptions& options) {
  ComPtr<IFileSaveDialog> dialog;
  if (FAILED(::CoCreateInstance(CLSID_FileSaveDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileSaveDialog,
                                reinterpret_cast<void**>(dialog.put())))) {
    return std::nullopt;
  }
  const std::wstring typeName = widen(options.typeName);
  const std::wstring pattern = widen("*." + options.extension);
  const COMDLG_FILTERSPEC types[] = {{typeName.c_str(), pattern.c_str()}};
  dialog->SetFileTypes(1, types);
  dialog->SetDefaultExtension(widen(options.extension).c_str());
  dialog->SetFileName(widen(options.suggestedName).c_str());
  FILEOPENDIALOGOPTIONS flags = 0;
  dialog->GetOptions(&flags);
  dialog->SetOptions(flags | FOS_OVERWRITEPROMPT | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST);
  // A name to write must travel back exactly: one that is not valid Unicode cannot.
  return showFileDialog(dialog.get(), owner, [](const wchar_t* path) { return narrow(path); });
}

}  // namespace win

std::optional<std::string> WinShell::specialDir(SpecialDir which) { return win::knownFolder(which); }

void WinShell::pickFolder(std::function<void(std::optional<std::string>)> done) {
  // The dialog is modal and runs its own message loop; a dialog that cannot
  // be shown counts as cancelled.
  auto chosen = win::showFolderDialog(window_);
  done(chosen ? *chosen : std::nullopt);
}

void WinShell::pickSaveFile(const SaveDialogOptions& options, std::function<void(std::optional<std::string>)> done) {
  // Modal, with its own message loop, like the folder dialog; one that
  // cannot be shown counts as cancelled.
  auto chosen = win::showSaveDialog(window_, options);
  done(chosen ? *chosen : std::nullopt);
}

Result<void> WinShell::openUrl(const std::string& url) { return win::openWebUrl(url); }

void WinShell::messageDialog(const std::string& text) {
  wchar_t title[256] = L"";
  if (window_) ::GetWindowTextW(window_, title, 256);
  ::MessageBoxW(window_, win::widen(text).c_str(), title, MB_OK | MB_ICONINFORMATION);
}

bool WinShell::confirmDialog(const std::string& text) {
  wchar_t title[256] = L"";
  if (window_) ::GetWindowTextW(window_, title, 256);
  return ::MessageBoxW(window_, win::widen(text).c_str(), title, MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}

}  // namespace zel
