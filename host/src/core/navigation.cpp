#include "navigation.h"

#include <string>

#include "manifest.h"
#include "services.h"

namespace zel {

namespace {

bool isUiAddress(std::string_view url) {
  const std::string_view origin = kUiOrigin;
  if (url.substr(0, origin.size()) != origin) return false;
  return url.size() == origin.size() || url[origin.size()] == '/';
}

}  // namespace

NavigationVerdict decideNavigation(std::string_view url, bool newWindow) {
  if (!newWindow && (isUiAddress(url) || url == "about:blank" || url == "about:srcdoc")) {
    return NavigationVerdict::Allow;
  }
  return isWebUrl(url) ? NavigationVerdict::OpenInBrowser : NavigationVerdict::Refuse;
}

}  // namespace zel
