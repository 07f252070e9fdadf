// The message loop of the main thread, and the hand-off to it: a hidden
// message window receives one message per posted function.
#include "wide.h"
#include "win_shell.h"

namespace zel {
namespace {

constexpr wchar_t kMessageClass[] = L"ZelViewerMessages";
constexpr UINT kRunPosted = WM_APP + 1;

}  // namespace

Result<void> WinShell::createMessageWindow() {
  WNDCLASSEXW messages{};
  messages.cbSize = sizeof messages;
  messages.lpfnWndProc = &WinShell::messageWindowProc;
  messages.hInstance = ::GetModuleHandleW(nullptr);
  messages.lpszClassName = kMessageClass;
  ::RegisterClassExW(&messages);
  messageWindow_ =
      ::CreateWindowExW(0, kMessageClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, ::GetModuleHandleW(nullptr), this);
  if (!messageWindow_) return Error{"cannot create the message window: " + win::systemErrorText(::GetLastError())};
  return {};
}

void WinShell::postToMain(std::function<void()> fn) {
  {
    std::lock_guard<std::mutex> lock(postedMutex_);
    posted_.push_back(std::move(fn));
  }
  ::PostMessageW(messageWindow_, kRunPosted, 0, 0);
}

void WinShell::runPosted() {
  while (true) {
    std::function<void()> fn;
    {
      std::lock_guard<std::mutex> lock(postedMutex_);
      if (posted_.empty()) return;
      fn = std::move(posted_.front());
      posted_.pop_front();
    }
    fn();
  }
}

LRESULT CALLBACK WinShell::messageWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lp);
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<WinShell*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (msg == kRunPosted && self) {
    self->runPosted();
    return 0;
  }
  return ::DefWindowProcW(hwnd, msg, wp, lp);
}

bool WinShell::pumpUntil(const std::function<bool()>& finished) {
  MSG msg;
  while (!finished()) {
    const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
    if (got <= 0) {
      if (got == 0) ::PostQuitMessage(static_cast<int>(msg.wParam));  // for the outer loop
      return false;
    }
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  return true;
}

void WinShell::run() {
  MSG msg;
  while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

}  // namespace zel
