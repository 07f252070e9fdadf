#pragma once
// The transformations of the asset-table build step (host/build/asset_pack).
#include <optional>
#include <string>
#include <string_view>

namespace zel {

// A page gets the content-security policy as the last element of its head;
// nullopt when the page has no "</head>".
std::optional<std::string> addPolicyToPage(std::string_view html);

// A script is wrapped in a function that declares the invocation-key constant
// with the key placeholder as its value.
std::string wrapScript(std::string_view text);

// What is stored for a file under its asset key, before compression.
std::optional<std::string> storedBytes(std::string_view key, std::string bytes);

// One zstd frame: no dictionary, no content-size field, no checksum.
std::string compressFrame(std::string_view bytes, int level = 19);

}  // namespace zel
