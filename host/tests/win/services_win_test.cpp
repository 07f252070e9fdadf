// The host services on real Windows services, run under Wine: known folders,
// listings (drive roots among them), text files, the local file protocol's
// file access, and the refusal of addresses that are not web URLs.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>

#include "../fake_shell.h"
#include "core/paths/windows_paths.h"
#include "core/protocols/file_protocol.h"
#include "core/services/services.h"
#include "win/body_stream.h"
#include "win/desktop_win.h"
#include "win/wide.h"

namespace zel {
namespace {

using nlohmann::json;

class WindowsServices : public ::testing::Test {
 protected:
  void SetUp() override {
    shell_.specialDirSource = [](SpecialDir which) { return win::knownFolder(which); };
    registerHostServices(registry_, shell_);
    wchar_t temp[MAX_PATH];
    ASSERT_GT(::GetTempPathW(MAX_PATH, temp), 0u);
    wchar_t dir[MAX_PATH];
    ASSERT_NE(::GetTempFileNameW(temp, L"zel", 0, dir), 0u);
    ::DeleteFileW(dir);
    ASSERT_TRUE(::CreateDirectoryW(dir, nullptr));
    dir_ = win::narrowLossy(dir);
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(win::widen(dir_)), ignored);
  }

  Outcome call(const std::string& module, const std::string& cmd, const json& args = json::object()) {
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

  void write(const std::string& name, const std::string& bytes) {
    std::ofstream(std::filesystem::path(win::widen(dir_ + "\\" + name)), std::ios::binary) << bytes;
  }

  FakeShell shell_;  // its standard folders are the real known folders (set up in SetUp)
  ServiceRegistry registry_;
  std::string dir_;
};

TEST_F(WindowsServices, KnownFoldersEndWithOneBackslash) {
  for (const char* cmd : {"downloadDir", "documentDir", "desktopDir", "homeDir"}) {
    const Outcome o = call("Path", cmd);
    ASSERT_TRUE(o.ok()) << cmd << ": " << o.error().text;
    const std::string path = o.value().get<std::string>();
    EXPECT_TRUE(isAbsolutePath(path, PathStyle::Windows)) << path;
    ASSERT_GE(path.size(), 2u);
    EXPECT_EQ(path.back(), '\\') << path;
    EXPECT_NE(path[path.size() - 2], '\\') << path;
  }
  // Downloads, Documents and Desktop sit below the profile folder unless redirected.
  const std::string home = call("Path", "homeDir").value().get<std::string>();
  EXPECT_EQ(call("Path", "downloadDir").value().get<std::string>().rfind(home, 0), 0u);
}

TEST_F(WindowsServices, OsTypeIsWindows) { EXPECT_EQ(call("Os", "type").value(), "Windows_NT"); }

TEST_F(WindowsServices, ResolveUsesDrivesAndBackslashes) {
  EXPECT_EQ(call("Path", "resolve", {{"paths", {"D:\\Estudio_1\\IMAGENES", ".."}}}).value(), "D:\\Estudio_1");
  EXPECT_EQ(call("Path", "resolve", {{"paths", {"D:\\", ".."}}}).value(), "D:\\");
  const std::string cwd = call("Path", "resolve", {{"paths", json::array()}}).value().get<std::string>();
  EXPECT_TRUE(isAbsolutePath(cwd, PathStyle::Windows)) << cwd;
}

TEST_F(WindowsServices, ReadDirListsOneLevelAsGiven) {
  write("IM000001", "x");
  ASSERT_TRUE(::CreateDirectoryW(win::widen(dir_ + "\\.meta").c_str(), nullptr));
  ASSERT_TRUE(::CreateDirectoryW(win::widen(dir_ + "\\T\xC3\xB3rax").c_str(), nullptr));
  write("T\xC3\xB3rax\\deeper", "y");

  for (const std::string& given : {dir_, dir_ + "\\", dir_ + "/"}) {
    const Outcome o = call("Fs", "readDir", {{"path", given}});
    ASSERT_TRUE(o.ok()) << o.error().text;
    std::map<std::string, json> byName;
    for (const auto& e : o.value()) byName[e["name"].get<std::string>()] = e;
    ASSERT_EQ(byName.size(), 3u) << o.value().dump();
    const std::string sep = given.back() == '\\' || given.back() == '/' ? "" : "\\";
    EXPECT_EQ(byName["IM000001"]["path"], given + sep + "IM000001");
    EXPECT_FALSE(byName["IM000001"].contains("children"));
    EXPECT_EQ(byName[".meta"]["children"], json::array());
    EXPECT_EQ(byName["T\xC3\xB3rax"]["children"], json::array());
    // Folders carry their identity (volume serial and file index); files do not.
    ASSERT_TRUE(byName[".meta"].contains("folderId"));
    EXPECT_NE(byName[".meta"]["folderId"], byName["T\xC3\xB3rax"]["folderId"]);
    EXPECT_FALSE(byName["IM000001"].contains("folderId"));
  }
  EXPECT_EQ(call("Fs", "readDir", {{"path", dir_ + "\\T\xC3\xB3rax\\.."}}).ok(), true);
}

TEST_F(WindowsServices, ReadDirFailures) {
  write("file", "x");
  ASSERT_TRUE(::CreateDirectoryW(win::widen(dir_ + "\\empty").c_str(), nullptr));
  EXPECT_EQ(call("Fs", "readDir", {{"path", dir_ + "\\empty"}}).value(), json::array());
  for (const std::string& bad : {dir_ + "\\file", dir_ + "\\missing", std::string(""), dir_ + std::string("\0x", 2)}) {
    const Outcome o = call("Fs", "readDir", {{"path", bad}});
    EXPECT_FALSE(o.ok()) << bad;
    EXPECT_EQ(o.error().text.rfind("failed to execute API: ", 0), 0u) << o.error().text;
    EXPECT_NE(o.error().text.find("(os error "), std::string::npos) << o.error().text;
  }
}

// Discovery lists the root of all 26 drive letters as "L://": a letter with
// a drive lists it, a letter without one rejects, and nothing hangs.
TEST_F(WindowsServices, DriveRootsListOnlyWhereADriveExists) {
  const DWORD drives = ::GetLogicalDrives();
  int missing = 0;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const std::string root = std::string(1, letter) + "://";
    const bool present = (drives >> (letter - 'A')) & 1;
    const Outcome o = call("Fs", "readDir", {{"path", root}});
    if (!present) {
      ++missing;
      EXPECT_FALSE(o.ok()) << root;
      EXPECT_NE(o.error().text.find("(os error 3)"), std::string::npos) << root << ": " << o.error().text;
    } else if (letter == 'C') {
      ASSERT_TRUE(o.ok()) << o.error().text;
      ASSERT_FALSE(o.value().empty());
      for (const auto& e : o.value()) EXPECT_EQ(e["path"].get<std::string>().rfind("C://", 0), 0u) << e.dump();
    }
  }
  EXPECT_GT(missing, 0);
}

TEST_F(WindowsServices, ReadTextFileIsStrictUtf8) {
  write("bom.json", "\xEF\xBB\xBF{}");
  write("latin1.json", "caf\xE9");
  EXPECT_EQ(call("Fs", "readTextFile", {{"path", dir_ + "\\bom.json"}}).value(), "\xEF\xBB\xBF{}");
  EXPECT_EQ(call("Fs", "readTextFile", {{"path", dir_ + "/bom.json"}}).value(), "\xEF\xBB\xBF{}");
  EXPECT_EQ(call("Fs", "readTextFile", {{"path", dir_ + "\\latin1.json"}}).error().text,
            "failed to execute API: stream did not contain valid UTF-8");
  const Outcome missing = call("Fs", "readTextFile", {{"path", dir_ + "\\none"}});
  EXPECT_NE(missing.error().text.find("(os error 2)"), std::string::npos) << missing.error().text;
}

TEST_F(WindowsServices, ShellOpenRefusesWhatIsNotAWebUrl) {
  for (const char* bad : {"file:///C:/Windows/notepad.exe", "C:\\Windows\\notepad.exe", "notepad",
                          "ms-settings:", "javascript:alert(1)", "https://"}) {
    const Outcome o = call("Shell", "open", {{"path", bad}});
    EXPECT_FALSE(o.ok()) << bad;
    EXPECT_EQ(o.error().text.rfind("failed to execute API: shell error", 0), 0u) << o.error().text;
    // The desktop function refuses it on its own too, before the shell sees it.
    EXPECT_EQ(win::openWebUrl(bad).error().text, "not an http or https URL") << bad;
  }
  EXPECT_TRUE(shell_.opened.empty());
  EXPECT_TRUE(call("Shell", "open", {{"path", "https://example.org/study?id=1&utm_source=offline"}}).ok());
  EXPECT_EQ(shell_.opened, std::vector<std::string>{"https://example.org/study?id=1&utm_source=offline"});
}

TEST_F(WindowsServices, LocalFilesAreServedFromWindowsPaths) {
  std::string dicom(500, '\0');
  dicom.replace(128, 4, "DICM");
  write("Mis estudios IM1", dicom);
  write("a#1%41", "hash");
  std::string url = "asset://localhost/" + dir_ + "/Mis%20estudios%20IM1";
  for (char& c : url) {
    if (c == '\\') c = '/';  // as the web engine hands it over
  }
  SchemeResponse r = answerAssetRequest(SchemeRequest{url, {}}, PathStyle::Windows);
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, dicom);

  std::string hashed = "asset://localhost/" + dir_ + "\\a%231%2541";
  EXPECT_EQ(answerAssetRequest(SchemeRequest{hashed, {}}, PathStyle::Windows).body, "hash");

  r = answerAssetRequest(SchemeRequest{url, {{"range", "bytes=100-199"}}}, PathStyle::Windows);
  EXPECT_EQ(r.status, 206);
  EXPECT_EQ(r.body, dicom.substr(100, 100));

  for (const std::string& missing : {"asset://localhost/" + dir_, "asset://localhost/" + dir_ + "/none"}) {
    r = answerAssetRequest(SchemeRequest{missing, {}}, PathStyle::Windows);
    EXPECT_EQ(r.status, 404) << missing;
    EXPECT_TRUE(r.body.empty());
  }
}

// A body too large for memory is streamed from the file the protocol opened
// and checked: a file moved over the name in between is not what is sent.
TEST_F(WindowsServices, AStreamedBodyComesFromTheFileThatWasChecked) {
  std::string original(kMemoryBodyBytes + 1, '\0');
  for (size_t i = 0; i < original.size(); ++i) original[i] = static_cast<char>(i % 251);
  write("IM1", original);
  write("impostor", std::string(kMemoryBodyBytes + 1, 'x'));
  const SchemeResponse r =
      answerAssetRequest(SchemeRequest{"asset://localhost/" + dir_ + "/IM1", {}}, PathStyle::Windows);
  ASSERT_EQ(r.status, 200);
  ASSERT_TRUE(r.file);
  // Windows lets a file opened with delete sharing be replaced; Wine refuses
  // it. Either way the stream must give the bytes of the file that was checked.
  ::MoveFileExW(win::widen(dir_ + "\\impostor").c_str(), win::widen(dir_ + "\\IM1").c_str(), MOVEFILE_REPLACE_EXISTING);
  win::ComPtr<IStream> stream = win::streamToEnd(*r.file);
  ASSERT_TRUE(stream);
  std::string sent;
  std::string chunk(1 << 20, '\0');
  for (;;) {
    ULONG got = 0;
    const HRESULT hr = stream->Read(chunk.data(), static_cast<ULONG>(chunk.size()), &got);
    ASSERT_TRUE(SUCCEEDED(hr));
    sent.append(chunk.data(), got);
    if (hr == S_FALSE || got == 0) break;
  }
  EXPECT_EQ(sent, original);
}

}  // namespace
}  // namespace zel
