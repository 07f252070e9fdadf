#pragma once
// The answer to one page request: a JSON value for the page's result
// callback, or an error whose text goes to its error callback.
#include <functional>

#include <nlohmann/json.hpp>

#include "core/result.h"

namespace zel {

using Outcome = Result<nlohmann::json>;

// Called exactly once, on the main thread.
using Complete = std::function<void(Outcome)>;

}  // namespace zel
