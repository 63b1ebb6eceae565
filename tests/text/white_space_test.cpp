#include "text/white_space.h"

#include <gtest/gtest.h>

namespace qc::text {
namespace {

TEST(WhiteSpace, TheUnicodeSetAndItsNeighbours) {
  for (char32_t c : {U'\t', U'\n', U'\v', U'\f', U'\r', U' ', U'\u0085', U'\u00A0', U'\u1680', U'\u2000', U'\u200A',
                     U'\u2028', U'\u2029', U'\u202F', U'\u205F', U'\u3000'})
    EXPECT_TRUE(is_white_space(c)) << static_cast<unsigned>(c);
  // Zero-width space, the Mongolian vowel separator and the byte-order mark are not white space.
  for (char32_t c : {U'\x08', U'\x0E', U'x', U'\u200B', U'\u180E', U'\uFEFF', U'\u2060', U'\u3001'})
    EXPECT_FALSE(is_white_space(c)) << static_cast<unsigned>(c);
}

TEST(WhiteSpace, TrimsWellFormedWhiteSpaceOnly) {
  struct Case {
    std::string_view text, trimmed, trimmed_end;
  };
  const Case cases[] = {
      {"", "", ""},
      {" \t\r\n ", "", ""},
      {"  a b  ", "a b", "  a b"},
      {"\u3000\u00A0x\u2028\u202F", "x", "\u3000\u00A0x"},
      {"\u200Bx\u200B", "\u200Bx\u200B", "\u200Bx\u200B"},  // zero-width space stays
      {"x\xC2", "x\xC2", "x\xC2"},                          // a cut sequence is not white space
      {"\xE3\x80", "\xE3\x80", "\xE3\x80"},
      {"\xC0\xA0x", "\xC0\xA0x", "\xC0\xA0x"},  // overlong space is not white space
      {"x \xE3\x80\x80", "x", "x"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(trim(c.text), c.trimmed) << c.text;
    EXPECT_EQ(trim_end(c.text), c.trimmed_end) << c.text;
    EXPECT_EQ(is_blank(c.text), c.trimmed.empty()) << c.text;
  }
}

}  // namespace
}  // namespace qc::text
