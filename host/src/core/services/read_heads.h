#pragma once
// Fs.readHeads: the first bytes of many files in one request, so that a
// study's headers do not cost one round trip to the host per file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/platform.h"
#include "core/result.h"

namespace zel {

// The most files one request may name, and the most bytes it may ask of each:
// one answer stays within a few megabytes of script.
inline constexpr size_t kMaxHeadFiles = 256;
inline constexpr uint64_t kMaxHeadBytes = uint64_t{64} * 1024;

// A checked request: the paths in the page's order and the bytes asked of each.
struct HeadsRequest {
  std::vector<std::string> paths;
  uint64_t length = 0;
};

// Checks the page's arguments {paths: string[], length: whole number}; a
// request over the caps fails whole, before any file is touched.
Result<HeadsRequest> parseHeadsRequest(const nlohmann::json& args);

// One file's answer: {"size": n, "bytes": base64 of its first min(length, n)
// bytes} or {"error": text}. The path must be absolute for `style` and free of
// NUL; the file must be a regular one. Blocking: run it off the main thread.
nlohmann::json readHead(const std::string& path, uint64_t length, PathStyle style = kHostPathStyle);

// Every file's answer, in the order of the request; one file failing never
// fails the others.
nlohmann::json readHeads(const HeadsRequest& request, PathStyle style = kHostPathStyle);

// Standard base64 (RFC 4648, section 4) with padding.
std::string base64(const std::string& bytes);

}  // namespace zel
