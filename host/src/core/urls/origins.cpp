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

bool equalsNoCase(std::string_view s, std::string_view lower) {
  return s.size() == lower.size() && startsWithNoCase(s, lower);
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

bool isWebUrl(std::string_view url) {
  const size_t colon = url.find(':');
  if (colon == std::string_view::npos) return false;
  const std::string_view scheme = url.substr(0, colon);
  if (!equalsNoCase(scheme, "http") && !equalsNoCase(scheme, "https")) return false;
  std::string_view rest = url.substr(colon + 1);
  if (rest.substr(0, 2) != "//") return false;
  rest.remove_prefix(2);
  // A host must follow; the authority ends at the first "/", "?" or "#".
  const size_t end = rest.find_first_of("/?#");
  const std::string_view authority = rest.substr(0, end);
  const size_t at = authority.rfind('@');
  const std::string_view hostPort = at == std::string_view::npos ? authority : authority.substr(at + 1);
  if (hostPort.empty() || hostPort.front() == ':') return false;
  for (char c : url) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) return false;  // control characters never belong in a URL
  }
  return true;
}

}  // namespace zel
