#pragma once
// Percent-decoding of URL paths and lossy UTF-8 clean-up.
#include <string>
#include <string_view>

namespace zel {

// Replaces every byte sequence that is not valid UTF-8 by U+FFFD (one
// replacement per maximal invalid subpart, as the Unicode standard recommends).
std::string utf8Lossy(std::string_view bytes);

// Decodes "%XX" escapes (either case of hex digit) to bytes; a "%" that is not
// followed by two hex digits stays as it is. The decoded bytes are then made
// valid UTF-8 with utf8Lossy.
std::string percentDecodeUtf8(std::string_view text);

}  // namespace zel
