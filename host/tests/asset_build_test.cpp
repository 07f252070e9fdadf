#include "core/assets/asset_build.h"

#include <gtest/gtest.h>
#define ZSTD_STATIC_LINKING_ONLY
#include <zstd.h>

#include "core/assets/asset_table.h"
#include "core/manifest.h"

namespace {

TEST(AssetBuild, PolicyIsTheLastElementOfTheHead) {
  const std::string page =
      "<!doctype html><html><head><meta charset=\"utf-8\"/><title>x</title></HEAD><body></body></html>";
  const auto out = zel::addPolicyToPage(page);
  ASSERT_TRUE(out);
  const std::string meta =
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src asset: blob: data: "
      "filesystem: ws: wss: http: https: zel: 'unsafe-eval' 'unsafe-inline' 'self' img-src: "
      "'self'\">";
  EXPECT_EQ(*out, "<!doctype html><html><head><meta charset=\"utf-8\"/><title>x</title>" + meta +
                      "</HEAD><body></body></html>");
  EXPECT_FALSE(zel::addPolicyToPage("<html><body>no head</body></html>"));
}

TEST(AssetBuild, ScriptsAreWrappedOthersKept) {
  EXPECT_EQ(zel::wrapScript("var a = 1;"),
            "(function () {\nconst __ZEL_INVOKE_KEY__ = __ZEL_KEY_PLACEHOLDER_5f1c9e__;\nvar a = 1;\n})()");
  EXPECT_EQ(*zel::storedBytes("/a.js", "x"), zel::wrapScript("x"));
  EXPECT_EQ(*zel::storedBytes("/a.mjs", "x"), "x");  // only ".js" files are wrapped
  EXPECT_EQ(*zel::storedBytes("/a.js.map", "x"), "x");
  EXPECT_EQ(*zel::storedBytes("/robots.txt", "a\r\nb\r\n"), "a\r\nb\r\n");
}

TEST(AssetBuild, OneFrameWithoutSizeChecksumOrDictionary) {
  std::string big;
  for (int i = 0; i < 200000; ++i) big += static_cast<char>('a' + i % 7 * (i % 13));
  for (const std::string& bytes : {std::string(), std::string("hello"), big}) {
    const std::string frame = zel::compressFrame(bytes);
    ZSTD_frameHeader header;
    ASSERT_EQ(ZSTD_getFrameHeader(&header, frame.data(), frame.size()), 0u);
    EXPECT_EQ(header.frameContentSize, ZSTD_CONTENTSIZE_UNKNOWN);
    EXPECT_EQ(header.checksumFlag, 0u);
    EXPECT_EQ(header.dictID, 0u);
    EXPECT_EQ(ZSTD_findFrameCompressedSize(frame.data(), frame.size()), frame.size());  // exactly one frame
    EXPECT_EQ(zel::decompressFrame(frame), bytes);
  }
}

TEST(AssetTable, BadFramesAreMissing) {
  const std::string frame = zel::compressFrame("0123456789abcdef0123456789abcdef");
  EXPECT_FALSE(zel::decompressFrame(frame.substr(0, frame.size() - 1)));  // truncated
  EXPECT_FALSE(zel::decompressFrame(frame + frame));                      // a second frame
  EXPECT_FALSE(zel::decompressFrame(""));
  EXPECT_FALSE(zel::decompressFrame("not zstd at all"));
}

TEST(AssetTable, LookupIsExact) {
  const std::string a = zel::compressFrame("A"), b = zel::compressFrame("B");
  const zel::AssetEntry entries[] = {{"/a", a}, {"/b", b}};
  zel::AssetTable table(entries);
  EXPECT_EQ(table.get("/a"), "A");
  EXPECT_EQ(table.get("/b"), "B");
  EXPECT_FALSE(table.get("/A"));
  EXPECT_FALSE(table.get("/"));
  EXPECT_FALSE(table.get("/c"));
}

}  // namespace
