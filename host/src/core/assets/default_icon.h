#pragma once
// The default window icon: an ICO file with one 16 × 16 image at 8 bits per
// pixel with a 256-colour palette (1406 bytes).
#include <array>
#include <cstddef>
#include <cstdint>

namespace zel {

using std::size_t;

inline constexpr size_t kDefaultIconSize = 6 + 16 + 40 + 256 * 4 + 16 * 16 + 16 * 4;
static_assert(kDefaultIconSize == 1406);

const std::array<uint8_t, kDefaultIconSize>& defaultIcon();

}  // namespace zel
