#include "core/backend/software_renderer.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace zel {

bool isSoftwareRenderer(std::string_view glRenderer) {
  std::string name(glRenderer);
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  constexpr std::array<std::string_view, 5> kSoftware = {"llvmpipe", "softpipe", "software rasterizer", "swiftshader",
                                                         "microsoft basic render driver"};
  return std::any_of(kSoftware.begin(), kSoftware.end(),
                     [&](std::string_view marker) { return name.find(marker) != std::string::npos; });
}

}  // namespace zel
