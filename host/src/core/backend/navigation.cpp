#include "core/backend/navigation.h"

#include <string>

#include "core/manifest.h"
#include "core/services/services.h"

namespace zel {

namespace {

bool isUiAddress(std::string_view url, std::string_view origin) {
  if (url.substr(0, origin.size()) != origin) return false;
  return url.size() == origin.size() || url[origin.size()] == '/';
}

}  // namespace

NavigationVerdict decideNavigation(std::string_view url, bool newWindow, std::string_view uiOrigin) {
  if (!newWindow && (isUiAddress(url, uiOrigin) || url == "about:blank" || url == "about:srcdoc")) {
    return NavigationVerdict::Allow;
  }
  return isWebUrl(url) ? NavigationVerdict::OpenInBrowser : NavigationVerdict::Refuse;
}

}  // namespace zel
