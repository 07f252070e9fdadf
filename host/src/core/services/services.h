#pragma once
// The native services the page calls over the message channel: Path, Fs, Os,
// Dialog and Shell, plus the file-drop events.
#include <string>
#include <string_view>
#include <vector>

#include "core/channel/service_registry.h"
#include "core/shell/shell.h"

namespace zel {

// Registers Path.{downloadDir,documentDir,desktopDir,homeDir,resolve},
// Fs.{readDir,readTextFile,readHeads}, Os.type, Dialog.open, Dialog.savePng
// (save_file.h) and Shell.open. Listing and
// reading run through shell.runInBackground; every request completes once.
void registerHostServices(ServiceRegistry& registry, Shell& shell);

// Delivers the window's file-drop notifications to the page as the events
// "file-drop-hover", "file-drop" and "file-drop-cancelled".
void forwardFileDrops(Shell& shell);

// The script that hands one drop notification to the page's event registry.
std::string fileDropScript(DropKind kind, const std::vector<std::string>& paths);

// A script that writes `text` to the page's console as a warning, once per
// folder for the life of the page (a load lists its folder more than once).
std::string listingNoticeScript(const std::string& folder, const std::string& text);

}  // namespace zel
