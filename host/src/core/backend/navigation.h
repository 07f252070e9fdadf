#pragma once
// Where the web view may go. The main frame stays on the UI scheme: a page
// from elsewhere could otherwise read local files through the asset scheme.
#include <string_view>

#include "core/manifest.h"

namespace zel {

enum class NavigationVerdict {
  Allow,          // load it in the web view
  OpenInBrowser,  // hand it to the desktop's browser, load nothing
  Refuse,         // load nothing
};

// Where the engine's request to go somewhere comes from.
enum class NavigationSource {
  MainFrame,  // the page itself
  Subframe,   // a frame inside it
  NewWindow,  // a link or script asking for another window
};

// The decision for a navigation (or, with `newWindow`, a request for a new
// window) to `url`. Web addresses go to the desktop's browser, except those
// of the host's own schemes in their https form ("https://asset.localhost/...",
// refused); only the interface's origin (the UI scheme's own, or on Windows
// its https form "https://zel.localhost") and the two blank documents load in
// the view.
NavigationVerdict decideNavigation(std::string_view url, bool newWindow, std::string_view uiOrigin = kUiOrigin);

}  // namespace zel
