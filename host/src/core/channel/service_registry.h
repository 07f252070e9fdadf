#pragma once
// Page requests are routed by module ("Fs", "Path", ...) and command
// ("readDir", ...). Every dispatched request completes exactly once; a
// module/command pair nobody registered completes with an error.
#include <map>
#include <string>
#include <utility>

#include "core/shell/outcome.h"

namespace zel {

using Handler = std::function<void(const nlohmann::json& args, Complete complete)>;

class ServiceRegistry {
 public:
  void add(const std::string& module, const std::string& cmd, Handler handler) {
    handlers_[{module, cmd}] = std::move(handler);
  }

  void dispatch(const std::string& module, const std::string& cmd, const nlohmann::json& args,
                Complete complete) const {
    auto it = handlers_.find({module, cmd});
    if (it == handlers_.end()) {
      complete(Outcome::failure("unknown command: " + module + "." + cmd));
      return;
    }
    it->second(args, std::move(complete));
  }

 private:
  std::map<std::pair<std::string, std::string>, Handler> handlers_;
};

}  // namespace zel
