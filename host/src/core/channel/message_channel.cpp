#include "core/channel/message_channel.h"

#include <cstdio>
#include <memory>

namespace zel {

using nlohmann::json;

ParsedMessage parseMessage(std::string_view text) {
  ParsedMessage out;
  const json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!doc.is_object()) return out;
  const auto module = doc.find("module");
  const auto cmd = doc.find("cmd");
  if (module == doc.end() || !module->is_string() || cmd == doc.end() || !cmd->is_string()) return out;
  PageRequest& r = out.request;
  r.module = module->get<std::string>();
  r.cmd = cmd->get<std::string>();
  if (auto args = doc.find("args"); args != doc.end() && !args->is_null()) {
    if (!args->is_object()) return out;
    r.args = *args;
  }
  if (r.module == "__page" && r.cmd == "loaded") {
    out.kind = MessageKind::PageLoaded;
    return out;
  }
  if (auto key = doc.find("key"); key != doc.end() && key->is_number_unsigned() && key->get<uint64_t>() <= UINT32_MAX) {
    r.key = static_cast<uint32_t>(key->get<uint64_t>());
  }
  const auto callback = doc.find("callback");
  const auto error = doc.find("error");
  if (callback == doc.end() || !callback->is_string() || error == doc.end() || !error->is_string()) return out;
  r.callback = callback->get<std::string>();
  r.error = error->get<std::string>();
  if (r.callback.empty() || r.error.empty()) return out;
  out.kind = MessageKind::Request;
  return out;
}

std::string scriptJson(const json& value) {
  return value.dump(-1, ' ', /*ensure_ascii=*/true, json::error_handler_t::replace);
}

std::string callbackScript(const std::string& name, const json& value) {
  // The name travels as a JSON string literal, so no page-chosen text can
  // break out of the expression.
  return "window[" + scriptJson(name) + "](" + scriptJson(value) + ")";
}

std::string eventScript(const std::string& event, const json& payload) {
  return "window.__ZEL_EVENTS__.emit(" + scriptJson(event) + ", " + scriptJson(payload) + ")";
}

namespace {

// Sends the one reply of a request. If the handler lets go of its completion
// without calling it, the page still gets an error instead of a promise that
// never settles. A second call is ignored.
class Reply {
 public:
  Reply(EvaluateScript evaluate, std::string callback, std::string error, std::string what)
      : evaluate_(std::move(evaluate)),
        callback_(std::move(callback)),
        error_(std::move(error)),
        what_(std::move(what)) {}
  Reply(const Reply&) = delete;
  Reply& operator=(const Reply&) = delete;
  ~Reply() {
    if (!done_) send(Outcome::failure("no answer to " + what_));
  }

  void send(const Outcome& outcome) {
    if (done_) {
      std::fprintf(stderr, "zel: second answer to %s ignored\n", what_.c_str());
      return;
    }
    done_ = true;
    if (outcome.ok()) {
      evaluate_(callbackScript(callback_, outcome.value()));
    } else {
      evaluate_(callbackScript(error_, json(outcome.error().text)));
    }
  }

 private:
  EvaluateScript evaluate_;
  std::string callback_, error_, what_;
  bool done_ = false;
};

}  // namespace

MessageChannel::MessageChannel(const ServiceRegistry& registry, const InvocationKeys& keys, EvaluateScript evaluate)
    : registry_(registry), keys_(keys), evaluate_(std::move(evaluate)) {}

void MessageChannel::handle(std::string_view text) const {
  ParsedMessage message = parseMessage(text);
  if (message.kind != MessageKind::Request) return;  // the page-loaded notice needs no action
  PageRequest& r = message.request;
  if (!r.key || !keys_.isValid(*r.key)) {
    std::fprintf(stderr, "zel: request %s.%s refused: unknown invocation key\n", r.module.c_str(), r.cmd.c_str());
    return;
  }
  auto reply = std::make_shared<Reply>(evaluate_, r.callback, r.error, r.module + "." + r.cmd);
  Complete complete = [reply](const Outcome& outcome) { reply->send(outcome); };
  try {
    registry_.dispatch(r.module, r.cmd, r.args, complete);
  } catch (const std::exception& e) {
    complete(Outcome::failure(e.what()));
  }
}

void registerChannelModules(ServiceRegistry& registry, Shell& shell, const EvaluateScript& evaluate) {
  registry.add("Event", "emit", [evaluate](const json& args, const Complete& done) {
    const auto event = args.find("event");
    if (event == args.end() || !event->is_string()) {
      done(Outcome::failure("Event.emit needs an event name"));
      return;
    }
    const json payload = args.contains("payload") ? args["payload"] : json(nullptr);
    evaluate(eventScript(event->get<std::string>(), payload));
    done(Outcome::success(nullptr));
  });
  auto messageText = [](const json& args) -> std::string {
    const auto m = args.find("message");
    if (m == args.end()) return {};
    return m->is_string() ? m->get<std::string>() : m->dump();
  };
  registry.add("Dialog", "message", [&shell, messageText](const json& args, const Complete& done) {
    shell.messageDialog(messageText(args));
    done(Outcome::success(nullptr));
  });
  registry.add("Dialog", "ask", [&shell, messageText](const json& args, const Complete& done) {
    done(Outcome::success(shell.confirmDialog(messageText(args))));
  });
}

}  // namespace zel
