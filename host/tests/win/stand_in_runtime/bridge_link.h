#pragma once
// The stand-in runtime's line to its bridge: one loopback TCP connection
// (address in ZEL_STANDIN_BRIDGE, "127.0.0.1:<port>") carrying one JSON
// object per line each way. Replies and events are handed to the thread that
// created the first environment, through its message loop, which is where
// the real runtime raises its events and completes its calls (WebView2
// "Threading model": events and callbacks arrive on the UI thread that
// created the web view, as window messages).
#include <windows.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace standin {

using json = nlohmann::json;

class BridgeLink {
 public:
  static BridgeLink& instance();

  // Connects once, from the UI thread; false when no bridge is configured or
  // it cannot be reached.
  bool connect();

  // Sends one message (any thread).
  void send(const json& message);
  // Sends a call and runs done on the UI thread with the bridge's reply.
  void call(json message, std::function<void(const json&)> done);
  // Every event from the bridge, on the UI thread.
  void onEvent(std::function<void(const json&)> handler) { eventHandler_ = std::move(handler); }
  // Runs fn on the UI thread after the current call returns.
  void post(std::function<void()> fn);

  // Reports a failure of the stand-in itself (an unmodelled call, a broken
  // rule): written to standard error and told to the bridge, which fails the
  // test run.
  void fault(const std::string& kind, const std::string& detail);

 private:
  BridgeLink() = default;
  static LRESULT CALLBACK windowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  void readLoop();
  void drain();
  void dispatch(const json& message);

  HWND window_ = nullptr;
  UINT_PTR socket_ = ~static_cast<UINT_PTR>(0);
  std::function<void(const json&)> eventHandler_;
};

// Text helpers: UTF-8 ↔ UTF-16, and a CoTaskMemAlloc'd copy for out-parameters.
std::wstring widen(const std::string& text);
std::string narrow(const wchar_t* text);
LPWSTR coString(const std::string& text);
std::string base64(const std::string& bytes);

}  // namespace standin
