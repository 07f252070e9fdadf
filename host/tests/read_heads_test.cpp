// Fs.readHeads through the registry, run from the table the Node stand-in
// runs too; on Linux and, cross-built, under Wine.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "core/services/read_heads.h"
#include "core/services/services.h"
#include "fake_shell.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zel {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

#ifdef _WIN32
// Table rows marked posixOnly, such as the fifos that Windows cannot make here, are left out
// wherever this is false, both when the files are made and when the requests are put together.
constexpr bool kPosix = false;
#else
constexpr bool kPosix = true;
#endif

// Root may read a file whatever its permission bits say, so a row that expects a refusal cannot
// hold for it; such rows carry notAsRoot.
bool runsAsRoot() {
#ifdef _WIN32
  return false;
#else
  return ::geteuid() == 0;
#endif
}

// Byte i is i % 251, so the pattern does not line up with powers of two: byte 256 is 5, not 0, and
// a head read from the wrong offset shows up.
std::string pattern(uint64_t count) {
  std::string bytes;
  for (uint64_t i = 0; i < count; i++) bytes += static_cast<char>(i % 251);
  return bytes;
}

// The table's {root} replaced in every string of `value`.
json withRoot(json value, const std::string& root) {
  if (value.is_string()) {
    std::string text = value;
    // The search starts again from the front after each replacement, so it ends only while root
    // itself does not contain {root}; 6 is the length of that mark.
    for (size_t at; (at = text.find("{root}")) != std::string::npos;) text.replace(at, 6, root);
    return text;
  }
  if (value.is_array() || value.is_object()) {
    // Iterating an object gives its values, so strings are replaced at any depth but keys stay as
    // they are.
    for (auto& item : value) item = withRoot(item, root);
  }
  return value;
}

class ReadHeads : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ifstream in(std::string(ZEL_CASES_DIR) + "/read_heads.json");
    ASSERT_TRUE(in);
    table_ = json::parse(in);
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    root_ = fs::temp_directory_path() / ("zel-read-heads-" + std::to_string(stamp));
    fs::create_directories(root_);
    for (const auto& [name, entry] : table_["entries"].items()) {
      if (entry.value("posixOnly", false) && !kPosix) continue;
      const fs::path path = root_ / name;
      const std::string kind = entry["kind"];
      if (kind == "dir") {
        // Makes one level only. The table's keys come out sorted, so a folder's own row is handled
        // before the rows inside it.
        fs::create_directory(path);
      } else if (kind == "fifo") {
#ifndef _WIN32
        ::mkfifo(path.string().c_str(), 0600);
#endif
      } else {
        // The unnamed stream closes at the end of this statement, so the bytes are written before
        // the mode below can take away access.
        std::ofstream(path, std::ios::binary) << pattern(entry["bytes"].get<uint64_t>());
#ifndef _WIN32
        if (entry.contains("mode")) ::chmod(path.string().c_str(), entry["mode"].get<int>());
#endif
      }
    }
    registerHostServices(registry_, shell_);
  }
  void TearDown() override {
    // With an error code, remove_all reports a failure here instead of throwing out of the
    // clean-up.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  // The callback writes to locals by reference, so the queue is drained before they go out of
  // scope. The count catches a request that never completes as well as one that completes twice.
  Outcome call(const json& args) {
    int calls = 0;
    Outcome result;
    registry_.dispatch("Fs", "readHeads", args, [&](Outcome o) {
      ++calls;
      result = std::move(o);
    });
    shell_.drain();
    EXPECT_EQ(calls, 1);
    return result;
  }

  json table_;
  fs::path root_;
  // Declared before the registry, whose services are given this shell, so it is destroyed after
  // the registry.
  FakeShell shell_;
  ServiceRegistry registry_;
};

TEST_F(ReadHeads, AnswersEveryFileInTheOrderAsked) {
  const std::string root = root_.string();
  for (const auto& batch : table_["batches"]) {
    const std::string what = batch["what"];
    json paths = json::array();
    json expected = json::array();
    for (const auto& file : batch["files"]) {
      // A skipped row adds to neither array, which keeps paths and expected in step.
      if ((file.value("posixOnly", false) && !kPosix) || (file.value("notAsRoot", false) && runsAsRoot())) continue;
      paths.push_back(withRoot(file["path"], root));
      if (file.contains("error")) {
        // A file that cannot be read gives an error in its own place; the request as a whole still
        // succeeds.
        expected.push_back({{"error", file["error"]}});
      } else {
        const uint64_t count = file["expect"]["count"];
        expected.push_back({{"size", file["expect"]["size"]}, {"bytes", base64(pattern(count))}});
      }
    }
    const Outcome answer = call({{"paths", paths}, {"length", batch["length"]}});
    ASSERT_TRUE(answer.ok()) << what << ": " << answer.error().text;
    EXPECT_EQ(answer.value(), expected) << what;
  }
}

TEST_F(ReadHeads, RefusesARequestOverItsCapsWhole) {
  const std::string root = root_.string();
  const std::string refusal = table_["refusal"];
  for (const auto& c : table_["refused"]) {
    json args = withRoot(c["args"], root);
    if (c.contains("repeat")) {
      // A long list is built from one repeated path, so the table need not spell it out; it
      // replaces any paths the row's args held.
      args["paths"] = json::array();
      for (int i = 0; i < c["repeat"]["count"].get<int>(); i++)
        args["paths"].push_back(withRoot(c["repeat"]["path"], root));
    }
    const Outcome answer = call(args);
    ASSERT_FALSE(answer.ok()) << c["what"];
    // rfind with position 0 matches only at the start, so 0 means the text begins with the
    // refusal; what follows it is free.
    EXPECT_EQ(answer.error().text.rfind(refusal, 0), 0u) << c["what"] << ": " << answer.error().text;
  }
}

TEST(Base64, EncodesEveryTailLength) {
  EXPECT_EQ(base64(""), "");
  EXPECT_EQ(base64("f"), "Zg==");
  EXPECT_EQ(base64("fo"), "Zm8=");
  EXPECT_EQ(base64("foo"), "Zm9v");
  EXPECT_EQ(base64("foob"), "Zm9vYg==");
  // The length is given because the string holds a NUL. The bytes ff 00 fe split into the digits
  // 63, 48, 3 and 62, which reaches both symbols of the alphabet, / and +.
  EXPECT_EQ(base64(std::string("\xff\x00\xfe", 3)), "/wD+");
}

}  // namespace
}  // namespace zel
