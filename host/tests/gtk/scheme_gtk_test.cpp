// The GTK back end streams a large answer from the file the protocol checked,
// never from the path again.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "../temp_folder.h"
#include "core/protocols/file_protocol.h"
#include "gtk/scheme_gtk.h"

namespace zel {
namespace {

std::string pattern(size_t n) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>(i % 251);
  return s;
}

std::string readAll(GInputStream* stream) {
  std::string out;
  char buf[65536];
  for (;;) {
    GError* error = nullptr;
    const gssize n = g_input_stream_read(stream, buf, sizeof buf, nullptr, &error);
    EXPECT_GE(n, 0) << (error ? error->message : "");
    if (error) g_error_free(error);
    if (n <= 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  return out;
}

class SpanStream : public ::testing::Test {
 protected:
  std::string write(const std::string& name, const std::string& bytes) { return folder_.write(name, bytes); }
  TempFolder folder_{"scheme-gtk"};
  std::string dir_ = folder_.path();
};

TEST_F(SpanStream, ReadsTheCheckedFileAfterTheNameIsSwapped) {
  const std::string original = pattern(kMemoryBodyBytes + 1);
  const std::string path = write("IM1", original);
  const std::string impostor = write("impostor", std::string(kMemoryBodyBytes + 1, 'x'));
  const SchemeResponse r = answerAssetRequest({"asset://localhost" + path, {}});
  ASSERT_TRUE(r.file);
  ASSERT_EQ(::rename(impostor.c_str(), path.c_str()), 0);  // swapped between the check and the response
  GInputStream* stream = gtk::streamToEnd(*r.file);
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(readAll(stream), original);
  g_object_unref(stream);
}

TEST_F(SpanStream, StartsAtTheOffsetAndOnlyRunsToTheEnd) {
  const std::string bytes = pattern(100000);
  const std::shared_ptr<NativeFile> file = NativeFile::openRegular(write("IM2", bytes));
  ASSERT_TRUE(file);
  GInputStream* tail = gtk::streamToEnd(FileSpan{file, 60000, 40000});
  ASSERT_NE(tail, nullptr);
  EXPECT_EQ(readAll(tail), bytes.substr(60000));
  g_object_unref(tail);
  // One open file, streamed again from its start.
  GInputStream* whole = gtk::streamToEnd(FileSpan{file, 0, 100000});
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(readAll(whole), bytes);
  g_object_unref(whole);
  EXPECT_EQ(gtk::streamToEnd(FileSpan{file, 0, 50000}), nullptr);  // stops short: read into memory instead
}

}  // namespace
}  // namespace zel
