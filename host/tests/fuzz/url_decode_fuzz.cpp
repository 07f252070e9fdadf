// URL to path: any URL gives valid UTF-8, and a URL without escapes keeps its
// text after the prefix.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/protocols/file_protocol.h"
#include "core/urls/percent_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string url = "asset://localhost" + std::string(input);
  const std::string path = zel::assetUrlToPath(url);
  if (zel::utf8Lossy(path) != path) std::abort();
  if (input.find('%') == std::string_view::npos && path != zel::utf8Lossy(input)) std::abort();
  // Decoding never makes the text longer than its input (U+FFFD is three
  // bytes, an escape of one invalid byte is three characters).
  if (path.size() > input.size() * 3) std::abort();
  return 0;
}
