#include "core/protocols/content_type.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_view_literals;

std::string withPrefix(std::string_view prefix, size_t total = 64) {
  std::string s(prefix);
  s.resize(std::max(total, prefix.size()), 'x');
  return s;
}

std::string dicom(size_t total) {
  std::string s(128, '\0');
  s += "DICM";
  s.resize(total, '\x02');
  return s;
}

struct TypeCase {
  std::string path;
  std::string bytes;
  std::string type;
};

class ContentType : public ::testing::TestWithParam<TypeCase> {};

TEST_P(ContentType, Decides) {
  EXPECT_EQ(zel::contentTypeFor(GetParam().path, GetParam().bytes), GetParam().type) << "path " << GetParam().path;
}

INSTANTIATE_TEST_SUITE_P(
    Signatures, ContentType,
    ::testing::Values(TypeCase{"/f.bin", withPrefix(std::string("\0\0\1\0", 4)), "image/vnd.microsoft.icon"},
                      TypeCase{"/f.json", withPrefix("\x89PNG\r\n\x1A\n"), "image/png"},
                      TypeCase{"/IM000001", dicom(132), "application/dicom"},
                      TypeCase{"/IM000001", dicom(131), "text/html"},  // too short for the signature
                      TypeCase{"/x.js", withPrefix("GIF89a"), "image/gif"},
                      TypeCase{"/x", withPrefix("\xFF\xD8\xFF\xE0"), "image/jpeg"},
                      TypeCase{"/x", withPrefix("RIFF\x10\0\0\0WEBPVP8 "sv), "image/webp"},
                      TypeCase{"/x", withPrefix(std::string("BM\x36\0\0\0\0\0\0\0\x36\0\0\0", 14)), "image/bmp"},
                      TypeCase{"/x", "BM is not a bitmap when its header is text", "text/html"},
                      TypeCase{"/x", withPrefix(std::string("II*\0", 4)), "image/tiff"},
                      TypeCase{"/x", withPrefix("wOF2"), "font/woff2"}, TypeCase{"/x", withPrefix("wOFF"), "font/woff"},
                      TypeCase{"/x", withPrefix(std::string("\0\1\0\0\0", 5)), "font/ttf"},
                      TypeCase{"/x", withPrefix("OTTO"), "font/otf"},
                      TypeCase{"/x", withPrefix("PK\x03\x04"), "application/zip"},
                      TypeCase{"/x", withPrefix("\x1F\x8B\x08"), "application/gzip"},
                      TypeCase{"/x", withPrefix("7z\xBC\xAF\x27\x1C"), "application/x-7z-compressed"},
                      TypeCase{"/x", withPrefix("%PDF-1.7"), "application/pdf"},
                      TypeCase{"/codec.wasm", withPrefix(std::string("\0asm\1\0\0\0", 8)), "application/wasm"},
                      TypeCase{"/x.svg.html", "<?xml version=\"1.0\"?><svg/>", "text/xml"},
                      TypeCase{"/run", "#!/bin/sh\necho", "text/x-shellscript"},
                      TypeCase{"/x",
                               withPrefix("\0\0\0\x18"
                                          "ftypisom"sv),
                               "video/mp4"}));

INSTANTIATE_TEST_SUITE_P(Html, ContentType,
                         ::testing::Values(TypeCase{"/x.js", "<!doctype html><html>", "text/html"},
                                           TypeCase{"/x.js", " \t\r\n\f<HtMl lang=es>", "text/html"},
                                           TypeCase{"/x.json", "<p>para", "text/html"},
                                           TypeCase{"/x.json", "<a href>", "text/html"},
                                           TypeCase{"/x.json", "<!-- c -->", "text/html"},
                                           // the tag must be followed by a space or ">"
                                           TypeCase{"/x.json", "<abbr>", "application/json"},
                                           TypeCase{"/x.json", "<p", "application/json"},
                                           TypeCase{"/x.css", "<svg>", "text/css"}));

INSTANTIATE_TEST_SUITE_P(SvgAndSuffix, ContentType,
                         ::testing::Values(
                             // ".svg" skips sniffing, even for HTML bytes
                             TypeCase{"/missing.svg", "<!doctype html><html>", "image/svg+xml"},
                             TypeCase{"/upper.SVG", "<!doctype html><html>", "text/html"},
                             // a text byte-order mark is a "text/plain" match, which counts as none
                             TypeCase{"/bom.css",
                                      "\xEF\xBB\xBF"
                                      "body{}",
                                      "text/css"},
                             TypeCase{"/a.js", "(function () {", "text/javascript"}, TypeCase{"/a.css", "", "text/css"},
                             TypeCase{"/a.csv", "a,b", "text/csv"}, TypeCase{"/a.ico", "", "image/vnd.microsoft.icon"},
                             TypeCase{"/a.rtf", "x", "application/rtf"}, TypeCase{"/a.mp4", "x", "video/mp4"},
                             TypeCase{"/a.bin", "x", "application/octet-stream"},
                             TypeCase{"/a.json", "{}", "application/json"},
                             TypeCase{"/a.jsonld", "{}", "application/ld+json"}, TypeCase{"/a.html", "hi", "text/html"},
                             TypeCase{"/a.mjs", "x", "text/html"}, TypeCase{"/a.js.map", "{}", "text/html"},
                             TypeCase{"/robots.txt", "# robots\r\n", "text/html"},
                             TypeCase{"/IM1.dcm", "x", "text/html"}, TypeCase{"/a.JS", "x", "text/html"},
                             TypeCase{"noDot", "x", "text/html"}, TypeCase{"/dir.d/file", "x", "text/html"}));

}  // namespace
