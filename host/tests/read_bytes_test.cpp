// The host's checks before it passes a file to the page's fast byte path, run
// from the table the Node stand-in and the page run too.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "core/backend/web_extension_dir.h"
#include "posix/read_bytes.h"
#include "temp_folder.h"

namespace zel {
namespace {

std::string replaceRoot(std::string text, const std::string& root) {
  const std::string key = "{root}";
  for (size_t at; (at = text.find(key)) != std::string::npos;) text.replace(at, key.size(), root);
  return text;
}

// Builds the table's entries in `root`.
void makeEntries(const std::string& root, const nlohmann::json& entries) {
  for (const auto& [name, entry] : entries.items()) {
    const std::string path = root + "/" + name;
    const std::string kind = entry["kind"];
    if (kind == "dir") {
      std::filesystem::create_directory(path);
    } else if (kind == "fifo") {
      ::mkfifo(path.c_str(), 0600);
    } else {
      std::ofstream out(path, std::ios::binary);
      for (int i = 0; i < entry["bytes"].get<int>(); i++) out.put(static_cast<char>(i % 251));
      out.close();
      if (entry.contains("mode")) ::chmod(path.c_str(), entry["mode"].get<int>());
    }
  }
}

TEST(ReadBytes, ChecksEveryRequestByTheSharedTable) {
  const std::string cases = std::string(ZEL_CASES_DIR) + "/read_bytes.json";
  std::ifstream in(cases);
  ASSERT_TRUE(in) << cases;
  const nlohmann::json table = nlohmann::json::parse(in);
  const TempFolder folder("read-bytes");
  const std::string& root = folder.path();
  makeEntries(root, table["entries"]);
  for (const auto& c : table["cases"]) {
    const std::string what = c["what"];
    if (c.value("notAsRoot", false) && ::geteuid() == 0) continue;  // root reads any file
    const std::string path = replaceRoot(c["path"], root);
    const uint64_t offset = c.value("offset", 0);
    auto result = openForReadBytes(path, offset);
    if (c.contains("error")) {
      ASSERT_FALSE(result.ok()) << what;
      EXPECT_EQ(result.error().text, c["error"].get<std::string>()) << what;
      continue;
    }
    ASSERT_TRUE(result.ok()) << what << ": " << result.error().text;
    const OpenedFile& file = result.value();
    EXPECT_EQ(file.size, c["expect"]["size"].get<uint64_t>()) << what;
    // The descriptor is read-only, closed on exec, and reads the file's bytes.
    EXPECT_EQ(::fcntl(file.fd.get(), F_GETFL) & O_ACCMODE, O_RDONLY) << what;
    EXPECT_TRUE(::fcntl(file.fd.get(), F_GETFD) & FD_CLOEXEC) << what;
    const uint64_t start = c["expect"]["offset"];
    unsigned char byte = 0;
    if (start < file.size) {
      ASSERT_EQ(::pread(file.fd.get(), &byte, 1, static_cast<off_t>(start)), 1) << what;
      EXPECT_EQ(byte, start % 251) << what;
    }
  }
}

TEST(ReadBytes, ClosesTheDescriptorWithTheOpenedFile) {
  const TempFolder folder("read-bytes");
  const std::string path = folder.write("f", "abc");
  int fd = -1;
  {
    auto result = openForReadBytes(path, 0);
    ASSERT_TRUE(result.ok());
    fd = result->fd.get();
    EXPECT_EQ(::fcntl(fd, F_GETFD), FD_CLOEXEC);
  }
  EXPECT_EQ(::fcntl(fd, F_GETFD), -1);
  EXPECT_EQ(errno, EBADF);
}

TEST(WebExtensionDir, LooksBesideTheExecutableThenInItsLibFolder) {
  EXPECT_EQ(webExtensionDirCandidates("/opt/zel/zel-pacs-offline"),
            (std::vector<std::string>{"/opt/zel/web-extensions", "/opt/lib/zel-pacs-offline/web-extensions"}));
  EXPECT_EQ(webExtensionDirCandidates("/usr/bin/zel-pacs-offline"),
            (std::vector<std::string>{"/usr/bin/web-extensions", "/usr/lib/zel-pacs-offline/web-extensions"}));
  EXPECT_EQ(webExtensionDirCandidates("/zel-pacs-offline"),
            (std::vector<std::string>{"/web-extensions", "/lib/zel-pacs-offline/web-extensions"}));
  EXPECT_TRUE(webExtensionDirCandidates("zel-pacs-offline").empty());
  EXPECT_TRUE(webExtensionDirCandidates("").empty());
}

}  // namespace
}  // namespace zel
