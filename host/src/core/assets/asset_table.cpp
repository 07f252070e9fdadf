#include "core/assets/asset_table.h"

#include <zstd.h>

#include <algorithm>
#include <memory>

namespace zel {

std::optional<std::string> decompressFrame(std::string_view frame) {
  std::unique_ptr<ZSTD_DCtx, decltype(&ZSTD_freeDCtx)> ctx(ZSTD_createDCtx(), &ZSTD_freeDCtx);
  if (!ctx) return std::nullopt;
  std::string out;
  std::string chunk(ZSTD_DStreamOutSize(), '\0');
  ZSTD_inBuffer in{frame.data(), frame.size(), 0};
  for (;;) {
    ZSTD_outBuffer o{chunk.data(), chunk.size(), 0};
    const size_t r = ZSTD_decompressStream(ctx.get(), &o, &in);
    if (ZSTD_isError(r)) return std::nullopt;
    out.append(chunk.data(), o.pos);
    if (r == 0) {
      if (in.pos != in.size) return std::nullopt;  // a second frame or junk after the first
      return out;
    }
    if (in.pos == in.size && o.pos < o.size) return std::nullopt;  // truncated frame
  }
}

std::optional<std::string> AssetTable::get(std::string_view key) const {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), key,
                             [](const AssetEntry& e, std::string_view k) { return e.key < k; });
  if (it == entries_.end() || it->key != key) return std::nullopt;
  return decompressFrame(it->frame);
}

}  // namespace zel
