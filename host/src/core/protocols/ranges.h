#pragma once
// Parsing of the "range" request header of the local file protocol and the
// rule that decides how many bytes a range answer carries.
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/result.h"

namespace zel {

// One selected range: the first byte and the number of bytes.
struct ByteRange {
  uint64_t start = 0;
  uint64_t length = 0;
};

// Why a "range" value selects nothing that can be served.
enum class RangeError {
  Invalid,        // a piece is malformed
  Unsatisfiable,  // some piece selected nothing and none selected a range
};

// Parses a "range" header value against a file of `size` bytes: the selected
// ranges, in order (none means "no range: the whole file"), or why none.
Result<std::vector<ByteRange>, RangeError> parseRangeHeader(std::string_view value, uint64_t size);

// Upper bound of a range answer once the request asks for more than a third
// of the file.
inline constexpr uint64_t kLargeRangeChunk = uint64_t{400} * 1024;

// The part of the file actually sent for the first requested range: the range
// itself when it is at most a third of the file, otherwise kLargeRangeChunk
// bytes from its start (fewer at the end of the file).
ByteRange rangeToServe(const ByteRange& requested, uint64_t size);

}  // namespace zel
