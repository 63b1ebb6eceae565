#pragma once
// The Unicode White_Space characters, which every trim of typed and displayed text uses.

#include <string_view>

namespace qc::text {

constexpr bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// The text without White_Space characters at both ends. Only well-formed characters count:
// an invalid byte is never white space.
std::string_view trim(std::string_view text);
// The same at the end only.
std::string_view trim_end(std::string_view text);
inline bool is_blank(std::string_view text) { return trim(text).empty(); }

}  // namespace qc::text
