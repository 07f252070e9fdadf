#include "core/urls/origins.h"

namespace zel {
namespace {

// Scheme and host compare without regard to letter case (RFC 3986, 6.2.2.1).
bool startsWithNoCase(std::string_view s, std::string_view lowerPrefix) {
  if (s.size() < lowerPrefix.size()) return false;
  for (size_t i = 0; i < lowerPrefix.size(); ++i) {
    char a = s[i];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
    if (a != lowerPrefix[i]) return false;
  }
  return true;
}

}  // namespace

bool isOnOrigin(std::string_view url, std::string_view origin) {
  if (!startsWithNoCase(url, origin)) return false;
  const std::string_view rest = url.substr(origin.size());
  return rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#';
}

std::string filteredOrigin(std::string_view scheme) { return "https://" + std::string(scheme) + ".localhost"; }

std::optional<std::string> filteredUrlToSchemeUrl(std::string_view url, std::string_view scheme) {
  const std::string origin = filteredOrigin(scheme);
  if (!isOnOrigin(url, origin)) return std::nullopt;
  return std::string(scheme) + "://localhost" + std::string(url.substr(origin.size()));
}

}  // namespace zel
