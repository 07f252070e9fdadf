#pragma once
// Origin rules for the addresses the web view asks about: which origin an
// address is on, and the https form under which a request filter serves a
// custom scheme. Pure functions, the same on every platform.
#include <optional>
#include <string>
#include <string_view>

namespace zel {

// Whether `url` is on `origin` (given in lower case): the origin, its scheme
// and host in any letter case, followed by "/", "?", "#" or nothing. A port,
// user information or a longer host name ("zel.localhost.example") is
// another origin.
bool isOnOrigin(std::string_view url, std::string_view origin);

// The https origin under which a web view that reaches custom schemes
// through a request filter serves `scheme`: "https://<scheme>.localhost".
std::string filteredOrigin(std::string_view scheme);

// The scheme's own form of an intercepted request URL: the origin
// "https://<scheme>.localhost" becomes "<scheme>://localhost", the rest is
// kept as it is. nullopt when the URL is not on that origin.
std::optional<std::string> filteredUrlToSchemeUrl(std::string_view url, std::string_view scheme);

// True for an absolute http or https URL that may be handed to the desktop's
// default handler.
bool isWebUrl(std::string_view url);

}  // namespace zel
