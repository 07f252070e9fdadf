#include "core/assets/init_scripts.h"

namespace zel {

std::vector<std::string> prepareInitScripts(std::span<const InitScript> scripts, InvocationKeys& keys) {
  std::vector<std::string> out;
  for (const InitScript& script : scripts) {
    std::string source(script.source);
    if (source.find(kKeyPlaceholder) != std::string::npos)
      source = replaceKeyPlaceholder(std::move(source), keys.issue());
    out.push_back(std::move(source));
  }
  return out;
}

}  // namespace zel
