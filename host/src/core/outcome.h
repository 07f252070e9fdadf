#pragma once
// The result of one page request: a JSON value for the page's result callback,
// or one error text for its error callback.
#include <functional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

namespace zel {

struct Outcome {
  bool ok = false;
  nlohmann::json value;  // meaningful when ok
  std::string error;     // meaningful when !ok

  static Outcome success(nlohmann::json v) { return Outcome{true, std::move(v), {}}; }
  static Outcome failure(std::string e) { return Outcome{false, nullptr, std::move(e)}; }
};

// Called exactly once, on the main thread.
using Complete = std::function<void(Outcome)>;

}  // namespace zel
