// The page's host services, driven through the registry with a stand-in shell.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <map>

#include "core/files/fs_services.h"
#include "core/paths/path_resolve.h"
#include "core/services/services.h"
#include "fake_shell.h"
#include "temp_folder.h"

namespace zel {
namespace {

using nlohmann::json;

// Registers the services once per test against a fake shell, which holds the queue of background
// work, the answers of the dialogs and a record of what the services asked of it. Tests send
// requests by module and command name, as the page would, and look at the outcome.
class Services : public ::testing::Test {
 protected:
  void SetUp() override { registerHostServices(registry_, shell_); }

  // Dispatches one request, runs the background queue and checks that the
  // request completed exactly once.
  Outcome call(const std::string& module, const std::string& cmd, const json& args = json::object()) {
    // Captured by reference by the callback, so the request has to complete inside drain, before
    // this function returns.
    int calls = 0;
    Outcome result;
    registry_.dispatch(module, cmd, args, [&](Outcome o) {
      ++calls;
      result = std::move(o);
    });
    shell_.drain();
    EXPECT_EQ(calls, 1) << module << "." << cmd;
    return result;
  }

  void write(const std::string& name, const std::string& bytes) { folder_.write(name, bytes); }

  FakeShell shell_;
  ServiceRegistry registry_;
  // Must stay above dir_, which is initialised from it; members are initialised in the order they
  // are declared.
  TempFolder folder_{"services"};
  std::string dir_ = folder_.path();
};

// ---- Path -----------------------------------------------------------------

TEST(ResolvePath, IsLexical) {
  // Each row is resolved against /home/ana. Parts are joined from left to right and an absolute
  // part starts again, so "/x", "/y", "z" gives /y/z. For "a/./b", "../c" the dot vanishes and the
  // .. takes away b, which leaves /home/ana/a/c. Going up from the root stays at the root.
  const struct {
    std::vector<std::string> args;
    const char* expected;
  } cases[] = {
      {{"/media/usb/Estudio_1/IMAGENES", ".."}, "/media/usb/Estudio_1"},
      {{"/", ".."}, "/"},
      {{}, "/home/ana"},
      {{"a/./b", "../c"}, "/home/ana/a/c"},
      {{"/x/", "y/"}, "/x/y"},
      {{"/x", "/y", "z"}, "/y/z"},
      {{"../../../.."}, "/"},
      {{"//a//b/./"}, "/a/b"},
      {{"/no/such/dir", "..", ".."}, "/no"},  // nothing is looked up on disk
      {{""}, "/home/ana"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(resolvePath("/home/ana", c.args), c.expected) << ::testing::PrintToString(c.args);
  }
}

TEST_F(Services, ResolveStartsFromTheWorkingDirectory) {
  char cwd[4096];
  // The service starts from the real working directory, so the expected value is asked from the
  // system and not written down.
  ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
  EXPECT_EQ(call("Path", "resolve", {{"paths", {"sub", ".."}}}).value(), std::string(cwd));
  EXPECT_EQ(call("Path", "resolve", {{"paths", {dir_ + "/IMAGENES", ".."}}}).value(), dir_);
  // A plain string where a list of paths is expected is an error, not a list of one.
  EXPECT_EQ(call("Path", "resolve", {{"paths", "/x"}}).error().text.rfind("failed to execute API: ", 0), 0u);
}

TEST_F(Services, StandardFoldersEndWithOneSeparator) {
  // The four forms are no separator at the end, one, the root alone and two. One is added, kept or
  // cut down as needed, and the root must not become "//".
  shell_.dirs = {{SpecialDir::Downloads, "/home/ana/Descargas"},
                 {SpecialDir::Documents, "/home/ana/Documentos/"},
                 {SpecialDir::Desktop, "/"},
                 {SpecialDir::Home, "/home/ana//"}};
  EXPECT_EQ(call("Path", "downloadDir").value(), "/home/ana/Descargas/");
  EXPECT_EQ(call("Path", "documentDir").value(), "/home/ana/Documentos/");
  EXPECT_EQ(call("Path", "desktopDir").value(), "/");
  EXPECT_EQ(call("Path", "homeDir").value(), "/home/ana/");

  // A folder the system does not know and one it reports as empty text fail alike. An empty text
  // with a separator added would otherwise name the root.
  shell_.dirs = {{SpecialDir::Downloads, std::nullopt}, {SpecialDir::Documents, ""}};
  for (const char* cmd : {"downloadDir", "documentDir"}) {
    const Outcome o = call("Path", cmd);
    EXPECT_FALSE(o.ok());
    EXPECT_EQ(o.error().text, "failed to execute API: Path Error: unable to determine base dir path");
  }
}

// ---- Fs -------------------------------------------------------------------

TEST_F(Services, ReadDirListsOneLevel) {
  write("IM1", "x");
  ASSERT_EQ(::mkdir((dir_ + "/IMAGENES").c_str(), 0755), 0);
  write("IMAGENES/deeper", "y");
  // Three links are made: to a folder, to a file and to nothing. A link counts as what it points
  // at, and the dead one is left out.
  ASSERT_EQ(::symlink((dir_ + "/IMAGENES").c_str(), (dir_ + "/dirlink").c_str()), 0);
  ASSERT_EQ(::symlink((dir_ + "/IM1").c_str(), (dir_ + "/filelink").c_str()), 0);
  ASSERT_EQ(::symlink((dir_ + "/gone").c_str(), (dir_ + "/dead").c_str()), 0);

  for (const std::string& given : {dir_, dir_ + "/"}) {
    const Outcome o = call("Fs", "readDir", {{"path", given}, {"options", json::object()}});
    ASSERT_TRUE(o.ok()) << o.error().text;
    std::map<std::string, json> byName;
    for (const auto& e : o.value()) byName[e.at("name")] = e;
    // Of the five names at the top, four remain without the dead link. The file inside IMAGENES
    // must not appear either.
    ASSERT_EQ(byName.size(), 4u) << o.value().dump();
    EXPECT_FALSE(byName.count("dead"));
    for (const auto& [name, e] : byName) {
      EXPECT_EQ(e.at("path"), dir_ + "/" + name);  // one separator, whichever form was given
    }
    // The children key marks a folder. It is empty even though IMAGENES holds a file, because the
    // listing does not go down into it; a file has no such key at all.
    EXPECT_EQ(byName["IMAGENES"].at("children"), json::array());
    EXPECT_EQ(byName["dirlink"].at("children"), json::array());  // links are followed
    EXPECT_FALSE(byName["IM1"].contains("children"));
    EXPECT_FALSE(byName["filelink"].contains("children"));
  }
}

TEST_F(Services, ListingAndReadingRunInTheBackground) {
  write("IM1", "x");
  for (const auto& [cmd, path] : {std::pair{"readDir", dir_}, std::pair{"readTextFile", dir_ + "/IM1"}}) {
    int calls = 0;
    registry_.dispatch("Fs", cmd, {{"path", path}}, [&](Outcome) { ++calls; });
    // Nothing has drained the queue yet, so a completed call here would mean the disk was read on
    // the thread that dispatched the request.
    EXPECT_EQ(calls, 0) << cmd << " ran on the calling thread";
    shell_.drain();
    EXPECT_EQ(calls, 1) << cmd;
  }
}

TEST_F(Services, ReadDirJoinsExactlyAsGiven) {
  ASSERT_EQ(::mkdir((dir_ + "/a").c_str(), 0755), 0);
  write("a/IM1", "x");
  const Outcome doubled = call("Fs", "readDir", {{"path", dir_ + "//a//"}});
  ASSERT_TRUE(doubled.ok()) << doubled.error().text;
  // The given path is not normalised: its doubled separators stay, and since it already ends with
  // one, none is added before the name.
  EXPECT_EQ(doubled.value().at(0).at("path"), dir_ + "//a//IM1");

  // Lists the machine's real root, so only the relation between path and name is checked: "/name",
  // with a single separator.
  const Outcome root = call("Fs", "readDir", {{"path", "/"}});
  ASSERT_TRUE(root.ok()) << root.error().text;
  ASSERT_FALSE(root.value().empty());
  for (const auto& e : root.value()) EXPECT_EQ(e.at("path"), "/" + e.at("name").get<std::string>());
}

TEST_F(Services, ReadDirFailures) {
  write("IM1", "x");
  ASSERT_EQ(::mkdir((dir_ + "/empty").c_str(), 0755), 0);
  const Outcome empty = call("Fs", "readDir", {{"path", dir_ + "/empty"}});
  ASSERT_TRUE(empty.ok());
  // An empty folder is a success with an empty array, not an error or null.
  EXPECT_EQ(empty.value(), json::array());

  EXPECT_EQ(call("Fs", "readDir", {{"path", dir_ + "/IM1"}}).error().text,
            "failed to execute API: Not a directory (os error 20)");
  EXPECT_EQ(call("Fs", "readDir", {{"path", dir_ + "/missing"}}).error().text,
            "failed to execute API: No such file or directory (os error 2)");
  EXPECT_EQ(call("Fs", "readDir", {{"path", ""}}).error().text,
            "failed to execute API: No such file or directory (os error 2)");
  // A NUL inside the path names no folder; the listing of the part before it is not returned.
  EXPECT_EQ(call("Fs", "readDir", {{"path", dir_ + std::string("\0/empty", 7)}}).error().text,
            "failed to execute API: Invalid argument (os error 22)");
  // A missing path and a path that is a number both complete with an error instead of leaving the
  // request open.
  EXPECT_FALSE(call("Fs", "readDir", json::object()).ok());
  EXPECT_FALSE(call("Fs", "readDir", {{"path", 5}}).ok());
}

TEST_F(Services, ReadDirLeavesOutANameThatIsNotUtf8WithOneConsoleLine) {
  write("ok", "x");
  // The byte E9 opens a three-byte sequence in UTF-8, but a plain n follows, so the name is not
  // valid text and cannot go into the JSON answer.
  write("bad\xE9name", "x");
  const Outcome o = call("Fs", "readDir", {{"path", dir_}});
  ASSERT_TRUE(o.ok()) << o.error().text;
  ASSERT_EQ(o.value().size(), 1u);
  EXPECT_EQ(o.value().at(0).at("name"), "ok");
  // The listing still succeeds, and the page's console gets one line with the count of names left
  // out, here 1.
  ASSERT_EQ(shell_.scripts.size(), 1u);
  EXPECT_EQ(shell_.scripts[0], listingNoticeScript(dir_, leftOutNotice(dir_, 1)));
}

// The table the Node stand-in's readDir runs too (host/tests/cases/listings.json).
TEST_F(Services, ReadDirFollowsTheSharedTable) {
  std::ifstream in(std::string(ZEL_CASES_DIR) + "/listings.json");
  ASSERT_TRUE(in);
  const json table = json::parse(in);
  for (const auto& [key, value] : table.at("tree").items()) {
    const std::string full = dir_ + "/" + key;
    // The search starts at the last character but one, so the slash that ends a folder's key is
    // not taken for the split. Both "/t/a/b" and "/t/a/b/" give the parent "/t/a".
    const std::string parent = full.substr(0, full.rfind('/', full.size() - 2));
    // Parents need no row of their own in the table. Keys come sorted, so the row "a/" is handled
    // before "a/b", and the strict mkdir below does not meet a folder that -p already made for a
    // child.
    ASSERT_EQ(std::system(("mkdir -p '" + parent + "'").c_str()), 0);
    if (key.back() == '/') {
      ASSERT_EQ(::mkdir(full.c_str(), 0755), 0) << key;
    } else if (value.is_string()) {
      std::ofstream(full, std::ios::binary) << value.get<std::string>();
    } else if (value.contains("link")) {
      // The target is written as the table gives it, so a relative one counts from the folder that
      // holds the link.
      ASSERT_EQ(::symlink(value.at("link").get<std::string>().c_str(), full.c_str()), 0) << key;
    } else {
      std::string name;
      // A name that is not UTF-8 cannot be written in JSON, so it comes as two hex digits per
      // byte. It takes the place of the key's last part; the key then only says which folder it
      // goes in.
      const std::string hex = value.at("hexName");
      for (size_t i = 0; i + 1 < hex.size(); i += 2)
        name.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
      const std::string raw = parent + "/" + name;
      if (value.value("folder", false)) {
        ASSERT_EQ(::mkdir(raw.c_str(), 0755), 0);
      } else {
        std::ofstream(raw, std::ios::binary) << "x";
      }
    }
  }
  // A folder's expected id is its device and inode numbers joined by a colon. stat follows links,
  // so a link to a folder has the id of the folder itself.
  const auto identity = [&](const std::string& rel) {
    struct stat st {};
    EXPECT_EQ(::stat((dir_ + "/" + rel).c_str(), &st), 0) << rel;
    return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
  };
  for (const auto& c : table.at("listings")) {
    const std::string folder = dir_ + "/" + c.at("list").get<std::string>();
    // The tree is shared by all listings, so the scripts of the one before are dropped; otherwise
    // its notice would count for this one.
    shell_.scripts.clear();
    const Outcome o = call("Fs", "readDir", {{"path", folder}});
    if (c.contains("error")) {
      EXPECT_EQ(o.error().text, c.at("error")) << folder;
      continue;
    }
    ASSERT_TRUE(o.ok()) << o.error().text;
    json got = o.value();
    // The system returns names in no fixed order, so the answer is sorted by name. The table must
    // list its entries in that same order.
    std::sort(got.begin(), got.end(), [](const json& a, const json& b) { return a.at("name") < b.at("name"); });
    json expected = json::array();
    for (const auto& e : c.at("entries")) {
      const std::string name = e.at("name");
      json entry = {{"path", folder + (folder.back() == '/' ? "" : "/") + name}, {"name", name}};
      if (e.contains("folder")) {
        entry["children"] = json::array();
        // Both children and folderId are expected on folders only; a file's entry with either of
        // them fails the comparison.
        entry["folderId"] = identity(e.at("folder"));
      }
      expected.push_back(entry);
    }
    EXPECT_EQ(got, expected) << folder;
    std::vector<std::string> notices;
    if (c.contains("notice")) {
      std::string text = c.at("notice");
      // 8 is the length of {folder}. A notice in the table has to contain that mark, since replace
      // throws when find has found nothing.
      text.replace(text.find("{folder}"), 8, folder);
      notices.push_back(listingNoticeScript(folder, text));
    }
    // A row without a notice expects an empty list, so an unwanted console line fails it as well.
    EXPECT_EQ(shell_.scripts, notices) << folder;
  }
}

TEST_F(Services, ReadTextFileIsStrictUtf8) {
  write("bom.json", "\xEF\xBB\xBF{\"link_web\":\"x\"}");
  // The text ends right after E9, a byte that needs two more to follow it in UTF-8.
  write("latin1.txt", "caf\xE9");
  write("utf8.txt", "caf\xC3\xA9 \xF0\x9F\x98\x80");
  // These bytes have the right shape for three-byte UTF-8 but would decode to U+D800, a surrogate,
  // which UTF-8 does not allow.
  write("surrogate.txt", "\xED\xA0\x80");
  // An overlong form: two bytes for the slash, which has to be written in one.
  write("overlong.txt", "\xC0\xAF");
  write("empty.txt", "");

  const Outcome bom = call("Fs", "readTextFile", {{"path", dir_ + "/bom.json"}});
  ASSERT_TRUE(bom.ok());
  EXPECT_EQ(bom.value(), "\xEF\xBB\xBF{\"link_web\":\"x\"}");  // U+FEFF stays first
  EXPECT_EQ(call("Fs", "readTextFile", {{"path", dir_ + "/utf8.txt"}}).value(), "caf\xC3\xA9 \xF0\x9F\x98\x80");
  EXPECT_EQ(call("Fs", "readTextFile", {{"path", dir_ + "/empty.txt"}}).value(), "");
  for (const char* bad : {"latin1.txt", "surrogate.txt", "overlong.txt"}) {
    EXPECT_EQ(call("Fs", "readTextFile", {{"path", dir_ + "/" + bad}}).error().text,
              "failed to execute API: stream did not contain valid UTF-8")
        << bad;
  }
  EXPECT_EQ(call("Fs", "readTextFile", {{"path", dir_ + "/missing"}}).error().text,
            "failed to execute API: No such file or directory (os error 2)");
  EXPECT_EQ(call("Fs", "readTextFile", {{"path", dir_}}).error().text,
            "failed to execute API: Is a directory (os error 21)");
  // The length 14 keeps the NUL and the .bak after it. Without it the string would end at the NUL,
  // and the existing utf8.txt would be read instead of the path being refused.
  EXPECT_EQ(call("Fs", "readTextFile", {{"path", dir_ + std::string("/utf8.txt\0.bak", 14)}}).error().text,
            "failed to execute API: Invalid argument (os error 22)");
}

// ---- Os, Dialog, Shell ------------------------------------------------------

TEST_F(Services, OsTypeIsLinux) { EXPECT_EQ(call("Os", "type").value(), "Linux"); }

TEST_F(Services, FolderDialog) {
  const json folderOnly = {{"options", {{"directory", true}, {"multiple", false}}}};
  shell_.picked = "/home/ana/Estudio_1";
  EXPECT_EQ(call("Dialog", "open", folderOnly).value(), "/home/ana/Estudio_1");

  shell_.picked = std::nullopt;
  const Outcome cancelled = call("Dialog", "open", folderOnly);
  // Closing the dialog without a choice is not a failure: the request succeeds and answers null.
  EXPECT_TRUE(cancelled.ok());
  EXPECT_TRUE(cancelled.value().is_null());
  EXPECT_EQ(shell_.pickerShown, 2);

  for (const json& args :
       {json{{"options", {{"directory", false}}}}, json{{"options", json::object()}}, json::object()}) {
    const Outcome o = call("Dialog", "open", args);
    EXPECT_FALSE(o.ok()) << args.dump();
    EXPECT_NE(o.error().text.find("only folder selection"), std::string::npos);
  }
  // Still the two dialogs from above, so the refused forms failed without showing anything to the
  // user.
  EXPECT_EQ(shell_.pickerShown, 2);
}

TEST_F(Services, ShellOpenTakesOnlyWebUrls) {
  for (const char* url : {"https://pacs.example.org/viewer?s=1&utm_source=offline", "http://localhost:8080/",
                          "HTTPS://EXAMPLE.ORG", "https://user@host/x"}) {
    // Cleared for every address, so the check below sees exactly one opened address, passed on
    // with its case and query unchanged.
    shell_.opened.clear();
    const Outcome o = call("Shell", "open", {{"path", url}});
    EXPECT_TRUE(o.ok()) << url << ": " << o.error().text;
    EXPECT_EQ(shell_.opened, std::vector<std::string>{url});
  }
  shell_.opened.clear();
  // The list holds local paths, other schemes, addresses without a host or with a slash missing, a
  // scheme that merely begins with https, empty text and a line break inside an otherwise good
  // address.
  for (const char* url : {"/etc/passwd", "file:///etc/passwd", "https:/x", "https://", "https:///x", "http://:80/",
                          "javascript:alert(1)", "ftp://host/x", "httpsx://host", "", "https://host/\nx"}) {
    const Outcome o = call("Shell", "open", {{"path", url}});
    EXPECT_FALSE(o.ok()) << url;
    EXPECT_EQ(o.error().text.rfind("failed to execute API: shell error: ", 0), 0u) << o.error().text;
  }
  EXPECT_FALSE(call("Shell", "open", {{"path", 1}}).ok());
  // Refusal must come before the shell is asked, so none of these may have been recorded as
  // opened.
  EXPECT_TRUE(shell_.opened.empty());

  // When the address is good but the shell cannot open it, the shell's own words follow the fixed
  // start of the error.
  shell_.openError = "no handler for https";
  EXPECT_EQ(call("Shell", "open", {{"path", "https://x.org"}}).error().text,
            "failed to execute API: shell error: failed to open: no handler for https");
}

TEST_F(Services, UnknownCommandsStillComplete) {
  // A known module with an unknown command, then an unknown module. Both must answer with an
  // error, and call checks that they complete.
  EXPECT_FALSE(call("Fs", "writeFile", {{"path", "/tmp/x"}}).ok());
  EXPECT_FALSE(call("Http", "fetch").ok());
}

TEST(FileDrops, BecomePageEvents) {
  FakeShell shell;
  forwardFileDrops(shell);
  // forwardFileDrops installs the handler that the lines below call directly, in place of a real
  // drag.
  ASSERT_TRUE(shell.drop);
  shell.drop(DropKind::Hover, {"/home/ana/a"});
  shell.drop(DropKind::Drop, {"/home/ana/Estudio 1", "/media/x\"y", "/tmp/bad\xE9"});
  shell.drop(DropKind::Cancelled, {});
  ASSERT_EQ(shell.scripts.size(), 3u);
  EXPECT_EQ(shell.scripts[0], R"(window.__ZEL_EVENTS__.emit("file-drop-hover", ["/home/ana/a"]);)");
  // The paths become a JSON array inside the script. The quote in the second is escaped, and the
  // stray byte E9 in the third turns into U+FFFD (EF BF BD), so one bad name does not stop the
  // event.
  EXPECT_EQ(shell.scripts[1],
            "window.__ZEL_EVENTS__.emit(\"file-drop\", [\"/home/ana/Estudio "
            "1\",\"/media/x\\\"y\",\"/tmp/bad\xEF\xBF\xBD\"]);");
  // A cancelled drag carries null, not an empty list.
  EXPECT_EQ(shell.scripts[2], R"(window.__ZEL_EVENTS__.emit("file-drop-cancelled", null);)");
}

}  // namespace
}  // namespace zel
