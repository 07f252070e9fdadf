#pragma once
// The UI scheme: serves the embedded asset table at zel://localhost/...
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/assets/asset_table.h"
#include "core/channel/invocation_keys.h"
#include "core/platform.h"
#include "core/shell/shell.h"

namespace zel {

// The requested path of a UI-scheme URL: cut at the first "?" or "#", every
// occurrence of the origin removed, one trailing "/" removed, percent-decoded
// (invalid UTF-8 → U+FFFD); empty becomes "index.html", otherwise the first
// character (the leading slash) is dropped.
std::string uiRequestPath(std::string_view url);

// The asset key named by a path: a leading "/", repeated separators
// collapsed, "." segments dropped, ".." kept literally, no trailing "/"
// (except for "/" itself). Separators are "/", and on Windows "\" too.
std::string assetKeyFromPath(std::string_view path, PathStyle style = kHostPathStyle);

// Whether a requested path gets an invocation key: a script (".js", ".cjs",
// ".mjs") or a page (".html").
bool isScriptOrPage(std::string_view path);

struct UiResponse {
  std::string servedKey;  // the asset key whose bytes were served
  std::string contentType;
  std::string body;
  std::optional<uint32_t> invocationKey;  // issued for scripts and pages
};

// Answers one request; nullopt when not even "/index.html" can be served.
std::optional<UiResponse> serveUiRequest(const AssetTable& table, InvocationKeys& keys, std::string_view url);

// Status 200 with a Content-Type header and nothing else.
SchemeResponse toSchemeResponse(UiResponse response);

// Registers the "zel" scheme on the shell.
void registerUiScheme(Shell& shell, const AssetTable& table, InvocationKeys& keys);

}  // namespace zel
