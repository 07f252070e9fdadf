// Range header parsing: any value against any file size gives ranges inside
// the file, and the served part of the first one stays inside it too.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "core/protocols/ranges.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8) return 0;
  uint64_t fileSize = 0;
  std::memcpy(&fileSize, data, 8);
  // Mostly small sizes so that the interesting boundaries are reached.
  if (data[0] & 1) fileSize %= 4096;
  const std::string_view value(reinterpret_cast<const char*>(data + 8), size - 8);

  const auto p = zel::parseRangeHeader(value, fileSize);
  if (!p) return 0;
  for (const auto& r : *p) {
    if (r.length == 0 || r.start >= fileSize || r.length > fileSize - r.start) std::abort();
  }
  if (!p->empty()) {
    const zel::ByteRange s = zel::rangeToServe(p->front(), fileSize);
    if (s.start != p->front().start || s.length == 0 || s.length > fileSize - s.start) std::abort();
    if (s.length > zel::kLargeRangeChunk && s.length != p->front().length) std::abort();
  }
  return 0;
}
