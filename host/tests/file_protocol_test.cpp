// The local file protocol: URL to path, range parsing, and the answers.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "core/protocols/file_protocol.h"
#include "core/protocols/ranges.h"
#include "temp_folder.h"

namespace zel {
namespace {

// ---- URL to path ----------------------------------------------------------

TEST(AssetUrlToPath, DecodesThePathAfterThePrefix) {
  const struct {
    const char* url;
    const char* path;
  } cases[] = {
      {"asset://localhost/home/ana/Mis%20estudios/IM1", "/home/ana/Mis estudios/IM1"},
      {"asset://localhost/tmp/%C3%A9t%C3%A9/IM1", "/tmp/\xC3\xA9t\xC3\xA9/IM1"},
      {"asset://localhost/tmp/a%2Fb", "/tmp/a/b"},
      {"asset://localhost/tmp/a%2fb", "/tmp/a/b"},
      {"asset://localhost/tmp/%2541", "/tmp/%41"},
      {"asset://localhost/tmp/a%23b%3Fc", "/tmp/a#b?c"},
      {"asset://localhost/tmp/x%E9y", "/tmp/x\xEF\xBF\xBDy"},  // lone Latin-1 byte → U+FFFD
      {"asset://localhost/tmp/%zz%4", "/tmp/%zz%4"},           // not escapes: kept
      {"asset://localhost/tmp/a?frame=1", "/tmp/a?frame=1"},   // a query stays part of the path
      {"asset://localhost", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(assetUrlToPath(c.url), c.path) << c.url;
}

// The table the page's convertFileSrc is tested against: the URL it builds
// and the URL the parser sends both decode to the listed path.
TEST(AssetUrlToPath, DecodesEveryUrlOfTheSharedTable) {
  std::ifstream in(std::string(ZEL_CASES_DIR) + "/asset-urls.json");
  ASSERT_TRUE(in) << "asset-urls.json";
  const auto table = nlohmann::json::parse(in);
  ASSERT_FALSE(table.at("cases").empty());
  for (const auto& c : table.at("cases")) {
    const auto path = c.at("path").get<std::string>();
    EXPECT_EQ(assetUrlToPath(c.at("url").get<std::string>()), path);
    EXPECT_EQ(assetUrlToPath(c.at("parsed").get<std::string>()), path);
  }
}

// ---- range parsing --------------------------------------------------------

// What a parse came to: ranges (possibly none), or one of the two errors.
enum class RangeStatus { Ranges, Invalid, Unsatisfiable };

RangeStatus statusOf(const Result<std::vector<ByteRange>, RangeError>& p) {
  if (p) return RangeStatus::Ranges;
  return p.error() == RangeError::Invalid ? RangeStatus::Invalid : RangeStatus::Unsatisfiable;
}

struct RangeCase {
  const char* value;
  uint64_t size;
  RangeStatus status;
  std::vector<std::pair<uint64_t, uint64_t>> ranges;  // start, length
};

TEST(RangeHeader, ParsesByTheRules) {
  using S = RangeStatus;
  const RangeCase cases[] = {
      {"bytes=0-99", 1000, S::Ranges, {{0, 100}}},
      {"bytes=0-", 1000, S::Ranges, {{0, 1000}}},
      {"bytes=0-", 2000000, S::Ranges, {{0, 2000000}}},
      {"bytes=-100", 1000, S::Ranges, {{900, 100}}},
      {"bytes=10-5,0-1", 1000, S::Invalid, {}},
      {"bytes=0-1,5-9", 1000, S::Ranges, {{0, 2}, {5, 5}}},
      {"bytes=", 1000, S::Ranges, {}},
      {"", 1000, S::Ranges, {}},
      {"bytes= , ,\t", 1000, S::Ranges, {}},
      {"bytes= 0 -\t9 , ", 1000, S::Ranges, {{0, 10}}},
      {"bytes=5-2000", 1000, S::Ranges, {{5, 995}}},
      {"bytes=0-99999999999999999999999", 1000, S::Ranges, {{0, 1000}}},
      {"bytes=-2000", 1000, S::Ranges, {{0, 1000}}},
      {"bytes=1000-", 1000, S::Unsatisfiable, {}},
      {"bytes=2000-5", 1000, S::Unsatisfiable, {}},  // past the end before the order check
      {"bytes=99999999999999999999999-", 1000, S::Unsatisfiable, {}},
      {"bytes=-0", 1000, S::Unsatisfiable, {}},
      {"bytes=1000-,0-1", 1000, S::Ranges, {{0, 2}}},
      {"bytes=1000-,x", 1000, S::Invalid, {}},
      {"bytes=0-1", 0, S::Unsatisfiable, {}},
      {"bytes=-5", 0, S::Unsatisfiable, {}},  // an empty file has no last bytes
      {"Bytes=0-1", 1000, S::Invalid, {}},
      {"items=0-1", 1000, S::Invalid, {}},
      {"bytes=5", 1000, S::Invalid, {}},
      {"bytes=-", 1000, S::Invalid, {}},
      {"bytes=--5", 1000, S::Invalid, {}},
      {"bytes=+1-2", 1000, S::Invalid, {}},
      {"bytes=1-2x", 1000, S::Invalid, {}},
      {"bytes=0-1,10-5", 1000, S::Invalid, {}},
  };
  for (const auto& c : cases) {
    const auto p = parseRangeHeader(c.value, c.size);
    EXPECT_EQ(statusOf(p), c.status) << c.value << " on " << c.size;
    std::vector<std::pair<uint64_t, uint64_t>> got;
    if (p)
      for (const auto& r : *p) got.emplace_back(r.start, r.length);
    EXPECT_EQ(got, c.ranges) << c.value << " on " << c.size;
  }
}

TEST(RangeHeader, ServesAtMostAThirdOrOneChunk) {
  const struct {
    ByteRange asked;
    uint64_t size;
    uint64_t start, length;
  } cases[] = {
      {{0, 100}, 1000, 0, 100},
      {{0, 333}, 1000, 0, 333},   // exactly a third: as asked
      {{0, 334}, 1000, 0, 1000},  // more than a third: a chunk, cut at the end
      {{0, 1000}, 1000, 0, 1000},
      {{600, 400}, 1000, 600, 400},
      {{0, 2000000}, 2000000, 0, 409600},
      {{1000000, 1000000}, 2000000, 1000000, 409600},
      {{300000, 250000}, 600000, 300000, 300000},  // to the end of the file, more than asked
      {{0, 100000}, 2000000, 0, 100000},
  };
  for (const auto& c : cases) {
    const ByteRange r = rangeToServe(c.asked, c.size);
    EXPECT_EQ(r.start, c.start) << c.asked.start << "+" << c.asked.length << " of " << c.size;
    EXPECT_EQ(r.length, c.length) << c.asked.start << "+" << c.asked.length << " of " << c.size;
  }
}

// ---- answers --------------------------------------------------------------

class AssetAnswer : public ::testing::Test {
 protected:
  std::string write(const std::string& name, const std::string& bytes) { return folder_.write(name, bytes); }

  static std::string pattern(size_t n) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
    return s;
  }

  // The URL a page builds for a path: %, # and ? escaped, the rest as is
  // (the engine escapes spaces itself).
  static std::string urlFor(const std::string& path) {
    std::string url = "asset://localhost";
    for (char c : path) {
      if (c == '%')
        url += "%25";
      else if (c == '#')
        url += "%23";
      else if (c == '?')
        url += "%3F";
      else if (c == ' ')
        url += "%20";
      else
        url += c;
    }
    return url;
  }

  static SchemeResponse get(const std::string& url, std::optional<std::string> range = std::nullopt) {
    SchemeRequest req{url, {}};
    if (range) req.headers["range"] = *range;
    return answerAssetRequest(req);
  }

  static std::optional<std::string> header(const SchemeResponse& r, const std::string& name) {
    for (const auto& [k, v] : r.headers)
      if (k == name) return v;
    return std::nullopt;
  }

  // The bytes the back end would send.
  static std::string bodyOf(const SchemeResponse& r) {
    if (!r.file) return r.body;
    std::string out;
    EXPECT_TRUE(r.file->file->readAt(r.file->offset, r.file->length, out));
    return out;
  }

  static void expectCors(const SchemeResponse& r) {
    EXPECT_EQ(header(r, "Access-Control-Allow-Origin"), "*");
    const auto exposed = header(r, "Access-Control-Expose-Headers");
    ASSERT_TRUE(exposed);
    for (const char* h : {"Content-Type", "Content-Length", "Content-Range", "Accept-Ranges"})
      EXPECT_NE(exposed->find(h), std::string::npos) << h;
  }

  TempFolder folder_{"asset"};
  std::string dir_ = folder_.path();
};

TEST_F(AssetAnswer, RangeAnswersFollowTheRules) {
  const std::string small = pattern(1000), big = pattern(2000000);
  const std::string smallPath = write("IM1", small), bigPath = write("IM2", big);
  const struct {
    const std::string* path;
    const std::string* content;
    std::optional<std::string> range;
    int status;
    uint64_t start, length;    // of the served bytes
    const char* contentRange;  // nullptr: no such header
  } cases[] = {
      {&smallPath, &small, std::nullopt, 200, 0, 1000, nullptr},
      {&smallPath, &small, "bytes=0-99", 206, 0, 100, "bytes 0-99/1000"},
      {&smallPath, &small, "bytes=0-", 206, 0, 1000, "bytes 0-999/1000"},
      {&bigPath, &big, "bytes=0-", 206, 0, 409600, "bytes 0-409599/2000000"},
      {&bigPath, &big, std::nullopt, 200, 0, 2000000, nullptr},
      {&smallPath, &small, "bytes=-100", 206, 900, 100, "bytes 900-999/1000"},
      {&smallPath, &small, "bytes=0-1,5-9", 206, 0, 2, "bytes 0-1/1000"},
      {&smallPath, &small, "bytes=", 200, 0, 1000, nullptr},
      {&smallPath, &small, "", 200, 0, 1000, nullptr},
      {&smallPath, &small, "bytes=10-5,0-1", 416, 0, 0, "bytes */1000"},
      {&smallPath, &small, "bytes=5000-", 416, 0, 0, "bytes */1000"},
      {&smallPath, &small, "pages=1", 416, 0, 0, "bytes */1000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(*c.path + " range " + c.range.value_or("(none)"));
    const SchemeResponse r = get(urlFor(*c.path), c.range);
    EXPECT_EQ(r.status, c.status);
    expectCors(r);
    EXPECT_EQ(bodyOf(r), c.content->substr(c.start, c.length));
    EXPECT_EQ(header(r, "Content-Range"), c.contentRange ? std::optional<std::string>(c.contentRange) : std::nullopt);
    if (c.status == 206) {
      EXPECT_EQ(header(r, "Content-Length"), std::to_string(c.length));
      EXPECT_EQ(header(r, "Accept-Ranges"), "bytes");
      EXPECT_EQ(header(r, "Connection"), "Keep-Alive");
    } else {
      EXPECT_FALSE(header(r, "Content-Length"));
    }
    EXPECT_EQ(header(r, "Content-Type").has_value(), c.status != 416);
  }
}

TEST_F(AssetAnswer, SliceSizedBodiesComeFromMemoryLargerOnesAreStreamed) {
  const std::string slice = write("slice", pattern(2000000));
  const SchemeResponse whole = get(urlFor(slice));
  EXPECT_FALSE(whole.file);
  EXPECT_EQ(whole.body, pattern(2000000));
  const SchemeResponse part = get(urlFor(slice), "bytes=1000000-");
  EXPECT_FALSE(part.file);
  EXPECT_EQ(part.body, pattern(2000000).substr(1000000, 409600));

  const std::string path = write("big", pattern(kMemoryBodyBytes + 1));
  const SchemeResponse big = get(urlFor(path));
  ASSERT_TRUE(big.file);
  ASSERT_TRUE(big.file->file);
  EXPECT_EQ(big.file->file->size(), kMemoryBodyBytes + 1);
  EXPECT_EQ(big.file->offset, 0u);
  EXPECT_EQ(big.file->length, kMemoryBodyBytes + 1);
  EXPECT_TRUE(big.body.empty());
  EXPECT_EQ(bodyOf(big), pattern(kMemoryBodyBytes + 1));
}

// The answer carries the file it was checked against: a file renamed over the
// path between the check and the response is not what gets sent.
TEST_F(AssetAnswer, AStreamedBodyComesFromTheFileThatWasChecked) {
  const std::string original = pattern(kMemoryBodyBytes + 1);
  const std::string path = write("IM1", original);
  const std::string impostor = write("impostor", std::string(kMemoryBodyBytes + 1, 'x'));
  const SchemeResponse r = get(urlFor(path));
  ASSERT_TRUE(r.file);
  ASSERT_EQ(::rename(impostor.c_str(), path.c_str()), 0);
  EXPECT_EQ(bodyOf(r), original);
}

TEST_F(AssetAnswer, ContentTypeComesFromTheBytesSent) {
  std::string dicom(500, '\0');
  dicom.replace(128, 4, "DICM");
  const std::string dcm = write("IM000001", dicom);
  const std::string plain = write("IM1.dcm", std::string(500, '\0'));
  const std::string svg = write("pic.svg", "<svg xmlns='http://www.w3.org/2000/svg'/>");

  const SchemeResponse whole = get(urlFor(dcm));
  EXPECT_EQ(whole.status, 200);
  EXPECT_EQ(bodyOf(whole), dicom);
  EXPECT_EQ(header(whole, "Content-Type"), "application/dicom");

  EXPECT_EQ(header(get(urlFor(dcm), "bytes=0-150"), "Content-Type"), "application/dicom");
  EXPECT_EQ(header(get(urlFor(dcm), "bytes=10-20"), "Content-Type"), "text/html");  // signature not in the range
  EXPECT_EQ(header(get(urlFor(plain)), "Content-Type"), "text/html");
  EXPECT_EQ(header(get(urlFor(svg)), "Content-Type"), "image/svg+xml");
}

TEST_F(AssetAnswer, NamesWithUrlCharactersFetchTheirOwnBytes) {
  for (const std::string name : {"Mis estudios IM1", "a#b", "c?d", "%41", "A", "\xC3\xA9t\xC3\xA9"}) {
    const std::string path = write(name, "bytes of " + name);
    const SchemeResponse r = get(urlFor(path));
    EXPECT_EQ(r.status, 200) << name;
    EXPECT_EQ(bodyOf(r), "bytes of " + name);
  }
}

TEST_F(AssetAnswer, UnreadablePathsAnswer404WithTheCorsHeader) {
  const std::string file = write("IM1", "x");
  ASSERT_EQ(::mkdir((dir_ + "/folder").c_str(), 0755), 0);
  ASSERT_EQ(::mkfifo((dir_ + "/fifo").c_str(), 0644), 0);
  ASSERT_EQ(::symlink((dir_ + "/gone").c_str(), (dir_ + "/dead").c_str()), 0);
  const std::string urls[] = {
      urlFor(dir_ + "/missing"),
      urlFor(dir_ + "/folder"),
      urlFor(dir_ + "/dead"),
      urlFor(dir_ + "/fifo"),
      "asset://localhost",
      "asset://localhost/",
      urlFor(dir_ + "/IM1/x"),
      "asset://localhost" + file.substr(1),  // not absolute once the prefix is gone
      urlFor(file) + "%00.dcm",              // an escaped NUL must not cut the path short
  };
  for (const auto& url : urls) {
    for (const std::optional<std::string>& range :
         {std::optional<std::string>(), std::optional<std::string>("bytes=0-0")}) {
      SCOPED_TRACE(url + " range " + range.value_or("(none)"));
      const SchemeResponse r = get(url, range);
      EXPECT_EQ(r.status, 404);
      EXPECT_TRUE(r.body.empty());
      EXPECT_FALSE(r.file);
      expectCors(r);
      EXPECT_FALSE(header(r, "Content-Type"));
    }
  }
}

TEST_F(AssetAnswer, EmptyFileAnswersEmpty200) {
  const std::string path = write("empty", "");
  const SchemeResponse r = get(urlFor(path));
  EXPECT_EQ(r.status, 200);
  EXPECT_TRUE(r.body.empty());
  EXPECT_FALSE(r.file);
  EXPECT_EQ(get(urlFor(path), "bytes=0-").status, 416);
}

}  // namespace
}  // namespace zel
