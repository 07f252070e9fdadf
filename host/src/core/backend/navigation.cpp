#include "core/backend/navigation.h"

#include <string>

#include "core/manifest.h"
#include "core/urls/origins.h"

namespace zel {

namespace {

// An address of the host's own schemes in the https form a web view reaches
// them by on Windows ("https://asset.localhost/C:/..."): it looks like a web
// address but names the host itself, so it is no business of the desktop's
// browser; only the interface's origin loads, in the main frame.
bool isOwnSchemeAddress(std::string_view url) {
  for (const std::string_view scheme : {kUiScheme, std::string_view("asset")}) {
    if (isOnOrigin(url, filteredOrigin(scheme))) return true;
  }
  return false;
}

}  // namespace

NavigationVerdict decideNavigation(std::string_view url, bool newWindow, std::string_view uiOrigin) {
  if (!newWindow && (isOnOrigin(url, uiOrigin) || url == "about:blank" || url == "about:srcdoc")) {
    return NavigationVerdict::Allow;
  }
  return isWebUrl(url) && !isOwnSchemeAddress(url) ? NavigationVerdict::OpenInBrowser : NavigationVerdict::Refuse;
}

}  // namespace zel
