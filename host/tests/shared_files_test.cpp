// The shared tables' rows that touch the disk, run against the POSIX file
// services: the local file protocol's answers (host/tests/cases/asset_answers.json)
// and reading text files (the readTextFile rows of host_rules.json). The Node
// stand-in's tests read the same rows.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "core/files/fs_services.h"
#include "core/protocols/file_protocol.h"
#include "temp_folder.h"

namespace zel {
namespace {

using nlohmann::json;

// Gives the slice of a file whose byte i is i % 251, without building the file. Two bytes from 500
// are 249 and 250, so the body of a range request can be worked out from its start and length.
std::string pattern(uint64_t start, uint64_t length) {
  std::string bytes(length, '\0');
  for (uint64_t i = 0; i < length; ++i) bytes[i] = static_cast<char>((start + i) % 251);
  return bytes;
}

// Returns the first header whose name matches exactly, case included. An absent header gives
// nullopt, which differs from one that is present but empty.
std::optional<std::string> header(const SchemeResponse& r, const std::string& name) {
  for (const auto& [k, v] : r.headers)
    if (k == name) return v;
  return std::nullopt;
}

TEST(SharedFiles, AssetAnswers) {
  std::ifstream in(std::string(ZEL_CASES_DIR) + "/asset_answers.json");
  ASSERT_TRUE(in) << "asset_answers.json";
  const json table = json::parse(in);
  const TempFolder folder("asset-answers");
  const std::string& root = folder.path();
  // Files are written before the folders exist, so their names must lie directly under the root.
  // Their contents follow the same pattern the bodies are compared with.
  for (const auto& [name, size] : table.at("files").items())
    std::ofstream(root + "/" + name, std::ios::binary) << pattern(0, size.get<uint64_t>());
  for (const auto& name : table.at("folders"))
    ASSERT_EQ(::mkdir((root + "/" + name.get<std::string>()).c_str(), 0755), 0);
  for (const auto& [name, target] : table.at("links").items())
    ASSERT_EQ(::symlink(target.get<std::string>().c_str(), (root + "/" + name).c_str()), 0);

  ASSERT_FALSE(table.at("answers").empty());
  for (const json& row : table.at("answers")) {
    SchemeRequest request;
    // A row gives either a whole address or a path below the temporary folder. The path is
    // appended as it stands, so any escapes it needs are in the table.
    request.url = row.contains("url") ? row.at("url").get<std::string>()
                                      : "asset://localhost" + root + "/" + row.at("path").get<std::string>();
    if (row.contains("range")) request.headers["range"] = row.at("range").get<std::string>();
    SCOPED_TRACE(row.dump());
    const SchemeResponse r = answerAssetRequest(request);
    EXPECT_EQ(r.status, row.at("status").get<int>());
    // Expected on every row whatever its status, so that the page can read the refusals too.
    EXPECT_EQ(header(r, "Access-Control-Allow-Origin"), "*");
    const json expected = row.value("headers", json::object());
    // A header the row does not mention must be missing from the answer, so an extra one fails as
    // much as a wrong value.
    for (const char* name : {"Content-Range", "Content-Length", "Accept-Ranges", "Connection"}) {
      EXPECT_EQ(header(r, name), expected.contains(name) ? std::optional<std::string>(expected.at(name)) : std::nullopt)
          << name;
    }
    EXPECT_FALSE(r.file);  // every body of the table is small enough to be read into memory
    // The table gives the body as a pair of start and length; a length of 0 means an empty body.
    EXPECT_EQ(r.body, pattern(row.at("body").at(0), row.at("body").at(1)));
  }
}

TEST(SharedFiles, ReadTextFile) {
  std::ifstream in(ZEL_SHARED_CASES);
  ASSERT_TRUE(in) << ZEL_SHARED_CASES;
  const json table = json::parse(in);
  const TempFolder folder("text-files");
  const std::string& root = folder.path();
  ASSERT_FALSE(table.at("readTextFile").empty());
  // All files are made in a first pass and read in a second. A row with neither a slash at the end
  // nor hex is not created, which is how the table asks for a missing file.
  for (const json& row : table.at("readTextFile")) {
    const auto name = row.at("name").get<std::string>();
    if (name.back() == '/') {
      ASSERT_EQ(::mkdir((root + "/" + name).c_str(), 0755), 0);
    } else if (row.contains("hex")) {
      // Contents come as two hex digits per byte, because text that is not valid UTF-8 could not
      // be written in the JSON table.
      const auto hex = row.at("hex").get<std::string>();
      std::string bytes;
      for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
      std::ofstream(root + "/" + name, std::ios::binary) << bytes;
    }
  }
  for (const json& row : table.at("readTextFile")) {
    const auto name = row.at("name").get<std::string>();
    // Calls the reader directly, without registry or queue, so only its result and error text are
    // under test.
    const Result<std::string> read = readUtf8File(root + "/" + name);
    if (row.contains("error")) {
      // Dumping the name as JSON quotes and escapes it, so odd characters stay visible in a
      // failure message.
      EXPECT_EQ(read.error().text, row.at("error").get<std::string>()) << json(name).dump();
    } else {
      ASSERT_TRUE(read.ok()) << json(name).dump() << " " << read.error().text;
      EXPECT_EQ(read.value(), row.at("text").get<std::string>()) << json(name).dump();
    }
  }
}

}  // namespace
}  // namespace zel
