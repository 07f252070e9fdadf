#pragma once
// The Windows desktop services on their own, so that tests can run them
// under Wine without a web view.
#include <windows.h>

#include <optional>
#include <string>

#include "com.h"
#include "core/shell/shell.h"

namespace zel::win {

// The user's known folder (FOLDERID_Downloads, _Documents, _Desktop,
// _Profile); nullopt when the shell cannot name it.
std::optional<std::string> knownFolder(SpecialDir which);

// Hands an http(s) URL to the shell's "open"; fails with the system's message,
// or for anything that is not a web address (nothing is started then).
Result<void> openWebUrl(const std::string& url);

// The common item dialog in pick-folders mode: the chosen folder, an empty
// optional when cancelled, nullopt when the dialog could not be shown.
std::optional<std::optional<std::string>> showFolderDialog(HWND owner);

// The common item dialog in save mode (it asks before replacing a file): the
// chosen path, an empty optional when cancelled, nullopt when the dialog
// could not be shown.
std::optional<std::optional<std::string>> showSaveDialog(HWND owner, const SaveDialogOptions& options);

}  // namespace zel::win
