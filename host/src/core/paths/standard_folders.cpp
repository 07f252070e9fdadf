#include "core/paths/standard_folders.h"

namespace zel {

std::optional<std::string> standardFolderOrDefault(SpecialDir which, const char* configured, const char* home) {
  if (configured && *configured) return std::string(configured);
  if (which == SpecialDir::Home || !home || !*home) return std::nullopt;
  std::string base(home);
  if (base.back() != '/') base.push_back('/');
  switch (which) {
    case SpecialDir::Downloads:
      return base + "Downloads";
    case SpecialDir::Documents:
      return base + "Documents";
    case SpecialDir::Desktop:
      return base + "Desktop";
    case SpecialDir::Home:
      break;
  }
  return std::nullopt;
}

}  // namespace zel
