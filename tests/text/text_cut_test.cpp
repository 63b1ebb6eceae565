#include "text/text_cut.h"

#include <gtest/gtest.h>

namespace qc::text {
namespace {

TEST(CutBytes, CutsAtACharacterAndEndsInAnEllipsisWithinTheLimit) {
  struct Case {
    std::string text;
    std::size_t max;
    std::string cut;
  };
  const Case cases[] = {
      {"short", 5, "short"},
      {"abcdefgh", 7, "abcd\xE2\x80\xA6"},
      // "é" is two bytes: it is not split, and the ellipsis still fits.
      {"ab\xC3\xA9" "cdef", 6, "ab\xE2\x80\xA6"},
      {"ab\xC3\xA9" "cdef", 7, "ab\xC3\xA9\xE2\x80\xA6"},
      {"abcdef", 2, ""},  // no room for the ellipsis itself
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text + " to " + std::to_string(c.max));
    const std::string cut = cut_bytes(c.text, c.max);
    EXPECT_EQ(cut, c.cut);
    EXPECT_LE(cut.size(), c.max);
  }
  // The cut text does not keep the original's memory.
  EXPECT_LT(cut_bytes(std::string(1 << 20, 'x'), 100).capacity(), 1000u);
}

TEST(LastLines, TheTailOfALogWithoutItsFinalLineFeed) {
  struct Case {
    std::string text;
    std::size_t count;
    std::string tail;
  };
  const Case cases[] = {
      {"", 3, ""},
      {"one", 3, "one"},
      {"a\nb\nc\nd\n", 2, "c\nd"},
      {"a\r\nb\r\n", 6, "a\nb"},
      {"a\n\nb", 2, "\nb"},  // a blank line inside counts
      {"a\nb", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(last_lines(c.text, c.count), c.tail);
  }
}

}  // namespace
}  // namespace qc::text
