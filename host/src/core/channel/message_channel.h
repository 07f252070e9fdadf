#pragma once
// Page → host requests: parsing, the invocation-key check, dispatch, and the
// one reply each executed request gets.
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/channel/invocation_keys.h"
#include "core/channel/service_registry.h"
#include "core/shell/shell.h"

namespace zel {

// A request as posted by the page.
struct PageRequest {
  std::string module;
  std::string cmd;
  nlohmann::json args = nlohmann::json::object();
  std::optional<uint32_t> key;
  std::string callback;
  std::string error;
};

enum class MessageKind {
  Request,     // a well-formed request
  PageLoaded,  // the page-loaded notice (needs no key)
  Malformed,   // not JSON, or fields of the wrong type
};

struct ParsedMessage {
  MessageKind kind = MessageKind::Malformed;
  PageRequest request;
};

ParsedMessage parseMessage(std::string_view text);

// JSON text that is also safe inside a script: non-ASCII (U+2028/U+2029
// included) is escaped, invalid UTF-8 replaced.
std::string scriptJson(const nlohmann::json& value);

// The script that calls window[name](value).
std::string callbackScript(const std::string& name, const nlohmann::json& value);

// The script that hands an event to the page's event registry.
std::string eventScript(const std::string& event, const nlohmann::json& payload);

using EvaluateScript = std::function<void(const std::string& script)>;

class MessageChannel {
 public:
  MessageChannel(const ServiceRegistry& registry, const InvocationKeys& keys, EvaluateScript evaluate);

  // Handles one posted message: a request with a valid key is dispatched and
  // answered exactly once; a request with an unknown or missing key, and any
  // malformed message, is dropped without a reply.
  void handle(std::string_view text) const;

 private:
  const ServiceRegistry& registry_;
  const InvocationKeys& keys_;
  EvaluateScript evaluate_;
};

// The modules the channel itself serves: Event.emit (to the page's own
// registry) and Dialog.message / Dialog.ask (host dialogs).
void registerChannelModules(ServiceRegistry& registry, Shell& shell, const EvaluateScript& evaluate);

}  // namespace zel
