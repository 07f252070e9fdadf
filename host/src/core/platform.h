#pragma once
// Constants of the platform the host is built for. Only the preprocessor's
// target macro is consulted: no platform header is included, so every rule
// that takes a PathStyle can be tested for both platforms on either.
#include <string_view>

namespace zel {

enum class PathStyle { Posix, Windows };

#ifdef _WIN32
inline constexpr PathStyle kHostPathStyle = PathStyle::Windows;
inline constexpr std::string_view kOsType = "Windows_NT";
#else
inline constexpr PathStyle kHostPathStyle = PathStyle::Posix;
inline constexpr std::string_view kOsType = "Linux";
#endif

// "/" on both; "\" as well on Windows.
constexpr bool isPathSeparator(char c, PathStyle style) {
  return c == '/' || (style == PathStyle::Windows && c == '\\');
}

// The separator the platform writes: "\" on Windows, "/" elsewhere.
constexpr char preferredSeparator(PathStyle style) { return style == PathStyle::Windows ? '\\' : '/'; }

}  // namespace zel
