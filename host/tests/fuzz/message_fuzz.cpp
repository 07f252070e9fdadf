// Any posted message: parsing must not crash, and dispatch must answer a
// request with a valid key exactly once and never answer anything else;
// reading it as a drop notice must not crash either.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/backend/page_rules.h"
#include "core/channel/message_channel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static zel::InvocationKeys keys;
  // Keys are random: the word KEY in the input stands for an issued one, so
  // the fuzzer reaches the accepted path too.
  static const std::string valid = std::to_string(keys.issue());
  std::string text(reinterpret_cast<const char*>(data), size);
  for (size_t at = text.find("KEY"); at != std::string::npos; at = text.find("KEY", at + valid.size())) {
    text.replace(at, 3, valid);
  }
  static zel::ServiceRegistry registry = [] {
    zel::ServiceRegistry r;
    r.add("Os", "type", [](const nlohmann::json&, zel::Complete done) { done(zel::Outcome::success("Linux")); });
    return r;
  }();
  int replies = 0;
  std::string last;
  {
    zel::MessageChannel channel(registry, keys, [&](const std::string& script) {
      ++replies;
      last = script;
    });
    channel.handle(text);
  }
  const zel::ParsedMessage parsed = zel::parseMessage(text);
  const bool accepted =
      parsed.kind == zel::MessageKind::Request && parsed.request.key && keys.isValid(*parsed.request.key);
  if (replies != (accepted ? 1 : 0)) std::abort();
  if (replies && (last.find('\n') != std::string::npos || last.find("\xE2\x80\xA8") != std::string::npos)) std::abort();
  // The drop script's notices are read from the same messages: a notice is
  // never a request, and never carries anything but its kind.
  if (zel::dropNotice(text) && accepted) std::abort();
  return 0;
}
