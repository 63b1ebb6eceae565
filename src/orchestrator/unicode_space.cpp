#include "orchestrator/unicode_space.h"

#include "text/white_space.h"

namespace qc::orchestrator {

char32_t next_char(std::string_view text, std::size_t& pos) {
  const auto b0 = static_cast<unsigned char>(text[pos]);
  auto cont = [&](std::size_t i) -> int {
    if (pos + i >= text.size()) return -1;
    const auto b = static_cast<unsigned char>(text[pos + i]);
    return (b & 0xC0) == 0x80 ? (b & 0x3F) : -1;
  };
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    int c1 = cont(1);
    if (c1 >= 0) {
      pos += 2;
      return static_cast<char32_t>(((b0 & 0x1F) << 6) | c1);
    }
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    int c1 = cont(1), c2 = cont(2);
    if (c1 >= 0 && c2 >= 0) {
      pos += 3;
      return static_cast<char32_t>(((b0 & 0x0F) << 12) | (c1 << 6) | c2);
    }
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    int c1 = cont(1), c2 = cont(2), c3 = cont(3);
    if (c1 >= 0 && c2 >= 0 && c3 >= 0) {
      pos += 4;
      return static_cast<char32_t>(((b0 & 0x07) << 18) | (c1 << 12) | (c2 << 6) | c3);
    }
  }
  pos += 1;
  return b0;
}

std::string_view trim_unicode(std::string_view text) {
  // ASCII ends (nearly every agent line) need no decoding.
  auto ascii_space = [](unsigned char c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); };
  while (!text.empty() && static_cast<unsigned char>(text.front()) < 0x80 && ascii_space(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) < 0x80 && ascii_space(text.back()))
    text.remove_suffix(1);
  if (text.empty() ||
      (static_cast<unsigned char>(text.front()) < 0x80 && static_cast<unsigned char>(text.back()) < 0x80))
    return text;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t p = start;
    if (!qc::text::is_white_space(next_char(text, p))) break;
    start = p;
  }
  std::size_t end = start, pos = start;
  while (pos < text.size()) {
    if (!qc::text::is_white_space(next_char(text, pos))) end = pos;
  }
  return text.substr(start, end - start);
}

}  // namespace qc::orchestrator
