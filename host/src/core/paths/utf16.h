#pragma once
// UTF-8 ↔ UTF-16, the encodings of the page and of the Windows API.
#include <optional>
#include <string>
#include <string_view>

namespace zel {

// Invalid UTF-8 becomes U+FFFD (as utf8Lossy does), then UTF-16.
std::u16string utf8ToUtf16(std::string_view text);

// nullopt when the text holds a lone surrogate: such a name is not valid
// Unicode and cannot be named in the page's JSON.
std::optional<std::string> utf16ToUtf8(std::u16string_view text);

// As above, with each lone surrogate replaced by U+FFFD.
std::string utf16ToUtf8Lossy(std::u16string_view text);

}  // namespace zel
