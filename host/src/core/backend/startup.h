#pragma once
// Values start-up derives from the manifest.
#include <string>
#include <string_view>

#include "core/platform.h"

namespace zel {

// The origin the interface's pages live at: the UI scheme's own
// ("zel://localhost"), or on Windows, where the web view reaches custom
// schemes through a request filter on https, "https://zel.localhost".
std::string uiPageOrigin(PathStyle platform = kHostPathStyle);

// The address a window loads: an absolute URL as it is; a path inside the
// asset table under the page origin, "index.html" meaning its root.
std::string startUrlFor(std::string_view windowUrl, PathStyle platform = kHostPathStyle);

// <xdgValue>/<identifier> when xdgValue is an absolute path, otherwise
// <home>/<fallback>/<identifier>; "" when neither is known (the web view then
// keeps its default location).
std::string userFolder(const char* xdgValue, const char* home, std::string_view fallback, std::string_view identifier);

}  // namespace zel
