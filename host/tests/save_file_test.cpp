// Dialog.savePng: the rule that turns the page's bytes into a file the user
// chose, from the table of cases the Node stand-in also runs
// (host/tests/cases/save_file.json), and the write's clean-up when the disc
// fails part way. Portable: it runs in the Linux and the Windows suites.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "core/platform.h"
#include "core/services/save_file.h"
#include "fake_shell.h"

namespace zel {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Parsed on first use and kept for the rest of the run. If the load throws, the static stays unset
// and the next caller tries again.
const json& cases() {
  static const json table = [] {
    std::ifstream in(std::string(ZEL_CASES_DIR) + "/save_file.json");
    if (!in) throw std::runtime_error("cannot read save_file.json");
    return json::parse(in);
  }();
  return table;
}

// The tests' own encoder, used to build request bodies and to check decodeBase64 by a round trip.
// Each group of up to three bytes becomes a 24-bit word, read back as four 6-bit digits.
std::string encodeBase64(const std::string& bytes) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const size_t n = std::min<size_t>(3, bytes.size() - i);
    uint32_t word = 0;
    // Missing bytes count as zero. The cast to unsigned char matters: a negative char would be
    // sign-extended and overwrite the bytes already in the word with ones.
    for (size_t k = 0; k < 3; ++k) word = (word << 8) | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0);
    // n bytes fill n + 1 digits and the rest is padding. For "f" the word is 0x660000, which gives
    // digits 25 and 32, so "Zg==".
    for (size_t k = 0; k < 4; ++k) out.push_back(k <= n ? kDigits[(word >> (18 - 6 * k)) & 63] : '=');
  }
  return out;
}

// Paths as the host's UTF-8 text, both ways (std::string alone is the
// system's code page on Windows).
fs::path pathOf(const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }
std::string textOf(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

std::string readWhole(const fs::path& file) {
  // Binary mode keeps Windows from translating line endings, so the comparison is byte for byte.
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(textOf(entry.path().filename()));
  // A directory iterator promises no order, so the names are sorted to make two listings
  // comparable.
  std::sort(names.begin(), names.end());
  return names;
}

// A fresh folder under the system's temporary folder, removed afterwards.
struct Folder {
  Folder() {
    std::random_device random;
    path = fs::temp_directory_path() / ("zel-save-" + std::to_string(random()));
    fs::create_directories(path);
  }
  ~Folder() {
    // An exception leaving a destructor would end the whole test program, so removal uses the
    // overload that reports through an error code.
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  fs::path path;
};

TEST(SaveFile, OffersASafeFileName) {
  // Without this check an empty table would pass, since the loop would test nothing.
  ASSERT_FALSE(cases().at("names").empty());
  for (const json& row : cases().at("names")) {
    const auto requested = row.at("requested").get<std::string>();
    EXPECT_EQ(suggestedFileName(requested, "png"), row.at("name").get<std::string>()) << requested;
  }
}

TEST(SaveFile, DecodesBase64Exactly) {
  std::string all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
  for (size_t n = 0; n <= 5; ++n) {
    // The slices have lengths 0, 41, 82, 123, 164 and 205, which cover all three tail lengths, and
    // each ends within the 256 bytes. For n = 1 it is 41 bytes from 210 to 250, so high bytes are
    // included.
    const std::string bytes = all.substr(250 - n * 40, n * 41 % 256);
    EXPECT_EQ(decodeBase64(encodeBase64(bytes)), bytes) << n;
  }
  // These are wrong lengths, a group with a single digit, padding that is not at the end, the URL
  // alphabet's - and _, and a space. Each must be refused outright, not decoded in part.
  for (const char* bad : {"A", "AB=", "A===", "AB=C", "AB-_", "AAAA AAA", "=AAA"})
    EXPECT_FALSE(decodeBase64(bad)) << bad;
}

TEST(SaveFile, AnswersTheTableOfRequests) {
  for (const json& row : cases().at("requests")) {
    const std::string name = row.at("case").get<std::string>();
    SCOPED_TRACE(name);
    // Folder, shell and registry are made anew for each row, so no dialog or file carries over to
    // the next.
    Folder folder;
    FakeShell shell;
    ServiceRegistry registry;
    registerSaveFile(registry, shell);

    std::string bytes;
    json args = {{"name", row.at("name")}};
    if (row.contains("bytesOfLength")) {
      // Large bodies appear in the table as a length only and are sent as that many zero bytes.
      bytes.assign(row.at("bytesOfLength").get<size_t>(), '\0');
      args["bytes"] = encodeBase64(bytes);
    } else {
      // Sent just as the table has it, since a row may hold something other than a string. The
      // decoded copy below is what a written file is compared with.
      args["bytes"] = row.at("bytes");
      if (row.at("bytes").is_string()) bytes = decodeBase64(row.at("bytes").get<std::string>()).value_or("");
    }
    fs::path target;
    // Without a dialog string the shell's savePicked keeps its initial value and target stays
    // empty.
    if (row.contains("dialog") && row.at("dialog").is_string()) {
      target = folder.path / pathOf(row.at("dialog").get<std::string>());
      shell.savePicked = textOf(target);
    }
    if (row.contains("existing")) std::ofstream(target, std::ios::binary) << row.at("existing").get<std::string>();
    if (row.value("existingFolder", false)) fs::create_directory(target);
    // Taken after the row's own file or folder is in place and before the request, so a refused or
    // cancelled save can be shown to change no names.
    const std::vector<std::string> before = namesIn(folder.path);

    int calls = 0;
    Outcome outcome;
    registry.dispatch("Dialog", "savePng", args, [&](Outcome o) {
      ++calls;
      outcome = std::move(o);
    });
    shell.drain();
    // Stops here on a wrong count, because the checks below read an outcome that only the callback
    // sets.
    ASSERT_EQ(calls, 1);
    // The row also says whether the user is asked at all, so a request that must be refused before
    // the dialog fails if the dialog appears.
    EXPECT_EQ(!shell.saveDialogs.empty(), row.at("dialogShown").get<bool>());
    if (!shell.saveDialogs.empty()) {
      EXPECT_EQ(shell.saveDialogs[0].suggestedName, suggestedFileName(row.at("name").get<std::string>(), "png"));
      EXPECT_EQ(shell.saveDialogs[0].extension, "png");
    }

    // A row ends in one of three ways: the file is written and its path returned, an error is
    // returned, or the answer is a successful null with the folder unchanged.
    if (row.value("written", false)) {
      ASSERT_TRUE(outcome) << outcome.error().text;
      EXPECT_EQ(outcome.value(), json(textOf(target)));
      // Compared inside EXPECT_TRUE so that a mismatch does not print both contents, which may be
      // large.
      EXPECT_TRUE(readWhole(target) == bytes);
      // The chosen file must be the only name left, so a leftover temporary file fails the row
      // too.
      EXPECT_EQ(namesIn(folder.path), std::vector<std::string>{textOf(target.filename())});
    } else if (row.contains("error") || row.contains("errorStart")) {
      ASSERT_FALSE(outcome);
      if (row.contains("error"))
        EXPECT_EQ(outcome.error().text, row.at("error").get<std::string>());
      else
        EXPECT_EQ(outcome.error().text.rfind(row.at("errorStart").get<std::string>(), 0), 0u) << outcome.error().text;
      EXPECT_EQ(namesIn(folder.path), before);  // nothing written, nothing left behind
    } else {
      ASSERT_TRUE(outcome) << outcome.error().text;
      EXPECT_EQ(outcome.value(), json(nullptr));
      EXPECT_EQ(namesIn(folder.path), before);
    }
  }
}

// The disc fills up part way through: the half-written temporary file goes,
// the file the user chose keeps what it held.
TEST(SaveFile, RemovesAHalfWrittenFileWhenTheDiscFails) {
  Folder folder;
  const fs::path target = folder.path / "kept.png";
  std::ofstream(target, std::ios::binary) << "what was there";
  // Only writeNew is replaced below; the other operations stay the native ones, so the clean-up
  // really acts on the disk.
  FileWriter failing = nativeFileWriter();
  failing.writeNew = [](const std::string& path, const std::string& bytes, bool& created) -> Result<void> {
    // Leaves half of the bytes on disk, "new " out of "new bytes", as a full disc would.
    std::ofstream(pathOf(path), std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    // Reports that the file was made by this write, which is what entitles saveWhole to remove it.
    // The next test covers the opposite case.
    created = true;
    return Error{"failed to execute API: No space left on device (os error 28)"};
  };
  const Result<void> saved = saveWhole(textOf(target), "new bytes", failing, 0x1234);
  ASSERT_FALSE(saved);
  EXPECT_EQ(saved.error().text, "failed to execute API: No space left on device (os error 28)");
  EXPECT_EQ(namesIn(folder.path), std::vector<std::string>{"kept.png"});
  EXPECT_EQ(readWhole(target), "what was there");
}

TEST(SaveFile, WritesBesideTheTargetFirst) {
  // The separator follows the host's path style, because this test runs on Linux and on Windows.
  const std::string sep = kHostPathStyle == PathStyle::Windows ? "\\" : "/";
  // The temporary name stays in the target's folder, starts with a dot and carries the number as
  // 16 hex digits, so 0xabc is padded to 0000000000000abc.
  EXPECT_EQ(temporaryPathBeside("a" + sep + "b" + sep + "x.png", 0xabc),
            "a" + sep + "b" + sep + ".x.png.0000000000000abc.part");
  // A bare file name has no folder part, and none is put in front of it.
  EXPECT_EQ(temporaryPathBeside("x.png", 1), ".x.png.0000000000000001.part");
  // Another file whose write fails never removes a file it did not make.
  FileWriter refused = nativeFileWriter();
  int removed = 0;
  refused.writeNew = [](const std::string&, const std::string&, bool& created) -> Result<void> {
    // The name was already taken, so the file there belongs to someone else and must be left
    // alone.
    created = false;
    return Error{"failed to execute API: File exists (os error 17)"};
  };
  // Counts the calls and claims success; the count must still be 0 after the failed save.
  refused.remove = [&removed](const std::string&) { return ++removed > 0; };
  EXPECT_FALSE(saveWhole("x.png", "b", refused, 7));
  EXPECT_EQ(removed, 0);
}

}  // namespace
}  // namespace zel
