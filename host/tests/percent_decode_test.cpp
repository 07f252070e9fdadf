#include "core/urls/percent_decode.h"

#include <gtest/gtest.h>

namespace {

struct DecodeCase {
  std::string in;
  std::string out;
};

class PercentDecode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(PercentDecode, Decodes) { EXPECT_EQ(zel::percentDecodeUtf8(GetParam().in), GetParam().out); }

INSTANTIATE_TEST_SUITE_P(
    Cases, PercentDecode,
    ::testing::Values(DecodeCase{"/a%20b", "/a b"}, DecodeCase{"/zip%2Esvg", "/zip.svg"},
                      DecodeCase{"/zip%2esvg", "/zip.svg"}, DecodeCase{"%2F", "/"},
                      DecodeCase{"/%C3%A9t%C3%A9", "/\xC3\xA9t\xC3\xA9"},
                      // "%" without two hex digits stays
                      DecodeCase{"100%", "100%"}, DecodeCase{"%4", "%4"}, DecodeCase{"%zz%41", "%zzA"},
                      DecodeCase{"%%41", "%A"}, DecodeCase{"%", "%"},
                      // decoding happens once only
                      DecodeCase{"%2541", "%41"},
                      // invalid UTF-8 after decoding becomes U+FFFD
                      DecodeCase{"/%E9", "/\xEF\xBF\xBD"}, DecodeCase{"%FF%FE", "\xEF\xBF\xBD\xEF\xBF\xBD"},
                      DecodeCase{"%C3", "\xEF\xBF\xBD"}, DecodeCase{"%E2%82x", "\xEF\xBF\xBDx"},
                      // overlong, surrogate and beyond U+10FFFF
                      DecodeCase{"%C0%AF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
                      DecodeCase{"%ED%A0%80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
                      DecodeCase{"%F4%90%80%80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
                      DecodeCase{"%F0%9F%98%80", "\xF0\x9F\x98\x80"},
                      DecodeCase{std::string("%00", 3), std::string(1, '\0')}));

TEST(Utf8Lossy, RawBytesAndMaximalSubparts) {
  EXPECT_EQ(zel::utf8Lossy("plain"), "plain");
  EXPECT_EQ(zel::utf8Lossy("a\x80z"), "a\xEF\xBF\xBDz");
  // a truncated 3-byte sequence counts as one replacement, then the next byte is read afresh
  EXPECT_EQ(zel::utf8Lossy("\xE2\x82"
                           "A"),
            "\xEF\xBF\xBD"
            "A");
  EXPECT_EQ(zel::utf8Lossy("\xF0\x9F\x98"), "\xEF\xBF\xBD");
  EXPECT_EQ(zel::utf8Lossy("\xC3\xA9\xC3"), "\xC3\xA9\xEF\xBF\xBD");
}

}  // namespace
