#include "core/paths/windows_paths.h"

namespace zel {
namespace {

constexpr bool isSep(char c) { return c == '/' || c == '\\'; }

constexpr bool isDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool hasDrive(std::string_view p) { return p.size() >= 2 && isDriveLetter(p[0]) && p[1] == ':'; }

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// End of the next separator-delimited component starting at i.
size_t componentEnd(std::string_view p, size_t i) {
  while (i < p.size() && !isSep(p[i])) ++i;
  return i;
}

}  // namespace

size_t windowsRootLength(std::string_view p) {
  if (p.size() >= 2 && isSep(p[0]) && isSep(p[1])) {
    // "\\?\C:\..." and "\\.\C:\...": the device prefix and the drive.
    if (p.size() >= 4 && (p[2] == '?' || p[2] == '.') && isSep(p[3])) {
      const std::string_view rest = p.substr(4);
      if (hasDrive(rest)) return 4 + (rest.size() >= 3 && isSep(rest[2]) ? 3 : 2);
      // "\\?\UNC\server\share\" and other device names: treat as UNC below.
    }
    // "\\server\share\": two components after the leading pair.
    size_t i = componentEnd(p, 2);
    if (i >= p.size()) return p.size();
    i = componentEnd(p, i + 1);
    return i < p.size() ? i + 1 : p.size();
  }
  if (hasDrive(p)) return p.size() >= 3 && isSep(p[2]) ? 3 : 2;
  if (!p.empty() && isSep(p[0])) return 1;
  return 0;
}

bool isAbsolutePath(std::string_view path, PathStyle style) {
  if (style == PathStyle::Posix) return !path.empty() && path.front() == '/';
  const size_t root = windowsRootLength(path);
  if (root == 0 || root == 1) return false;
  if (hasDrive(path)) return root == 3;  // "C:" alone is drive-relative
  return true;                           // UNC and device paths
}

std::string resolveWindowsPath(const std::string& cwd, const std::vector<std::string>& paths) {
  std::string root;  // "C:\", "\\server\share\" or "" while nothing absolute was seen
  std::vector<std::string_view> parts;
  auto append = [&parts](std::string_view p) {
    size_t i = 0;
    while (i <= p.size()) {
      const size_t j = componentEnd(p, i);
      const std::string_view c = p.substr(i, j - i);
      if (c == "..") {
        if (!parts.empty()) parts.pop_back();
      } else if (!c.empty() && c != ".") {
        parts.push_back(c);
      }
      i = j + 1;
    }
  };
  auto normalisedRoot = [](std::string_view r) {
    std::string out(r);
    for (char& c : out) {
      if (c == '/') c = '\\';
    }
    if (hasDrive(out)) out[0] = upper(out[0]);
    if (!out.empty() && out.back() != '\\') out.push_back('\\');
    return out;
  };
  auto take = [&](std::string_view p) {
    const size_t rootLen = windowsRootLength(p);
    if (rootLen == 0) {
      append(p);
      return;
    }
    const std::string_view r = p.substr(0, rootLen);
    if (rootLen == 1) {
      // "\x": the root of the current drive.
      parts.clear();
    } else if (hasDrive(p) && rootLen == 2) {
      // "D:x": relative to the current folder when D: is the current drive,
      // otherwise to D:'s root (the other drive's own folder is not known).
      const bool sameDrive = !root.empty() && hasDrive(root) && upper(root[0]) == upper(p[0]);
      if (!sameDrive) {
        root = normalisedRoot(r);
        parts.clear();
      }
    } else {
      root = normalisedRoot(r);
      parts.clear();
    }
    append(p.substr(rootLen));
  };
  take(cwd);
  for (const auto& p : paths) take(p);

  std::string out = root;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out.push_back('\\');
    out.append(parts[i]);
  }
  return out;
}

std::string joinEntryPath(std::string_view dir, std::string_view name, PathStyle style) {
  std::string path(dir);
  if (path.empty() || !isPathSeparator(path.back(), style)) path.push_back(preferredSeparator(style));
  path.append(name);
  return path;
}

std::string withTrailingSeparator(std::string_view dir, PathStyle style) {
  const size_t keep = style == PathStyle::Windows ? windowsRootLength(dir) : (!dir.empty() && dir[0] == '/' ? 1 : 0);
  while (dir.size() > keep && isPathSeparator(dir.back(), style)) dir.remove_suffix(1);
  std::string out(dir);
  if (out.empty() || !isPathSeparator(out.back(), style)) out.push_back(preferredSeparator(style));
  return out;
}

std::string osErrorTextFrom(std::string_view message, long code) {
  while (!message.empty() && (message.back() == '\r' || message.back() == '\n' || message.back() == ' ')) {
    message.remove_suffix(1);
  }
  return std::string(message) + " (os error " + std::to_string(code) + ")";
}

}  // namespace zel
