#include "text/utf8.h"

#include <gtest/gtest.h>

#include <vector>

namespace qc::text {
namespace {

const std::string fffd(kReplacementChar);

TEST(Utf8, ReplacesEachMaximalInvalidSubpart) {
  struct Case {
    std::string in, out;
  };
  const std::vector<Case> cases = {
      {"plain ascii", "plain ascii"},
      {"caf\xC3\xA9 \xE2\x80\xA6 \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x80\xA6 \xF0\x9F\x98\x80"},
      {"a\xFF"
       "b",
       "a" + fffd + "b"},
      {"\xC3", fffd},  // truncated at the end
      {"\xE2\x80"
       "x",
       fffd + "x"},                                     // truncated three-byte sequence: one mark
      {"\xED\xA0\x80", fffd + fffd + fffd},             // surrogate
      {"\xC0\xAF", fffd + fffd},                        // overlong
      {"\xE0\x80\xAF", fffd + fffd + fffd},             // overlong three-byte form
      {"\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},  // above U+10FFFF
      {"\xF0\x9F\x98", fffd},                           // truncated four-byte sequence
      // Past the eight-byte ASCII stride, so the fast path hands over in the middle.
      {"0123456789abcdef\x80xyz\xC3\xA9", "0123456789abcdef" + fffd + "xyz\xC3\xA9"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utf8_lossy(c.in), c.out) << c.in;
    EXPECT_EQ(sanitize_utf8(c.in), c.out) << c.in;
    EXPECT_EQ(is_valid_utf8(c.in), c.in == c.out) << c.in;
  }
}

TEST(Utf8, Validation) {
  EXPECT_TRUE(is_valid_utf8("plain ascii text that is long enough"));
  EXPECT_TRUE(is_valid_utf8("\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"));
  for (std::string_view bad : {"\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x82", "abc\xFF", "\x80"})
    EXPECT_FALSE(is_valid_utf8(bad)) << bad;
}

TEST(Utf8, SequenceLengthAtAnOffset) {
  const std::string s = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xE2\x82";
  EXPECT_EQ(utf8_sequence_length(s, 0), 1u);
  EXPECT_EQ(utf8_sequence_length(s, 1), 2u);
  EXPECT_EQ(utf8_sequence_length(s, 3), 3u);
  EXPECT_EQ(utf8_sequence_length(s, 6), 4u);
  EXPECT_EQ(utf8_sequence_length(s, 2), 0u);   // a continuation byte alone
  EXPECT_EQ(utf8_sequence_length(s, 10), 0u);  // cut short by the end
  EXPECT_EQ(utf8_invalid_length(s, 10), 2u);
  EXPECT_EQ(utf8_invalid_length(s, 2), 1u);
}

TEST(Utf8, CodePointsAreWrittenAtEveryLength) {
  struct Case {
    char32_t cp;
    std::string_view bytes;
  } cases[] = {{0x41, "A"},
               {0x7F, "\x7F"},
               {0x80, "\xC2\x80"},
               {0xE9, "\xC3\xA9"},
               {0x7FF, "\xDF\xBF"},
               {0x800, "\xE0\xA0\x80"},
               {0x20AC, "\xE2\x82\xAC"},
               {0xFFFF, "\xEF\xBF\xBF"},
               {0x10000, "\xF0\x90\x80\x80"},
               {0x1F600, "\xF0\x9F\x98\x80"},
               {0x10FFFF, "\xF4\x8F\xBF\xBF"}};
  for (const auto& c : cases) {
    std::string out = "x";
    append_code_point(out, c.cp);
    EXPECT_EQ(out.substr(1), c.bytes) << std::hex << static_cast<std::uint32_t>(c.cp);
    EXPECT_TRUE(is_valid_utf8(out));
    EXPECT_EQ(utf8_sequence_length(out, 1), c.bytes.size());
  }
}

}  // namespace
}  // namespace qc::text
