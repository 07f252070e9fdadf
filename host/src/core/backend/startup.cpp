#include "core/backend/startup.h"

#include "core/manifest.h"
#include "core/urls/origins.h"

namespace zel {

std::string uiPageOrigin(PathStyle platform) {
  return platform == PathStyle::Windows ? filteredOrigin(kUiScheme) : std::string(kUiOrigin);
}

std::string startUrlFor(std::string_view windowUrl, PathStyle platform) {
  if (windowUrl.find("://") != std::string_view::npos) return std::string(windowUrl);
  const std::string origin = uiPageOrigin(platform);
  if (windowUrl == "index.html" || windowUrl.empty()) return origin + "/";
  if (windowUrl.front() == '/') windowUrl.remove_prefix(1);
  return origin + "/" + std::string(windowUrl);
}

std::string userFolder(const char* xdgValue, const char* home, std::string_view fallback, std::string_view identifier) {
  std::string base;
  if (xdgValue && xdgValue[0] == '/') {
    base = xdgValue;
  } else if (home && home[0] == '/') {
    base = std::string(home) + "/" + std::string(fallback);
  } else {
    return {};
  }
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  return base + "/" + std::string(identifier);
}

}  // namespace zel
