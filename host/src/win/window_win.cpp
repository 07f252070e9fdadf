// The top-level window: made from the manifest's WindowConfig, sized in
// logical pixels, and keeping the web view's controller told where it is,
// how big, and whether it can be seen.
#include <cmath>

#include "core/manifest.h"
#include "wide.h"
#include "win_shell.h"

namespace zel {
namespace {

constexpr wchar_t kWindowClass[] = L"ZelViewerWindow";
constexpr int kDefaultIconId = 32512;

HINSTANCE instance() { return ::GetModuleHandleW(nullptr); }

// Logical pixels → physical at a DPI.
int scaled(double logical, UINT dpi) { return static_cast<int>(std::lround(logical * dpi / 96.0)); }

}  // namespace

LRESULT CALLBACK WinShell::windowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lp);
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<WinShell*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!self) return ::DefWindowProcW(hwnd, msg, wp, lp);
  switch (msg) {
    case WM_SIZE:
      self->showMinimised(wp == SIZE_MINIMIZED);
      if (wp != SIZE_MINIMIZED) self->resize();
      return 0;
    case WM_MOVE:
    case WM_MOVING:
      // Needed for the runtime's accessibility and its own popups (menus,
      // date pickers) to appear at the right place.
      if (self->controller_) self->controller_->NotifyParentWindowPositionChanged();
      return msg == WM_MOVING ? TRUE : 0;
    case WM_DPICHANGED: {
      const auto* suggested = reinterpret_cast<const RECT*>(lp);
      ::SetWindowPos(hwnd, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_GETMINMAXINFO: {
      auto* info = reinterpret_cast<MINMAXINFO*>(lp);
      const UINT dpi = ::GetDpiForWindow(hwnd);
      const DWORD style = static_cast<DWORD>(::GetWindowLongPtrW(hwnd, GWL_STYLE));
      const DWORD exStyle = static_cast<DWORD>(::GetWindowLongPtrW(hwnd, GWL_EXSTYLE));
      auto outer = [&](double w, double h) {
        RECT r{0, 0, scaled(w, dpi), scaled(h, dpi)};
        ::AdjustWindowRectExForDpi(&r, style, FALSE, exStyle, dpi);
        return POINT{r.right - r.left, r.bottom - r.top};
      };
      if (self->minW_ > 0) info->ptMinTrackSize = outer(self->minW_, self->minH_);
      if (self->maxW_ > 0) info->ptMaxTrackSize = outer(self->maxW_, self->maxH_);
      return 0;
    }
    case WM_SETFOCUS:
      if (self->controller_) self->controller_->MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC);
      return 0;
    case WM_CLOSE:
      // The controller goes first, while the window it lives in still exists.
      self->closeWebView();
      ::DestroyWindow(hwnd);
      return 0;
    case WM_DESTROY:
      self->closeWebView();
      self->window_ = nullptr;
      ::PostQuitMessage(0);
      return 0;
    default:
      return ::DefWindowProcW(hwnd, msg, wp, lp);
  }
}

void WinShell::resize() {
  if (!controller_ || !window_) return;
  RECT bounds;
  ::GetClientRect(window_, &bounds);
  controller_->put_Bounds(bounds);
}

// A minimised window's web view is hidden, so the runtime stops drawing it
// and may lower its use of resources; it is shown again on restore.
void WinShell::showMinimised(bool minimised) {
  if (minimised == minimised_) return;
  minimised_ = minimised;
  if (controller_ && windowVisible_) controller_->put_IsVisible(minimised ? FALSE : TRUE);
}

Result<void> WinShell::createNativeWindow(const WindowConfig& config) {
  const int iconSize = ::GetSystemMetrics(SM_CXICON), smallSize = ::GetSystemMetrics(SM_CXSMICON);
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = &WinShell::windowProc;
  wc.hInstance = instance();
  wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = kWindowClass;
  // The default window icon (the 16 × 16 image of the resources).
  wc.hIcon = static_cast<HICON>(
      ::LoadImageW(instance(), MAKEINTRESOURCEW(kDefaultIconId), IMAGE_ICON, iconSize, iconSize, LR_DEFAULTCOLOR));
  wc.hIconSm = static_cast<HICON>(
      ::LoadImageW(instance(), MAKEINTRESOURCEW(kDefaultIconId), IMAGE_ICON, smallSize, smallSize, LR_DEFAULTCOLOR));
  if (!::RegisterClassExW(&wc) && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    return Error{"cannot register the window class: " + win::systemErrorText(::GetLastError())};
  }

  DWORD style = config.decorations ? WS_OVERLAPPEDWINDOW : WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX;
  if (!config.resizable) style &= ~static_cast<DWORD>(WS_THICKFRAME | WS_MAXIMIZEBOX);
  DWORD exStyle = 0;
  if (config.alwaysOnTop) exStyle |= WS_EX_TOPMOST;
  if (config.skipTaskbar) exStyle |= WS_EX_TOOLWINDOW;
  if (config.transparent) exStyle |= WS_EX_NOREDIRECTIONBITMAP;
  if (config.minWidth && config.minHeight) minW_ = *config.minWidth, minH_ = *config.minHeight;
  if (config.maxWidth && config.maxHeight) maxW_ = *config.maxWidth, maxH_ = *config.maxHeight;

  // The content area is given in logical pixels: scale by the DPI of the
  // monitor the window opens on, then add the frame.
  POINT at{CW_USEDEFAULT, CW_USEDEFAULT};
  const HMONITOR monitor = ::MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
  UINT dpi = ::GetDpiForSystem();
  if (config.x && config.y) {
    at = POINT{scaled(*config.x, dpi), scaled(*config.y, dpi)};
    dpi = ::GetDpiForSystem();
  }
  RECT frame{0, 0, scaled(config.width, dpi), scaled(config.height, dpi)};
  ::AdjustWindowRectExForDpi(&frame, style, FALSE, exStyle, dpi);
  int width = frame.right - frame.left, height = frame.bottom - frame.top;
  MONITORINFO mi{};
  mi.cbSize = sizeof mi;
  ::GetMonitorInfoW(monitor, &mi);
  if (config.center) {
    at.x = mi.rcWork.left + (mi.rcWork.right - mi.rcWork.left - width) / 2;
    at.y = mi.rcWork.top + (mi.rcWork.bottom - mi.rcWork.top - height) / 2;
  }
  if (config.fullscreen) {
    style = WS_POPUP | WS_SYSMENU;
    at = POINT{mi.rcMonitor.left, mi.rcMonitor.top};
    width = mi.rcMonitor.right - mi.rcMonitor.left;
    height = mi.rcMonitor.bottom - mi.rcMonitor.top;
  }

  window_ = ::CreateWindowExW(exStyle, kWindowClass, win::widen(config.title).c_str(), style, at.x, at.y, width, height,
                              nullptr, nullptr, instance(), this);
  if (!window_) return Error{"cannot create the window: " + win::systemErrorText(::GetLastError())};
  // A window created on another monitor than the primary one gets that
  // monitor's DPI: size its content again by it.
  const UINT actual = ::GetDpiForWindow(window_);
  if (actual != dpi && !config.fullscreen) {
    RECT again{0, 0, scaled(config.width, actual), scaled(config.height, actual)};
    ::AdjustWindowRectExForDpi(&again, style, FALSE, exStyle, actual);
    ::SetWindowPos(window_, nullptr, 0, 0, again.right - again.left, again.bottom - again.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  return {};
}

}  // namespace zel
