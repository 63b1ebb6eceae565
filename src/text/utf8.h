#pragma once
// UTF-8 sequences: which bytes are well-formed (no overlongs, no surrogates, nothing past
// U+10FFFF) and how ill-formed bytes become U+FFFD.

#include <cstddef>
#include <string>
#include <string_view>

namespace qc::text {

inline constexpr std::string_view kReplacementChar = "\xEF\xBF\xBD";  // U+FFFD

namespace detail {

// The length of the sequence the byte at `i` announces (0 for a byte that starts none), and
// how many of its bytes, from that one on, are as they must be (at least 1).
struct Utf8Prefix {
  std::size_t announced;
  std::size_t valid;
};

inline Utf8Prefix utf8_prefix(std::string_view s, std::size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  if (c < 0x80) return {1, 1};
  std::size_t len;
  unsigned char lo = 0x80, hi = 0xBF;  // the valid range of the second byte
  if (c >= 0xC2 && c <= 0xDF) {
    len = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    len = 3;
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    len = 4;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
  } else {
    return {0, 1};
  }
  std::size_t k = 1;
  for (; k < len && i + k < s.size(); ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if (b < (k == 1 ? lo : 0x80) || b > (k == 1 ? hi : 0xBF)) break;
  }
  return {len, k};
}

}  // namespace detail

// Length (1 to 4) of the well-formed sequence starting at byte `i` of `s`, or 0 when it is
// ill-formed or cut short. Inline: the JSON writer calls it for every non-ASCII character.
inline std::size_t utf8_sequence_length(std::string_view s, std::size_t i) {
  const detail::Utf8Prefix p = detail::utf8_prefix(s, i);
  return p.valid == p.announced ? p.valid : 0;
}

// Where utf8_sequence_length is 0: how many bytes at `i` form the maximal ill-formed subpart
// (the lead byte and the continuation bytes that were still valid), replaced by one U+FFFD.
inline std::size_t utf8_invalid_length(std::string_view s, std::size_t i) { return detail::utf8_prefix(s, i).valid; }

bool is_valid_utf8(std::string_view bytes);

// Appends the UTF-8 bytes of a code point (at most U+10FFFF; surrogates are written as they are,
// for a reader of escapes that has already checked them).
void append_code_point(std::string& out, char32_t cp);

// Bytes as UTF-8 text, each maximal ill-formed subpart replaced by one U+FFFD.
std::string utf8_lossy(std::string_view bytes);
// The same for a string that is given away: valid text (the usual case) is moved, not copied.
std::string sanitize_utf8(std::string bytes);

}  // namespace qc::text
