// The Windows host's path and address rules: pure functions, so they run in
// the Linux suite as well as under Wine.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "core/backend/navigation.h"
#include "core/backend/startup.h"
#include "core/paths/utf16.h"
#include "core/paths/windows_paths.h"
#include "core/protocols/file_protocol.h"
#include "core/protocols/ui_scheme.h"
#include "core/urls/origins.h"

namespace zel {
namespace {

// The table the page's path module runs too (packages/host/src/path.ts).
TEST(WindowsPaths, AgreeWithThePagesPathTable) {
  // The open stream is asserted before parsing, since the JSON parser throws on a stream it cannot
  // read and the message naming the absent table would be lost.
  std::ifstream in(std::string(ZEL_CASES_DIR) + "/path_rules.json");
  ASSERT_TRUE(in) << "path_rules.json not found";
  const nlohmann::json table = nlohmann::json::parse(in);
  // A loop over an empty array checks nothing and still passes, so both lists must hold at least
  // one row.
  ASSERT_FALSE(table.at("roots").empty());
  for (const auto& row : table.at("roots")) {
    const std::string path = row.at("path");
    EXPECT_EQ(windowsRootLength(path), row.at("windowsRoot").get<size_t>()) << path;
    EXPECT_EQ(isAbsolutePath(path, PathStyle::Windows), row.at("absoluteWindows").get<bool>()) << path;
    EXPECT_EQ(isAbsolutePath(path, PathStyle::Posix), row.at("absolutePosix").get<bool>()) << path;
  }
  ASSERT_FALSE(table.at("joins").empty());
  for (const auto& row : table.at("joins")) {
    // Any style other than the exact word "windows" selects POSIX rules, so a new row has to spell
    // it that way.
    const PathStyle style = row.at("style") == "windows" ? PathStyle::Windows : PathStyle::Posix;
    EXPECT_EQ(joinEntryPath(row.at("folder").get<std::string>(), row.at("name").get<std::string>(), style),
              row.at("path").get<std::string>())
        << row.dump();
  }
}

// A root does not make a path absolute: "C:" has a root of 2 and "\Estudio" one of 1, yet both
// still depend on the current drive or folder.
TEST(WindowsPaths, RootsAndAbsolutePaths) {
  struct Case {
    const char* path;
    size_t root;
    bool absolute;
  };
  const Case cases[] = {
      {"C:\\Users\\ana", 3, true},
      {"C:/Users/ana", 3, true},
      {"D:\\", 3, true},
      {"E://", 3, true},  // how discovery names a drive root
      {"C:", 2, false},   // drive-relative
      {"C:Estudio", 2, false},
      {"\\Estudio", 1, false},  // rooted on the current drive
      {"/home/ana", 1, false},  // a POSIX path names nothing on Windows
      {"\\\\server\\share\\Estudio_1", 15, true},
      {"//server/share", 14, true},
      {"\\\\?\\C:\\Estudio", 7, true},
      {"Estudio_1\\IMAGENES", 0, false},
      {"", 0, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(windowsRootLength(c.path), c.root) << c.path;
    EXPECT_EQ(isAbsolutePath(c.path, PathStyle::Windows), c.absolute) << c.path;
  }
  // The same text changes meaning with the style: "/home/ana" is absolute here but not in the
  // Windows rows above.
  EXPECT_TRUE(isAbsolutePath("/home/ana", PathStyle::Posix));
  EXPECT_FALSE(isAbsolutePath("C:\\x", PathStyle::Posix));
}

// Resolution works on the text alone, so the folders need not exist and the cases can run on
// Linux.
TEST(WindowsPaths, ResolveIsLexical) {
  struct Case {
    const char* cwd;
    // Applied from left to right, each to the result so far; an absolute argument discards what
    // came before it. From C:\app, "sub\.\dir" gives C:\app\sub\dir, ".." cuts that to C:\app\sub,
    // and "x" ends at C:\app\sub\x. An empty list yields cwd itself.
    std::vector<std::string> args;
    const char* expected;
  };
  const Case cases[] = {
      {"C:\\app", {"D:\\Estudio_1\\IMAGENES", ".."}, "D:\\Estudio_1"},
      {"C:\\app", {"D:\\", ".."}, "D:\\"},
      {"C:\\app", {"D:/Estudio_1/IMAGENES/", "."}, "D:\\Estudio_1\\IMAGENES"},
      {"C:\\app", {"E://"}, "E:\\"},
      {"C:\\app", {"sub\\.\\dir", "..", "x"}, "C:\\app\\sub\\x"},
      {"C:\\app", {"\\Estudio"}, "C:\\Estudio"},
      {"C:\\app", {"c:rel"}, "C:\\app\\rel"},  // the current drive: relative to the folder
      {"C:\\app", {"D:rel"}, "D:\\rel"},       // another drive: from its root
      {"C:\\app", {"..", "..", ".."}, "C:\\"},
      {"C:\\app", {"\\\\srv\\share\\a\\..\\b"}, "\\\\srv\\share\\b"},
      {"C:\\app", {"\\\\srv\\share", ".."}, "\\\\srv\\share\\"},
      {"C:\\app", {}, "C:\\app"},
  };
  for (const Case& c : cases) EXPECT_EQ(resolveWindowsPath(c.cwd, c.args), c.expected) << c.args.size();
}

TEST(WindowsPaths, ListingPathsJoinExactlyAsGiven) {
  struct Case {
    const char* dir;
    PathStyle style;
    const char* expected;
  };
  const Case cases[] = {
      {"C://", PathStyle::Windows, "C://.meta"},
      {"C:\\Users\\ana\\Downloads\\", PathStyle::Windows, "C:\\Users\\ana\\Downloads\\.meta"},
      {"C:\\Users\\ana\\Downloads", PathStyle::Windows, "C:\\Users\\ana\\Downloads\\.meta"},
      {"D:/Estudio_1", PathStyle::Windows, "D:/Estudio_1\\.meta"},
      {"/home/ana/", PathStyle::Posix, "/home/ana/.meta"},
      {"/home/ana", PathStyle::Posix, "/home/ana/.meta"},
      {"/home/ana\\", PathStyle::Posix, "/home/ana\\/.meta"},
  };
  for (const Case& c : cases) EXPECT_EQ(joinEntryPath(c.dir, ".meta", c.style), c.expected) << c.dir;
}

// Unlike joinEntryPath, this rewrites the end: a run of separators shrinks to a single one of the
// style's own kind, so "D:\Docs/" becomes "D:\Docs\". A bare root such as "/" comes back
// unchanged.
TEST(WindowsPaths, StandardFoldersEndWithOneSeparator) {
  struct Case {
    const char* dir;
    PathStyle style;
    const char* expected;
  };
  const Case cases[] = {
      {"C:\\Users\\ana\\Downloads", PathStyle::Windows, "C:\\Users\\ana\\Downloads\\"},
      {"C:\\Users\\ana\\Downloads\\\\", PathStyle::Windows, "C:\\Users\\ana\\Downloads\\"},
      {"D:\\Docs/", PathStyle::Windows, "D:\\Docs\\"},
      {"D:\\", PathStyle::Windows, "D:\\"},
      {"\\\\srv\\home\\ana", PathStyle::Windows, "\\\\srv\\home\\ana\\"},
      {"/home/ana", PathStyle::Posix, "/home/ana/"},
      {"/home/ana//", PathStyle::Posix, "/home/ana/"},
      {"/", PathStyle::Posix, "/"},
  };
  for (const Case& c : cases) EXPECT_EQ(withTrailingSeparator(c.dir, c.style), c.expected) << c.dir;
}

TEST(WindowsAddresses, FilteredRequestsReachTheirScheme) {
  struct Case {
    const char* url;
    const char* scheme;
    // Empty when the address does not belong to the scheme, which keeps that case apart from a
    // converted address.
    std::optional<std::string> expected;
  };
  // The origin is compared without regard to case, and the rest is carried over as it stands:
  // "%20", "?x" and "#y" are not decoded or cut here, and no slash is added to a bare origin. In
  // the "@" row asset.localhost is only user information; the host is what follows it.
  const Case cases[] = {
      {"https://asset.localhost/D:/Estudio_1/IM1", "asset", "asset://localhost/D:/Estudio_1/IM1"},
      {"https://asset.localhost/C:/a%20b?x#y", "asset", "asset://localhost/C:/a%20b?x#y"},
      {"https://zel.localhost/", "zel", "zel://localhost/"},
      {"https://zel.localhost", "zel", "zel://localhost"},
      {"https://zel.localhost/static/js/main.js?v=1", "zel", "zel://localhost/static/js/main.js?v=1"},
      {"HTTPS://ZEL.LOCALHOST/viewer", "zel", "zel://localhost/viewer"},
      // anything but exactly that origin is not the scheme's
      {"https://asset.localhost.example.org/C:/x", "asset", std::nullopt},
      {"https://asset.localhost:8080/C:/x", "asset", std::nullopt},
      {"https://asset.localhost@evil.example/C:/x", "asset", std::nullopt},
      {"http://asset.localhost/C:/x", "asset", std::nullopt},
      {"https://assets.localhost/C:/x", "asset", std::nullopt},
      {"https://zel.localhost/", "asset", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(filteredUrlToSchemeUrl(c.url, c.scheme), c.expected) << c.url;
  EXPECT_EQ(filteredOrigin("asset"), "https://asset.localhost");
}

TEST(WindowsAddresses, NavigationStaysOnTheInterfaceOrigin) {
  const std::string origin = uiPageOrigin(PathStyle::Windows);
  EXPECT_EQ(origin, "https://zel.localhost");
  // The origin must be followed by a path or by the end of the address. A plain prefix comparison
  // would also accept a longer host name or another port.
  EXPECT_TRUE(isOnOrigin("https://zel.localhost/", origin));
  EXPECT_TRUE(isOnOrigin("https://zel.localhost", origin));
  EXPECT_TRUE(isOnOrigin("https://zel.localhost/viewer?x#y", origin));
  EXPECT_FALSE(isOnOrigin("https://zel.localhost.evil.example/", origin));
  EXPECT_FALSE(isOnOrigin("https://zel.localhost:444/", origin));
  EXPECT_FALSE(isOnOrigin("https://asset.localhost/C:/x", origin));
  EXPECT_FALSE(isOnOrigin("file:///C:/x", origin));
  struct Nav {
    const char* url;
    bool newWindow;
    NavigationVerdict verdict;
  };
  // Other https origins go to the browser, while local files and the host's own schemes are
  // refused outright. The upper-case ASSET row shows that the host name is matched without regard
  // to case; otherwise that address would count as an ordinary web page.
  const Nav navigations[] = {
      {"https://zel.localhost/", false, NavigationVerdict::Allow},
      {"https://zel.localhost/viewer", false, NavigationVerdict::Allow},
      {"https://zel.localhost/", true, NavigationVerdict::Refuse},  // never a second window, nor the browser
      {"https://zel.localhost.evil.example/", false, NavigationVerdict::OpenInBrowser},
      // the host's own schemes in their https form name local files, not the web
      {"https://asset.localhost/C:/Users/ana/x.html", false, NavigationVerdict::Refuse},
      {"https://ASSET.localhost/Z:\\etc\\hostname", false, NavigationVerdict::Refuse},
      {"https://asset.localhost/C:/Users/ana/x.html", true, NavigationVerdict::Refuse},
      {"https://asset.localhost.evil.example/", false, NavigationVerdict::OpenInBrowser},
      {"zel://localhost/", false, NavigationVerdict::Refuse},
      {"file:///C:/Windows/win.ini", false, NavigationVerdict::Refuse},
      {"about:blank", false, NavigationVerdict::Allow},
  };
  for (const Nav& n : navigations) EXPECT_EQ(decideNavigation(n.url, n.newWindow, origin), n.verdict) << n.url;
  // "index.html" maps to the bare root and other pages keep their name. The Windows results lie on
  // the origin tested above, so decideNavigation allows the first page to load.
  EXPECT_EQ(startUrlFor("index.html", PathStyle::Windows), "https://zel.localhost/");
  EXPECT_EQ(startUrlFor("viewer", PathStyle::Windows), "https://zel.localhost/viewer");
  EXPECT_EQ(startUrlFor("index.html", PathStyle::Posix), "zel://localhost/");
}

// The scheme prefix goes and percent codes are decoded exactly once: "%2541" becomes "%41", where
// a second pass would make it "A". A byte that is not valid UTF-8, such as E9 alone, turns into
// U+FFFD. Slashes are kept as they are.
TEST(WindowsAddresses, LocalFileUrlsBecomeWindowsPaths) {
  struct Case {
    const char* url;
    const char* path;
  };
  const Case cases[] = {
      // the web engine turned the backslashes into slashes; they still separate
      {"asset://localhost/D:/Estudio_1/IMAGENES/IM000001", "D:/Estudio_1/IMAGENES/IM000001"},
      {"asset://localhost/D:/Mis%20estudios/IM1", "D:/Mis estudios/IM1"},
      {"asset://localhost/C:/T%C3%B3rax/IM1", "C:/T\xC3\xB3rax/IM1"},
      // the interface encodes "%", "#" and "?" so that such names arrive whole
      {"asset://localhost/D:/a%231/b%3Fc/%2541", "D:/a#1/b?c/%41"},
      {"asset://localhost/D:/x%E9y", "D:/x\xEF\xBF\xBDy"},
      {"asset://localhost/D:/x?frame=1", "D:/x?frame=1"},    // a query stays part of the path
      {"asset://localhost/asset://localhost/E:/x", "E:/x"},  // every occurrence goes
      {"asset://localhost///srv/share/IM1", "//srv/share/IM1"},
  };
  for (const Case& c : cases) EXPECT_EQ(assetUrlToPath(c.url, PathStyle::Windows), c.path) << c.url;
}

TEST(WindowsAddresses, RelativeOrPosixPathsAreNotServed) {
  // After decoding, these are an empty path, a relative one, a drive-relative one, "\x" on the
  // current drive, and a path with a NUL in it, at which a C string would end as "C:/x".
  for (const char* url : {"asset://localhost/", "asset://localhost/tmp/x", "asset://localhost/C:x",
                          "asset://localhost/%5Cx", "asset://localhost/C:/x%00y"}) {
    const SchemeResponse r = answerAssetRequest(SchemeRequest{url, {}}, PathStyle::Windows);
    EXPECT_EQ(r.status, 404) << url;
    EXPECT_TRUE(r.body.empty()) << url;
  }
}

// A key starts with one slash, has runs of separators collapsed and "." steps dropped, but ".." is
// kept as text and not resolved. Under POSIX a backslash is an ordinary character of the name, so
// it survives.
TEST(WindowsAssetKeys, BackslashesSeparateOnWindowsOnly) {
  struct Case {
    const char* path;
    PathStyle style;
    const char* key;
  };
  const Case cases[] = {
      {"static\\js\\main.js", PathStyle::Windows, "/static/js/main.js"},
      {"static\\\\js//main.js", PathStyle::Windows, "/static/js/main.js"},
      {"static\\.\\js\\main.js", PathStyle::Windows, "/static/js/main.js"},
      {"static\\js\\..\\main.js", PathStyle::Windows, "/static/js/../main.js"},
      {"\\", PathStyle::Windows, "/"},
      {"static\\js\\main.js", PathStyle::Posix, "/static\\js\\main.js"},
      {"static//js/./main.js", PathStyle::Posix, "/static/js/main.js"},
  };
  for (const Case& c : cases) EXPECT_EQ(assetKeyFromPath(c.path, c.style), c.key) << c.path;
}

TEST(WindowsText, Utf16RoundTrips) {
  const std::string samples[] = {"", "IM000001", "T\xC3\xB3rax", "\xE6\x97\xA5\xE6\x9C\xAC", "\xF0\x9F\xA9\xBB x"};
  // utf16ToUtf8 returns an optional, and an empty optional equals no string, so a failed
  // conversion is caught even for the "" sample.
  for (const std::string& s : samples) EXPECT_EQ(utf16ToUtf8(utf8ToUtf16(s)), s);
  // U+1FA7B lies above U+FFFF and takes two UTF-16 units, D83E and DE7B.
  EXPECT_EQ(utf8ToUtf16("\xF0\x9F\xA9\xBB"), std::u16string(u"\U0001FA7B"));
  // E9 announces a longer sequence but "z" does not continue it; only the bad byte is replaced and
  // "z" is kept.
  EXPECT_EQ(utf8ToUtf16("a\xE9z"), std::u16string(u"a\uFFFDz"));
  // A lone surrogate is a name that no JSON text can carry.
  const std::u16string lone = {u'a', char16_t(0xD800), u'b'};
  EXPECT_EQ(utf16ToUtf8(lone), std::nullopt);
  // The lossy form puts U+FFFD (EF BF BD) where the strict one gives up. The literal is split
  // because a hex escape takes in every hex digit after it, so "b" would join "\xBD".
  EXPECT_EQ(utf16ToUtf8Lossy(lone),
            "a\xEF\xBF\xBD"
            "b");
}

// The line break that ends a system message is cut before the code is appended, so the text stays
// on one line; the full stop remains, and a message without a line break gets the same form.
TEST(WindowsText, SystemMessagesBecomeOsErrorTexts) {
  EXPECT_EQ(osErrorTextFrom("The system cannot find the path specified.\r\n", 3),
            "The system cannot find the path specified. (os error 3)");
  EXPECT_EQ(osErrorTextFrom("Access is denied.", 5), "Access is denied. (os error 5)");
}

}  // namespace
}  // namespace zel
