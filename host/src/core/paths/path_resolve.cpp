#include "core/paths/path_resolve.h"

#include <string_view>

namespace zel {

std::string resolvePath(const std::string& cwd, const std::vector<std::string>& paths) {
  std::vector<std::string_view> parts;
  auto take = [&parts](std::string_view p) {
    if (!p.empty() && p.front() == '/') parts.clear();
    while (!p.empty()) {
      const size_t slash = p.find('/');
      const std::string_view c = p.substr(0, slash);
      if (c == "..") {
        if (!parts.empty()) parts.pop_back();
      } else if (!c.empty() && c != ".") {
        parts.push_back(c);
      }
      if (slash == std::string_view::npos) break;
      p.remove_prefix(slash + 1);
    }
  };
  take(cwd);
  for (const auto& p : paths) take(p);

  if (parts.empty()) return "/";
  std::string out;
  for (const auto& c : parts) {
    out.push_back('/');
    out.append(c);
  }
  return out;
}

}  // namespace zel
