#pragma once
// Lexical path resolution: no disk access, links are not followed.
#include <string>
#include <vector>

namespace zel {

// Starts from `cwd` (an absolute path) and takes `paths` in order: an absolute
// one replaces what was gathered, a relative one is appended. "." components
// are dropped, ".." removes the last gathered component (nothing at the root),
// and no trailing "/" remains except on the root itself.
std::string resolvePath(const std::string& cwd, const std::vector<std::string>& paths);

}  // namespace zel
