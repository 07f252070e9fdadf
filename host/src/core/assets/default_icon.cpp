#include "core/assets/default_icon.h"

#include <string_view>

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

// The application icon's 16-pixel form (the dark favicon's smallest image and
// the installed 16x16 icon): a white "Z" on a dark rounded square. ' ' is
// transparent, '#' the square, '.' the letter.
constexpr std::string_view kArt[16] = {
    " ############## ",  //
    "################",  //
    "################",  //
    "################",  //
    "####.........###",  //
    "####........####",  //
    "########...#####",  //
    "#######...######",  //
    "######...#######",  //
    "#####...########",  //
    "####...#########",  //
    "###.........####",  //
    "####........####",  //
    "################",  //
    "################",  //
    " ############## ",  //
};

// Palette indexes: 0 the square, 1 the letter, 2 (black) the transparent
// pixels, which the AND mask cuts out.
constexpr uint8_t pixel(int x, int y) { return kArt[y][x] == '.' ? 1 : kArt[y][x] == ' ' ? 2 : 0; }
constexpr bool transparent(int x, int y) { return kArt[y][x] == ' '; }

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
  put16(a, 10, 1);  // planes
  put16(a, 12, 8);  // bits per pixel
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
  constexpr uint8_t kPalette[3][3] = {{0x27, 0x18, 0x11}, {0xFF, 0xFF, 0xFF}, {0x00, 0x00, 0x00}};
  for (size_t i = 0; i < 3; ++i) {
    a[p + i * 4] = kPalette[i][0];
    a[p + i * 4 + 1] = kPalette[i][1];
    a[p + i * 4 + 2] = kPalette[i][2];
  }
  p += size_t{256} * 4;
  // Pixels, bottom row first.
  for (int row = 0; row < 16; ++row) {
    for (int x = 0; x < 16; ++x) a[p + static_cast<size_t>(row) * 16 + x] = pixel(x, 15 - row);
  }
  p += size_t{16} * 16;
  // AND mask, bottom row first, one bit per pixel (most significant first),
  // each row padded to four bytes: a set bit is a transparent pixel.
  for (int row = 0; row < 16; ++row) {
    for (int x = 0; x < 16; ++x) {
      if (transparent(x, 15 - row))
        a[p + static_cast<size_t>(row) * 4 + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    }
  }
  return a;
}

constexpr std::array<uint8_t, kDefaultIconSize> kIcon = makeIcon();

}  // namespace

const std::array<uint8_t, kDefaultIconSize>& defaultIcon() { return kIcon; }

}  // namespace zel
