#include "core/protocols/ui_scheme.h"

#include "core/manifest.h"
#include "core/protocols/content_type.h"
#include "core/urls/percent_decode.h"

namespace zel {
namespace {

bool endsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

}  // namespace

std::string uiRequestPath(std::string_view url) {
  std::string_view cut = url.substr(0, url.find_first_of("?#"));
  std::string path;
  path.reserve(cut.size());
  for (size_t i = 0; i < cut.size();) {
    if (cut.substr(i, kUiOrigin.size()) == kUiOrigin) {
      i += kUiOrigin.size();
    } else {
      path.push_back(cut[i++]);
    }
  }
  if (!path.empty() && path.back() == '/') path.pop_back();
  path = percentDecodeUtf8(path);
  if (path.empty()) return "index.html";
  return path.substr(1);
}

std::string assetKeyFromPath(std::string_view path, PathStyle style) {
  std::string key;
  size_t i = 0;
  while (i <= path.size()) {
    size_t j = i;
    while (j < path.size() && !isPathSeparator(path[j], style)) ++j;
    const std::string_view segment = path.substr(i, j - i);
    if (!segment.empty() && segment != ".") {
      key.push_back('/');
      key.append(segment);
    }
    i = j + 1;
  }
  return key.empty() ? "/" : key;
}

bool isScriptOrPage(std::string_view path) {
  return endsWith(path, ".js") || endsWith(path, ".cjs") || endsWith(path, ".mjs") || endsWith(path, ".html");
}

std::optional<UiResponse> serveUiRequest(const AssetTable& table, InvocationKeys& keys, std::string_view url) {
  const std::string path = uiRequestPath(url);
  const bool keyed = isScriptOrPage(path);

  UiResponse response;
  std::optional<std::string> bytes;
  for (const std::string& key :
       {assetKeyFromPath(path), assetKeyFromPath(path + "/index.html"), std::string("/index.html")}) {
    bytes = table.get(key);
    if (bytes) {
      response.servedKey = key;
      break;
    }
  }
  if (!bytes) return std::nullopt;

  if (keyed) {
    const uint32_t key = keys.issue();
    response.invocationKey = key;
    response.body = replaceKeyPlaceholder(utf8Lossy(*bytes), key);
  } else {
    response.body = std::move(*bytes);
  }
  response.contentType = contentTypeFor(path, response.body);
  return response;
}

SchemeResponse toSchemeResponse(UiResponse response) {
  SchemeResponse out;
  out.status = 200;
  out.headers.emplace_back("Content-Type", std::move(response.contentType));
  out.body = std::move(response.body);
  return out;
}

void registerUiScheme(Shell& shell, const AssetTable& table, InvocationKeys& keys) {
  shell.registerScheme(std::string(kUiScheme), [&table, &keys](const SchemeRequest& request, const SchemeReply& reply) {
    auto response = serveUiRequest(table, keys, request.url);
    if (!response) {
      reply(std::nullopt);
      return;
    }
    reply(toSchemeResponse(std::move(*response)));
  });
}

}  // namespace zel
