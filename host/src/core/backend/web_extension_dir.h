#pragma once
// Where the web-process extension (the fast byte path) is installed, relative
// to the executable, so a moved or packaged installation still finds it.
#include <string>
#include <string_view>
#include <vector>

namespace zel {

// The extension's file name inside its folder.
inline constexpr std::string_view kWebExtensionFile = "libzel-read-bytes.so";

// The folders to look in, in order, for an executable whose real path (links
// resolved) is `exeRealPath`: "web-extensions" beside it (the build tree and a
// portable copy), then "../lib/zel-pacs-offline/web-extensions" (an installed
// package: /usr/bin and /usr/lib). Empty when the path has no folder.
std::vector<std::string> webExtensionDirCandidates(std::string_view exeRealPath);

}  // namespace zel
