#pragma once
// The application manifest: everything the host is configured with, fixed at
// build time. Nothing here is read from a file, the environment or the
// command line (the data folders are only placed under the user's XDG roots).
#include <array>
#include <optional>
#include <string_view>

namespace zel {

// One window and its web view.
struct WindowConfig {
  std::string_view label = "main";
  std::string_view url = "index.html";  // a path inside the asset table or an absolute URL
  bool fileDropEnabled = true;
  bool center = false;
  std::optional<double> x, y;  // applied only when both are set
  double width = 800;          // content area, logical pixels
  double height = 600;
  std::optional<double> minWidth, minHeight;  // applied only when both are set
  std::optional<double> maxWidth, maxHeight;  // applied only when both are set
  bool resizable = true;
  std::string_view title = "zel-pacs-offline";
  bool fullscreen = false;
  bool focus = false;
  bool transparent = false;
  bool maximized = false;
  bool visible = true;
  bool decorations = true;
  bool alwaysOnTop = false;
  bool skipTaskbar = false;
};

struct Manifest {
  std::string_view productName;
  std::string_view version;
  std::string_view identifier;
  std::array<std::string_view, 5> icons;  // inputs of the packaging step only
  std::string_view contentSecurityPolicy;
  std::array<WindowConfig, 1> windows;
  bool updaterActive;
  bool updaterDialog;
  std::string_view devServer;
  std::string_view distDir;
  bool withGlobalScriptObject;
};

// The UI scheme: its name, the origin its pages live at, and the scheme
// source that the content-security policy names.
inline constexpr std::string_view kUiScheme = "zel";
inline constexpr std::string_view kUiOrigin = "zel://localhost";

inline constexpr Manifest kManifest{
    .productName = "zel-pacs-offline",
    .version = "0.1.0",
    .identifier = "com.quorvik.viewer",
    .icons = {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png", "icons/icon.icns", "icons/icon.ico"},
    .contentSecurityPolicy =
        "default-src asset: blob: data: filesystem: ws: wss: http: https: zel: "
        "'unsafe-eval' 'unsafe-inline' 'self' img-src: 'self'",
    .windows = {WindowConfig{
        .label = "main",
        .url = "index.html",
        .fileDropEnabled = true,
        .center = false,
        .x = std::nullopt,
        .y = std::nullopt,
        .width = 800,
        .height = 600,
        .minWidth = std::nullopt,
        .minHeight = std::nullopt,
        .maxWidth = std::nullopt,
        .maxHeight = std::nullopt,
        .resizable = true,
        .title = "Zel Viewer",
        .fullscreen = false,
        .focus = true,
        .transparent = false,
        .maximized = false,
        .visible = true,
        .decorations = true,
        .alwaysOnTop = false,
        .skipTaskbar = false,
    }},
    .updaterActive = false,
    .updaterDialog = true,  // without effect while the update check is off
    .devServer = "http://localhost:3000",
    .distDir = "../build",
    .withGlobalScriptObject = false,
};

}  // namespace zel
