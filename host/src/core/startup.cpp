#include "startup.h"

#include "manifest.h"

namespace zel {

std::string startUrlFor(std::string_view windowUrl) {
  if (windowUrl.find("://") != std::string_view::npos) return std::string(windowUrl);
  if (windowUrl == "index.html" || windowUrl.empty()) return std::string(kUiOrigin) + "/";
  if (windowUrl.front() == '/') windowUrl.remove_prefix(1);
  return std::string(kUiOrigin) + "/" + std::string(windowUrl);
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
