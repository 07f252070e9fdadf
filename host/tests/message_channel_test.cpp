#include "core/channel/message_channel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_shell.h"

namespace {

using nlohmann::json;

class Channel : public ::testing::Test {
 protected:
  Channel() : channel_(registry_, keys_, [this](const std::string& s) { scripts_.push_back(s); }) {
    registry_.add("Os", "type", [this](const json&, zel::Complete done) {
      ++calls_;
      done(zel::Outcome::success("Linux"));
    });
    registry_.add("Test", "echo", [](const json& args, zel::Complete done) { done(zel::Outcome::success(args)); });
    registry_.add("Test", "twice", [](const json&, zel::Complete done) {
      done(zel::Outcome::success(1));
      done(zel::Outcome::success(2));
    });
    registry_.add("Test", "never", [](const json&, zel::Complete) {});
    registry_.add("Test", "later", [this](const json&, zel::Complete done) { held_ = std::move(done); });
    registry_.add("Test", "throws", [](const json&, zel::Complete) { throw std::runtime_error("boom"); });
    key_ = keys_.issue();
  }

  std::string request(const std::string& module, const std::string& cmd, const json& key, json args = json::object()) {
    json j = {{"module", module}, {"cmd", cmd}, {"args", args}, {"callback", "_cb_1"}, {"error", "_err_1"}};
    if (!key.is_null()) j["key"] = key;
    return j.dump();
  }

  zel::ServiceRegistry registry_;
  zel::InvocationKeys keys_;
  std::vector<std::string> scripts_;
  zel::MessageChannel channel_;
  uint32_t key_ = 0;
  int calls_ = 0;
  zel::Complete held_;
};

TEST_F(Channel, AcceptedRequestIsAnsweredOnce) {
  channel_.handle(request("Os", "type", key_));
  EXPECT_EQ(calls_, 1);
  EXPECT_EQ(scripts_, std::vector<std::string>{"window[\"_cb_1\"](\"Linux\")"});
}

TEST_F(Channel, RefusedRequestsRunNothingAndGetNoReply) {
  uint32_t madeUp = key_ + 1;
  while (keys_.isValid(madeUp)) ++madeUp;
  const std::vector<std::string> refused = {
      request("Os", "type", madeUp),
      request("Os", "type", json()),                // no key
      request("Os", "type", std::to_string(key_)),  // key as text
      request("Os", "type", -1),
      request("Os", "type", uint64_t(key_) + (uint64_t(1) << 32)),  // beyond 32 bits
      request("Os", "type", 1.5),
      "not json",
      "[]",
      R"({"module":"Os","cmd":"type","key":)" + std::to_string(key_) + "}",  // no callbacks
      R"({"module":"Os","cmd":"type","args":[],"key":)" + std::to_string(key_) + R"(,"callback":"a","error":"b"})",
  };
  for (const std::string& text : refused) channel_.handle(text);
  EXPECT_EQ(calls_, 0);
  EXPECT_TRUE(scripts_.empty());
}

TEST_F(Channel, KeysFromTheInitScriptsAndServedFilesAreAllAccepted) {
  const uint32_t second = keys_.issue();
  channel_.handle(request("Os", "type", key_));
  channel_.handle(request("Os", "type", second));
  EXPECT_EQ(calls_, 2);
  EXPECT_EQ(scripts_.size(), 2u);
}

TEST_F(Channel, PageLoadedNeedsNoKeyAndGetsNoReply) {
  channel_.handle(R"({"module":"__page","cmd":"loaded","args":{"url":"zel://localhost/"}})");
  EXPECT_TRUE(scripts_.empty());
  EXPECT_EQ(zel::parseMessage(R"({"module":"__page","cmd":"loaded"})").kind, zel::MessageKind::PageLoaded);
}

TEST_F(Channel, UnknownCommandGetsAnError) {
  channel_.handle(request("Clipboard", "readText", key_));
  EXPECT_EQ(scripts_, std::vector<std::string>{"window[\"_err_1\"](\"unknown command: Clipboard.readText\")"});
}

TEST_F(Channel, ExactlyOnceWhateverTheHandlerDoes) {
  channel_.handle(request("Test", "twice", key_));
  ASSERT_EQ(scripts_.size(), 1u);
  EXPECT_EQ(scripts_[0], "window[\"_cb_1\"](1)");
  scripts_.clear();
  channel_.handle(request("Test", "never", key_));  // dropped its completion: the page still hears back
  ASSERT_EQ(scripts_.size(), 1u);
  EXPECT_EQ(scripts_[0].rfind("window[\"_err_1\"](", 0), 0u);
  scripts_.clear();
  channel_.handle(request("Test", "throws", key_));
  EXPECT_EQ(scripts_, std::vector<std::string>{"window[\"_err_1\"](\"boom\")"});
  scripts_.clear();
  channel_.handle(request("Test", "later", key_));
  EXPECT_TRUE(scripts_.empty());
  held_(zel::Outcome::success(true));
  EXPECT_EQ(scripts_, std::vector<std::string>{"window[\"_cb_1\"](true)"});
}

TEST_F(Channel, RepliesAreSafeToEvaluate) {
  json args = {{"text", "line\u2028sep\u2029end </script> \"q\" \\"}};
  json j = {{"module", "Test"}, {"cmd", "echo"}, {"args", args}, {"key", key_}, {"callback", "\"]);alert(1);//"},
            {"error", "e"}};
  channel_.handle(j.dump());
  ASSERT_EQ(scripts_.size(), 1u);
  const std::string& s = scripts_[0];
  EXPECT_EQ(s.find("\xE2\x80\xA8"), std::string::npos);
  EXPECT_EQ(s.find("\xE2\x80\xA9"), std::string::npos);
  EXPECT_NE(s.find("\\u2028"), std::string::npos);
  // the callback name stays inside one string literal
  EXPECT_EQ(s.rfind("window[\"\\\"]);alert(1);//\"](", 0), 0u) << s;
  // invalid UTF-8 in a value cannot break the reply
  EXPECT_EQ(zel::scriptJson(json("a\xFF"
                                 "b")),
            "\"a\\ufffdb\"");
}

TEST_F(Channel, EventsAndDialogModules) {
  zel::FakeShell shell;
  shell.runInline = true;
  zel::registerChannelModules(registry_, shell, [this](const std::string& s) { scripts_.push_back(s); });
  channel_.handle(request("Event", "emit", key_, {{"event", "file-drop"}, {"payload", {"/a b", "/c"}}}));
  EXPECT_EQ(scripts_, (std::vector<std::string>{"window.__ZEL_EVENTS__.emit(\"file-drop\", [\"/a b\",\"/c\"])",
                                                "window[\"_cb_1\"](null)"}));
  scripts_.clear();
  channel_.handle(request("Event", "emit", key_, {{"payload", 1}}));
  ASSERT_EQ(scripts_.size(), 1u);
  EXPECT_EQ(scripts_[0].rfind("window[\"_err_1\"]", 0), 0u);
  scripts_.clear();
  shell.confirmAnswer = true;
  channel_.handle(request("Dialog", "ask", key_, {{"message", "Seguro?"}}));
  shell.confirmAnswer = false;
  channel_.handle(request("Dialog", "ask", key_, {{"message", "Otra vez?"}}));
  channel_.handle(request("Dialog", "message", key_, {{"message", "Hola"}}));
  EXPECT_EQ(shell.shown, (std::vector<std::string>{"Seguro?", "Otra vez?", "Hola"}));
  EXPECT_EQ(scripts_, (std::vector<std::string>{"window[\"_cb_1\"](true)", "window[\"_cb_1\"](false)",
                                                "window[\"_cb_1\"](null)"}));
}

}  // namespace
