// Any request URL: the path and key derivation must not crash, and the key
// must be normalised (leading "/", no empty or "." segment, no trailing "/").
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/assets/asset_build.h"
#include "core/protocols/content_type.h"
#include "core/protocols/ui_scheme.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view url(reinterpret_cast<const char*>(data), size);
  const std::string path = zel::uiRequestPath(url);
  const std::string key = zel::assetKeyFromPath(path);
  if (key.empty() || key[0] != '/') std::abort();
  if (key.size() > 1 && key.back() == '/') std::abort();
  if (key.find("//") != std::string::npos || key.find("/./") != std::string::npos) std::abort();
  if (key.size() >= 2 && key.compare(key.size() - 2, 2, "/.") == 0) std::abort();
  (void)zel::contentTypeFor(path, url);

  static const std::string index = zel::compressFrame("<!doctype html><html><head></head></html>", 1);
  static const std::string script = zel::compressFrame(zel::wrapScript("x"), 1);
  static const zel::AssetEntry entries[] = {{"/a.js", script}, {"/index.html", index}};
  static zel::InvocationKeys keys;
  const auto response = zel::serveUiRequest(zel::AssetTable(entries), keys, url);
  if (!response) std::abort();  // the start page is always there to fall back on
  if (response->invocationKey && !keys.isValid(*response->invocationKey)) std::abort();
  return 0;
}
