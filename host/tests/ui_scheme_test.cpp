#include "core/protocols/ui_scheme.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/assets/asset_build.h"
#include "core/assets/default_icon.h"

namespace {

using zel::AssetEntry;

const std::string kIndex = "<!doctype html><html lang=\"es\"><head><title>t</title></head><body>start</body></html>";
const std::string kScript = zel::wrapScript("console.log(\"main\");");

// A small table made the way the build step makes the real one.
class UiScheme : public ::testing::Test {
 protected:
  UiScheme() {
    const std::string icon(zel::defaultIcon().begin(), zel::defaultIcon().end());
    add("/index.html", *zel::addPolicyToPage(kIndex));
    add("/static/js/main.6017d9af.chunk.js", kScript);
    add("/static/css/main.2cc8b742.chunk.css", "body{margin:0}");
    add("/static/css/main.2cc8b742.chunk.css.map", "{\"version\":3}");
    add("/assets/illustrations/zip.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"></svg>");
    add("/robots.txt", "# https://www.robotstxt.org/robotstxt.html\r\nUser-agent: *\r\nDisallow:\r\n");
    add("/favicon-dark.ico", icon);
    add("/manifest-dark.json", "{\"short_name\":\"Zel PACS Offline\"}");
    add("/docs/index.html", "<!doctype html><html><head></head><body>docs</body></html>");
    add("/static/media/logo.png", "\x89PNG\r\n\x1A\n rest of it");
    frames_.emplace_back("/broken.css", "this is no zstd frame");
    std::sort(frames_.begin(), frames_.end());
    for (const auto& [key, frame] : frames_) entries_.push_back(AssetEntry{key, frame});
  }

  void add(const std::string& key, const std::string& bytes) {
    frames_.emplace_back(key, zel::compressFrame(bytes, 3));
  }

  std::optional<zel::UiResponse> get(const std::string& url) { return zel::serveUiRequest(table(), keys_, url); }
  zel::AssetTable table() const { return zel::AssetTable(entries_); }

  std::vector<std::pair<std::string, std::string>> frames_;
  std::vector<AssetEntry> entries_;
  zel::InvocationKeys keys_;
};

struct Served {
  std::string url;
  std::string servedKey;
  std::string type;
  bool keyed;
};

const std::vector<Served> kServed = {
    {"zel://localhost", "/index.html", "text/html", true},
    {"zel://localhost/", "/index.html", "text/html", true},
    // a client route falls back to the start page, without a key
    {"zel://localhost/viewer", "/index.html", "text/html", false},
    {"zel://localhost/viewer/", "/index.html", "text/html", false},
    {"zel://localhost/static/js/main.6017d9af.chunk.js?v=1#top", "/static/js/main.6017d9af.chunk.js", "text/javascript",
     true},
    // a missing .svg gets the start page's bytes, labelled by its suffix
    {"zel://localhost/assets/missing.svg", "/index.html", "image/svg+xml", false},
    // a missing script gets the start page, and sniffing wins over the suffix
    {"zel://localhost/static/js/missing.js", "/index.html", "text/html", true},
    {"zel://localhost/static/css/main.2cc8b742.chunk.css.map", "/static/css/main.2cc8b742.chunk.css.map", "text/html",
     false},
    {"zel://localhost/static/css/main.2cc8b742.chunk.css", "/static/css/main.2cc8b742.chunk.css", "text/css", false},
    {"zel://localhost/robots.txt", "/robots.txt", "text/html", false},
    {"zel://localhost/favicon-dark.ico", "/favicon-dark.ico", "image/vnd.microsoft.icon", false},
    {"zel://localhost/manifest-dark.json", "/manifest-dark.json", "application/json", false},
    {"zel://localhost/static/media/logo.png", "/static/media/logo.png", "image/png", false},
    {"zel://localhost/assets/illustrations/zip%2Esvg", "/assets/illustrations/zip.svg", "image/svg+xml", false},
    // keys are compared byte for byte
    {"zel://localhost/INDEX.HTML", "/index.html", "text/html", false},
    {"zel://localhost/static//js/main.6017d9af.chunk.js", "/static/js/main.6017d9af.chunk.js", "text/javascript", true},
    {"zel://localhost/static/./js/main.6017d9af.chunk.js", "/static/js/main.6017d9af.chunk.js", "text/javascript",
     true},
    // ".." never climbs: the detour names no entry and falls back
    {"zel://localhost/static/js/../js/main.6017d9af.chunk.js", "/index.html", "text/html", true},
    // a folder finds its index.html
    {"zel://localhost/docs", "/docs/index.html", "text/html", false},
    {"zel://localhost/docs/", "/docs/index.html", "text/html", false},
    // a frame that does not decompress counts as missing
    {"zel://localhost/broken.css", "/index.html", "text/html", false},
    // every occurrence of the origin is removed
    {"zel://localhost/zel://localhostrobots.txt", "/robots.txt", "text/html", false},
};

TEST_F(UiScheme, ServesByTheLookupRules) {
  for (const Served& c : kServed) {
    SCOPED_TRACE(c.url);
    auto r = get(c.url);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->servedKey, c.servedKey);
    EXPECT_EQ(r->contentType, c.type);
    EXPECT_EQ(r->invocationKey.has_value(), c.keyed);
  }
}

TEST_F(UiScheme, ClientRouteGetsTheStartPageUnchanged) {
  auto r = get("zel://localhost/viewer");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->body, *zel::addPolicyToPage(kIndex));
  const zel::SchemeResponse response = zel::toSchemeResponse(*r);
  EXPECT_EQ(response.status, 200);
  ASSERT_EQ(response.headers.size(), 1u);  // Content-Type and nothing else
  EXPECT_EQ(response.headers[0], (std::pair<std::string, std::string>{"Content-Type", "text/html"}));
  EXPECT_FALSE(response.file);
}

TEST_F(UiScheme, ScriptCarriesAFreshDecimalKey) {
  auto first = get("zel://localhost/static/js/main.6017d9af.chunk.js?x=1#y");
  auto second = get("zel://localhost/static/js/main.6017d9af.chunk.js");
  ASSERT_TRUE(first && second && first->invocationKey && second->invocationKey);
  EXPECT_NE(*first->invocationKey, *second->invocationKey);
  for (const auto* r : {&*first, &*second}) {
    EXPECT_EQ(r->body.rfind("(function () {", 0), 0u);
    EXPECT_EQ(r->body.find(zel::kKeyPlaceholder), std::string::npos);
    const std::string declared = "const __ZEL_INVOKE_KEY__ = " + std::to_string(*r->invocationKey) + ";\n";
    EXPECT_NE(r->body.find(declared), std::string::npos) << r->body;
    EXPECT_TRUE(keys_.isValid(*r->invocationKey));
  }
}

TEST_F(UiScheme, OnlyTheFirstPlaceholderIsReplaced) {
  const std::string twice = "a " + std::string(zel::kKeyPlaceholder) + " b " + std::string(zel::kKeyPlaceholder);
  EXPECT_EQ(zel::replaceKeyPlaceholder(twice, 42), "a 42 b " + std::string(zel::kKeyPlaceholder));
  EXPECT_EQ(zel::replaceKeyPlaceholder("none", 42), "none");
}

TEST_F(UiScheme, NoStartPageMeansNoResponse) {
  std::vector<AssetEntry> none;
  std::string frame = zel::compressFrame("x");
  none.push_back(AssetEntry{"/other.js", frame});
  zel::AssetTable table(none);
  EXPECT_FALSE(zel::serveUiRequest(table, keys_, "zel://localhost/"));
  EXPECT_FALSE(zel::serveUiRequest(table, keys_, "zel://localhost/viewer"));
  EXPECT_TRUE(zel::serveUiRequest(table, keys_, "zel://localhost/other.js"));
}

TEST(UiRequestPath, Steps) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"zel://localhost", "index.html"}, {"zel://localhost/", "index.html"},
      {"zel://localhost//", ""},  // one trailing slash only, then the leading one
      {"zel://localhost/a/b/", "a/b"},   {"zel://localhost/a?b/c#d", "a"},
      {"zel://localhost/a#b?c", "a"},    {"zel://localhost/%E9t%C3%A9", "\xEF\xBF\xBDt\xC3\xA9"},
      {"zel://localhost/100%", "100%"},  {"zel://localhost/a%2Fb", "a/b"},
      {"zel://localhost/a%3Fb", "a?b"},
  };
  for (const auto& [url, path] : cases) EXPECT_EQ(zel::uiRequestPath(url), path) << url;
}

TEST(AssetKey, Normalisation) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"index.html", "/index.html"},
      {"/index.html", "/index.html"},
      {"a//b///c", "/a/b/c"},
      {"./a/./b/.", "/a/b"},
      {"a/../b", "/a/../b"},
      {"a/b/", "/a/b"},
      {"", "/"},
      {"/", "/"},
      {"...", "/..."},
      {"a\\b", "/a\\b"},  // a backslash is an ordinary character here
  };
  for (const auto& [path, key] : cases) EXPECT_EQ(zel::assetKeyFromPath(path, zel::PathStyle::Posix), key) << path;
}

TEST(AssetKey, ScriptOrPage) {
  for (const char* p : {"a.js", "a.cjs", "a.mjs", "index.html", "a/b.js"}) EXPECT_TRUE(zel::isScriptOrPage(p)) << p;
  for (const char* p : {"viewer", "a.svg", "a.js.map", "a.JS", "a.htm", "a.json"})
    EXPECT_FALSE(zel::isScriptOrPage(p)) << p;
}

}  // namespace
