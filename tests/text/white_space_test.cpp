#include "text/white_space.h"

#include <gtest/gtest.h>

namespace qc::text {
namespace {

TEST(WhiteSpace, TheUnicodeSetAndItsNeighbours) {
  for (char32_t c : {U'\t', U'\n', U'\v', U'\f', U'\r', U' ', U'\u0085', U'\u00A0', U'\u1680', U'\u2000',
                     U'\u200A', U'\u2028', U'\u2029', U'\u202F', U'\u205F', U'\u3000'})
    EXPECT_TRUE(is_white_space(c)) << static_cast<unsigned>(c);
  // Zero-width space, the Mongolian vowel separator and the byte-order mark are not white space.
  for (char32_t c : {U'\x08', U'\x0E', U'x', U'\u200B', U'\u180E', U'\uFEFF', U'\u2060', U'\u3001'})
    EXPECT_FALSE(is_white_space(c)) << static_cast<unsigned>(c);
}

}  // namespace
}  // namespace qc::text
