// What the Windows executable carries, read back through the system's own
// resource and version APIs under Wine: the manifest's settings, the default
// window icon and the version information of the application manifest.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/assets/default_icon.h"
#include "core/manifest.h"
#include "win/wide.h"

namespace zel {
namespace {

class ExecutableResources : public ::testing::Test {
 protected:
  void SetUp() override {
    module_ = ::LoadLibraryExW(exe_.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(module_, nullptr) << "cannot open " << ZEL_WINDOWS_EXE;
  }
  void TearDown() override {
    if (module_) ::FreeLibrary(module_);
  }

  std::string resource(const wchar_t* type, const wchar_t* name) {
    HRSRC found = ::FindResourceW(module_, name, type);
    if (!found) return {};
    HGLOBAL loaded = ::LoadResource(module_, found);
    const auto* bytes = static_cast<const char*>(::LockResource(loaded));
    return std::string(bytes, ::SizeofResource(module_, found));
  }

  std::wstring exe_ = win::widen(ZEL_WINDOWS_EXE);
  HMODULE module_ = nullptr;
};

TEST_F(ExecutableResources, ManifestAsksForPerMonitorDpiCommonControlsAndUtf8) {
  const std::string manifest = resource(RT_MANIFEST, MAKEINTRESOURCEW(1));
  ASSERT_FALSE(manifest.empty());
  for (const char* needed :
       {"<dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">PerMonitorV2<",
        "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"",
        "<activeCodePage xmlns=\"http://schemas.microsoft.com/SMI/2019/WindowsSettings\">UTF-8<"}) {
    EXPECT_NE(manifest.find(needed), std::string::npos) << needed;
  }
}

TEST_F(ExecutableResources, IconGroup32512IsTheDefaultWindowIcon) {
  const std::string group = resource(RT_GROUP_ICON, MAKEINTRESOURCEW(32512));
  ASSERT_GE(group.size(), 6u + 14u);
  EXPECT_EQ(static_cast<unsigned char>(group[4]), 1u);   // one image
  EXPECT_EQ(static_cast<unsigned char>(group[6]), 16u);  // 16 × 16
  EXPECT_EQ(static_cast<unsigned char>(group[7]), 16u);
  const int id = static_cast<unsigned char>(group[18]) | (static_cast<unsigned char>(group[19]) << 8);
  const std::string image = resource(RT_ICON, MAKEINTRESOURCEW(id));
  // The image is the bitmap part of the 1406-byte icon file, after its
  // 6-byte header and 16-byte directory entry.
  const auto& icon = defaultIcon();
  EXPECT_EQ(image, std::string(reinterpret_cast<const char*>(icon.data()) + 22, icon.size() - 22));
  EXPECT_NE(::LoadImageW(module_, MAKEINTRESOURCEW(32512), IMAGE_ICON, 16, 16, 0), nullptr);
}

TEST_F(ExecutableResources, VersionInformationComesFromTheManifest) {
  DWORD ignored = 0;
  const DWORD size = ::GetFileVersionInfoSizeW(exe_.c_str(), &ignored);
  ASSERT_GT(size, 0u);
  std::vector<char> info(size);
  ASSERT_TRUE(::GetFileVersionInfoW(exe_.c_str(), 0, size, info.data()));
  auto text = [&](const wchar_t* key) {
    wchar_t* value = nullptr;
    UINT length = 0;
    std::wstring path = std::wstring(L"\\StringFileInfo\\000004b0\\") + key;
    if (!::VerQueryValueW(info.data(), path.c_str(), reinterpret_cast<void**>(&value), &length) || !value)
      return std::string();
    return win::narrowLossy(value);
  };
  const std::string product(kManifest.productName), version(kManifest.version);
  EXPECT_EQ(text(L"ProductName"), product);
  EXPECT_EQ(text(L"FileDescription"), product);
  EXPECT_EQ(text(L"ProductVersion"), version);
  EXPECT_EQ(text(L"FileVersion"), version);

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(::VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  unsigned major = 0, minor = 0, patch = 0;
  ASSERT_EQ(std::sscanf(version.c_str(), "%u.%u.%u", &major, &minor, &patch), 3);
  EXPECT_EQ(fixed->dwFileVersionMS, (major << 16) | minor);
  EXPECT_EQ(fixed->dwFileVersionLS, patch << 16);
  EXPECT_EQ(fixed->dwProductVersionMS, (major << 16) | minor);
  WORD* translation = nullptr;
  ASSERT_TRUE(
      ::VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &length));
  ASSERT_GE(length, 4u);
  EXPECT_EQ(translation[0], 0x0000);  // language-neutral
  EXPECT_EQ(translation[1], 1200);    // Unicode
}

}  // namespace
}  // namespace zel
