#include "core/assets/asset_build.h"

#include <zstd.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <stdexcept>

#include "core/channel/invocation_keys.h"
#include "core/manifest.h"

namespace zel {

std::optional<std::string> addPolicyToPage(std::string_view html) {
  std::string lower(html);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  const size_t at = lower.find("</head>");
  if (at == std::string::npos) return std::nullopt;
  const std::string meta =
      "<meta http-equiv=\"Content-Security-Policy\" content=\"" + std::string(kManifest.contentSecurityPolicy) + "\">";
  return std::string(html.substr(0, at)) + meta + std::string(html.substr(at));
}

std::string wrapScript(std::string_view text) {
  return "(function () {\nconst " + std::string(kKeyConstant) + " = " + std::string(kKeyPlaceholder) + ";\n" +
         std::string(text) + "\n})()";
}

std::optional<std::string> storedBytes(std::string_view key, std::string bytes) {
  auto endsWith = [&](std::string_view suffix) {
    return key.size() >= suffix.size() && key.substr(key.size() - suffix.size()) == suffix;
  };
  if (endsWith(".html")) return addPolicyToPage(bytes);
  if (endsWith(".js")) return wrapScript(bytes);
  return bytes;
}

std::string compressFrame(std::string_view bytes, int level) {
  std::unique_ptr<ZSTD_CCtx, decltype(&ZSTD_freeCCtx)> ctx(ZSTD_createCCtx(), &ZSTD_freeCCtx);
  if (!ctx) throw std::runtime_error("zstd: out of memory");
  ZSTD_CCtx_setParameter(ctx.get(), ZSTD_c_compressionLevel, level);
  ZSTD_CCtx_setParameter(ctx.get(), ZSTD_c_contentSizeFlag, 0);
  ZSTD_CCtx_setParameter(ctx.get(), ZSTD_c_checksumFlag, 0);
  ZSTD_CCtx_setParameter(ctx.get(), ZSTD_c_dictIDFlag, 0);
  std::string out(ZSTD_compressBound(bytes.size()), '\0');
  // Streaming with an unknown source size keeps the content size out of the
  // frame header.
  ZSTD_inBuffer in{bytes.data(), bytes.size(), 0};
  ZSTD_outBuffer o{out.data(), out.size(), 0};
  size_t left;
  do {
    left = ZSTD_compressStream2(ctx.get(), &o, &in, ZSTD_e_end);
    if (ZSTD_isError(left)) throw std::runtime_error(std::string("zstd: ") + ZSTD_getErrorName(left));
  } while (left != 0);
  out.resize(o.pos);
  return out;
}

}  // namespace zel
