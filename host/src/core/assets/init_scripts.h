#pragma once
// The initialization scripts installed into every web view (host/src/init/*.js,
// embedded at build time, in file-name order).
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/channel/invocation_keys.h"

namespace zel {

struct InitScript {
  std::string_view name;
  std::string_view source;
};

std::span<const InitScript> initScripts();  // generated

// The sources ready to install: each script that carries the key placeholder
// gets a key issued now.
std::vector<std::string> prepareInitScripts(std::span<const InitScript> scripts, InvocationKeys& keys);

}  // namespace zel
