#include "default_icon.h"

namespace zel {
namespace {

constexpr void put16(std::array<uint8_t, kDefaultIconSize>& a, size_t at, uint32_t v) {
  a[at] = v & 0xFF;
  a[at + 1] = (v >> 8) & 0xFF;
}
constexpr void put32(std::array<uint8_t, kDefaultIconSize>& a, size_t at, uint32_t v) {
  put16(a, at, v & 0xFFFF);
  put16(a, at + 2, v >> 16);
}

// A white "Z" on a dark blue square with a lighter border.
constexpr uint8_t pixel(int x, int y) {
  if (x == 0 || y == 0 || x == 15 || y == 15) return 2;
  if ((y == 3 || y == 12) && x >= 3 && x <= 12) return 1;
  if (y > 3 && y < 12 && (x == 15 - y || x == 16 - y)) return 1;
  return 0;
}

constexpr std::array<uint8_t, kDefaultIconSize> makeIcon() {
  std::array<uint8_t, kDefaultIconSize> a{};
  constexpr size_t kImageOffset = 6 + 16;
  constexpr size_t kImageSize = kDefaultIconSize - kImageOffset;
  // ICONDIR
  put16(a, 0, 0);
  put16(a, 2, 1);  // icon
  put16(a, 4, 1);  // one image
  // ICONDIRENTRY
  a[6] = 16;  // width
  a[7] = 16;  // height
  a[8] = 0;   // 256 colours
  a[9] = 0;
  put16(a, 10, 1);   // planes
  put16(a, 12, 8);   // bits per pixel
  put32(a, 14, kImageSize);
  put32(a, 18, kImageOffset);
  // BITMAPINFOHEADER (height counts the XOR and AND bitmaps)
  size_t p = kImageOffset;
  put32(a, p, 40);
  put32(a, p + 4, 16);
  put32(a, p + 8, 32);
  put16(a, p + 12, 1);
  put16(a, p + 14, 8);
  put32(a, p + 16, 0);  // uncompressed
  put32(a, p + 20, 16 * 16 + 16 * 4);
  put32(a, p + 32, 256);  // colours used
  p += 40;
  // Palette, B G R 0.
  constexpr uint8_t kPalette[3][3] = {{0x6B, 0x3A, 0x1A}, {0xFF, 0xFF, 0xFF}, {0xD9, 0x9A, 0x4A}};
  for (int i = 0; i < 3; ++i) {
    a[p + i * 4] = kPalette[i][0];
    a[p + i * 4 + 1] = kPalette[i][1];
    a[p + i * 4 + 2] = kPalette[i][2];
  }
  p += 256 * 4;
  // Pixels, bottom row first.
  for (int row = 0; row < 16; ++row) {
    for (int x = 0; x < 16; ++x) a[p + row * 16 + x] = pixel(x, 15 - row);
  }
  // The AND mask stays zero: every pixel opaque.
  return a;
}

constexpr std::array<uint8_t, kDefaultIconSize> kIcon = makeIcon();

}  // namespace

const std::array<uint8_t, kDefaultIconSize>& defaultIcon() { return kIcon; }

}  // namespace zel
