#include "bridge_link.h"

#include <objbase.h>
#include <winsock2.h>
#include <ws2tcpip.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace standin {
namespace {

constexpr UINT kDrain = WM_APP + 0x5A;
constexpr wchar_t kClass[] = L"ZelStandInRuntimeMessages";

std::mutex sendMutex, queueMutex;
std::deque<std::function<void()>> queue;
std::map<long long, std::function<void(const json&)>> pending;  // UI thread only
long long nextCall = 1;

}  // namespace

BridgeLink& BridgeLink::instance() {
  static BridgeLink link;
  return link;
}

bool BridgeLink::connect() {
  if (window_) return true;
  const char* address = std::getenv("ZEL_STANDIN_BRIDGE");
  if (!address || !*address) return false;
  const std::string text(address);
  const auto colon = text.rfind(':');
  if (colon == std::string::npos) return false;

  WSADATA wsa;
  if (::WSAStartup(MAKEWORD(2, 2), &wsa) != 0) return false;
  const SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (s == INVALID_SOCKET) return false;
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = ::htons(static_cast<u_short>(std::atoi(text.c_str() + colon + 1)));
  ::inet_pton(AF_INET, text.substr(0, colon).c_str(), &to.sin_addr);
  if (::connect(s, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
    ::closesocket(s);
    return false;
  }
  const BOOL noDelay = TRUE;
  ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&noDelay), sizeof noDelay);
  socket_ = s;

  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = &BridgeLink::windowProc;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.lpszClassName = kClass;
  ::RegisterClassExW(&wc);
  window_ = ::CreateWindowExW(0, kClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
  if (!window_) return false;
  std::thread([this] { readLoop(); }).detach();
  return true;
}

void BridgeLink::send(const json& message) {
  const std::string line = message.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
  std::lock_guard<std::mutex> lock(sendMutex);
  for (size_t sent = 0; sent < line.size();) {
    const int n = ::send(static_cast<SOCKET>(socket_), line.data() + sent, static_cast<int>(line.size() - sent), 0);
    if (n <= 0) return;
    sent += static_cast<size_t>(n);
  }
}

void BridgeLink::call(json message, std::function<void(const json&)> done) {
  const long long id = nextCall++;
  pending[id] = std::move(done);
  message["id"] = id;
  send(message);
}

void BridgeLink::post(std::function<void()> fn) {
  {
    std::lock_guard<std::mutex> lock(queueMutex);
    queue.push_back(std::move(fn));
  }
  ::PostMessageW(window_, kDrain, 0, 0);
}

void BridgeLink::fault(const std::string& kind, const std::string& detail) {
  std::fprintf(stderr, "stand-in runtime: %s: %s\n", kind.c_str(), detail.c_str());
  std::fflush(stderr);
  send({{"op", "fault"}, {"kind", kind}, {"detail", detail}});
}

void BridgeLink::readLoop() {
  std::string buffer;
  char chunk[65536];
  for (;;) {
    const int n = ::recv(static_cast<SOCKET>(socket_), chunk, sizeof chunk, 0);
    if (n <= 0) break;
    buffer.append(chunk, static_cast<size_t>(n));
    for (size_t end; (end = buffer.find('\n')) != std::string::npos;) {
      json message = json::parse(buffer.substr(0, end), nullptr, false);
      buffer.erase(0, end + 1);
      if (message.is_discarded()) continue;
      {
        std::lock_guard<std::mutex> lock(queueMutex);
        queue.push_back([this, message = std::move(message)] { dispatch(message); });
      }
      ::PostMessageW(window_, kDrain, 0, 0);
    }
  }
  post([this] { dispatch({{"event", "bridgeGone"}}); });
}

void BridgeLink::drain() {
  for (;;) {
    std::function<void()> fn;
    {
      std::lock_guard<std::mutex> lock(queueMutex);
      if (queue.empty()) return;
      fn = std::move(queue.front());
      queue.pop_front();
    }
    fn();
  }
}

void BridgeLink::dispatch(const json& message) {
  if (message.contains("reply")) {
    const auto it = pending.find(message["reply"].get<long long>());
    if (it == pending.end()) return;
    auto done = std::move(it->second);
    pending.erase(it);
    done(message);
  } else if (eventHandler_) {
    eventHandler_(message);
  }
}

LRESULT CALLBACK BridgeLink::windowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == kDrain) {
    instance().drain();
    return 0;
  }
  return ::DefWindowProcW(hwnd, msg, wp, lp);
}

HRESULT unimplemented(const char* method) {
  BridgeLink::instance().fault("unimplemented", method);
  return E_NOTIMPL;
}

std::wstring widen(const std::string& text) {
  if (text.empty()) return {};
  const int n = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(n), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
  return out;
}

std::string narrow(const wchar_t* text) {
  if (!text || !*text) return {};
  const int n = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), n, nullptr, nullptr);
  out.resize(static_cast<size_t>(n - 1));
  return out;
}

LPWSTR coString(const std::string& text) {
  const std::wstring wide = widen(text);
  auto* out = static_cast<LPWSTR>(::CoTaskMemAlloc((wide.size() + 1) * sizeof(wchar_t)));
  if (!out) return nullptr;
  std::copy(wide.begin(), wide.end(), out);
  out[wide.size()] = L'\0';
  return out;
}

std::string base64(const std::string& bytes) {
  static const char table[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                       static_cast<unsigned char>(bytes[i + 2]);
    out += table[v >> 18];
    out += table[(v >> 12) & 63];
    out += table[(v >> 6) & 63];
    out += table[v & 63];
  }
  if (i < bytes.size()) {
    unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    out += table[v >> 18];
    out += table[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? table[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

}  // namespace standin
