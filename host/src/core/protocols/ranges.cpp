#include "core/protocols/ranges.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace zel {
namespace {

std::string_view trimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Decimal digits only; values beyond 64 bits saturate (they are larger than
// any file anyway). std::nullopt when a character is not a digit.
std::optional<uint64_t> parseDigits(std::string_view s) {
  uint64_t v = 0;
  constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    const uint64_t d = static_cast<uint64_t>(c - '0');
    v = v > (kMax - d) / 10 ? kMax : v * 10 + d;
  }
  return v;
}

enum class Piece { Range, Nothing, Invalid };

Piece parsePiece(std::string_view piece, uint64_t size, ByteRange& out) {
  const size_t dash = piece.find('-');
  if (dash == std::string_view::npos) return Piece::Invalid;
  const std::string_view first = trimBlanks(piece.substr(0, dash));
  const std::string_view last = trimBlanks(piece.substr(dash + 1));

  std::optional<uint64_t> f, e;
  if (!first.empty() && !(f = parseDigits(first))) return Piece::Invalid;
  if (!last.empty() && !(e = parseDigits(last))) return Piece::Invalid;

  if (f) {
    if (*f >= size) return Piece::Nothing;
    uint64_t end = size - 1;
    if (e) {
      if (*e < *f) return Piece::Invalid;
      end = std::min(*e, size - 1);
    }
    out = {*f, end - *f + 1};
    return Piece::Range;
  }
  if (!e) return Piece::Invalid;  // "-" alone
  // Suffix length. An empty file has no last bytes to give.
  const uint64_t n = std::min(*e, size);
  if (n == 0) return Piece::Nothing;
  out = {size - n, n};
  return Piece::Range;
}

}  // namespace

Result<std::vector<ByteRange>, RangeError> parseRangeHeader(std::string_view value, uint64_t size) {
  std::vector<ByteRange> ranges;
  if (value.empty()) return ranges;
  constexpr std::string_view kUnit = "bytes=";
  if (value.substr(0, kUnit.size()) != kUnit) return RangeError::Invalid;
  std::string_view rest = value.substr(kUnit.size());
  bool selectedNothing = false;
  while (true) {
    const size_t comma = rest.find(',');
    const std::string_view piece = trimBlanks(rest.substr(0, comma));
    if (!piece.empty()) {
      ByteRange r;
      switch (parsePiece(piece, size, r)) {
        case Piece::Invalid:
          return RangeError::Invalid;
        case Piece::Nothing:
          selectedNothing = true;
          break;
        case Piece::Range:
          ranges.push_back(r);
          break;
      }
    }
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  if (selectedNothing && ranges.empty()) return RangeError::Unsatisfiable;
  return ranges;
}

ByteRange rangeToServe(const ByteRange& requested, uint64_t size) {
  if (requested.length <= size / 3) return requested;
  return {requested.start, std::min(kLargeRangeChunk, size - requested.start)};
}

}  // namespace zel
