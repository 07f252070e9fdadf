#include "core/backend/startup.h"

#include <gtest/gtest.h>

#include "core/assets/default_icon.h"
#include "core/manifest.h"

namespace {

TEST(Startup, StartUrl) {
  using zel::PathStyle;
  EXPECT_EQ(zel::startUrlFor("index.html", PathStyle::Posix), "zel://localhost/");
  EXPECT_EQ(zel::startUrlFor("viewer", PathStyle::Posix), "zel://localhost/viewer");
  EXPECT_EQ(zel::startUrlFor("/viewer", PathStyle::Posix), "zel://localhost/viewer");
  EXPECT_EQ(zel::startUrlFor("https://example.org/x", PathStyle::Posix), "https://example.org/x");
  EXPECT_EQ(zel::startUrlFor("https://example.org/x", PathStyle::Windows), "https://example.org/x");
}

TEST(Startup, UserFolders) {
  const char* id = "com.quorvik.viewer";
  EXPECT_EQ(zel::userFolder("/xdg/data", "/home/u", ".local/share", id), "/xdg/data/com.quorvik.viewer");
  EXPECT_EQ(zel::userFolder("/xdg/data/", "/home/u", ".local/share", id), "/xdg/data/com.quorvik.viewer");
  // a relative XDG value is ignored, as the XDG rules say
  EXPECT_EQ(zel::userFolder("rel", "/home/u", ".local/share", id), "/home/u/.local/share/com.quorvik.viewer");
  EXPECT_EQ(zel::userFolder(nullptr, "/home/u", ".cache", id), "/home/u/.cache/com.quorvik.viewer");
  EXPECT_EQ(zel::userFolder(nullptr, nullptr, ".cache", id), "");
  EXPECT_EQ(zel::userFolder("", "", ".cache", id), "");
}

TEST(Manifest, MainWindow) {
  const zel::WindowConfig& w = zel::kManifest.windows[0];
  EXPECT_EQ(w.title, "Zel Viewer");
  EXPECT_EQ(w.width, 800);
  EXPECT_EQ(w.height, 600);
  EXPECT_TRUE(w.resizable && w.decorations && w.focus && w.visible && w.fileDropEnabled);
  EXPECT_FALSE(w.fullscreen || w.maximized || w.alwaysOnTop || w.skipTaskbar || w.transparent || w.center);
  EXPECT_FALSE(w.minWidth || w.maxWidth || w.x);
  // the defaults a page's record falls back to
  const zel::WindowConfig defaults;
  EXPECT_EQ(defaults.label, "main");
  EXPECT_EQ(defaults.url, "index.html");
  EXPECT_TRUE(defaults.resizable && defaults.visible && defaults.decorations && defaults.fileDropEnabled);
  EXPECT_FALSE(defaults.focus || defaults.center || defaults.fullscreen);
}

TEST(DefaultIcon, SixteenSquareEightBitWithPalette) {
  const auto& ico = zel::defaultIcon();
  ASSERT_EQ(ico.size(), 1406u);
  auto u16 = [&](size_t at) { return ico[at] | ico[at + 1] << 8; };
  auto u32 = [&](size_t at) { return static_cast<uint32_t>(u16(at) | u16(at + 2) << 16); };
  EXPECT_EQ(u16(0), 0);
  EXPECT_EQ(u16(2), 1);  // icon
  EXPECT_EQ(u16(4), 1);  // one image
  EXPECT_EQ(ico[6], 16);
  EXPECT_EQ(ico[7], 16);
  EXPECT_EQ(u16(12), 8);
  EXPECT_EQ(u32(14) + u32(18), 1406u);  // the image runs to the end of the file
  EXPECT_EQ(u32(22), 40u);              // BITMAPINFOHEADER
  EXPECT_EQ(u16(22 + 14), 8);
  EXPECT_EQ(u32(22 + 32), 256u);
}

}  // namespace
