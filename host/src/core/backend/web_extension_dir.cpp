#include "core/backend/web_extension_dir.h"

namespace zel {

namespace {

// The folder part of an absolute path ("/" for a file at the root).
std::string_view parentOf(std::string_view path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string_view::npos) return {};
  return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

std::string join(std::string_view dir, std::string_view rest) {
  std::string out(dir);
  if (out.empty() || out.back() != '/') out += '/';
  out += rest;
  return out;
}

}  // namespace

std::vector<std::string> webExtensionDirCandidates(std::string_view exeRealPath) {
  if (exeRealPath.empty() || exeRealPath.front() != '/') return {};
  const std::string_view bin = parentOf(exeRealPath);
  return {join(bin, "web-extensions"), join(parentOf(bin), "lib/zel-pacs-offline/web-extensions")};
}

}  // namespace zel
