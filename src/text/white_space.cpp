#include "text/white_space.h"

#include "text/utf8.h"

namespace qc::text {
namespace {

char32_t decode(std::string_view s, std::size_t i, std::size_t len) {
  const auto c = static_cast<unsigned char>(s[i]);
  if (len == 1) return c;
  char32_t cp = c & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
  for (std::size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  return cp;
}

}  // namespace

namespace {
bool ascii_space(char c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); }
}  // namespace

std::string_view trim_end(std::string_view text) {
  // Most texts have ASCII ends, which need no decoding.
  while (!text.empty() && ascii_space(text.back())) text.remove_suffix(1);
  std::size_t end = text.size();
  while (end > 0) {
    // Step back to the start of the last character.
    std::size_t start = end - 1;
    while (start > 0 && end - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    const std::size_t len = utf8_sequence_length(text, start);
    if (len != end - start || !is_white_space(decode(text, start, len))) break;
    end = start;
  }
  return text.substr(0, end);
}

std::string_view trim(std::string_view text) {
  while (!text.empty() && ascii_space(text.front())) text.remove_prefix(1);
  std::size_t begin = 0;
  while (begin < text.size()) {
    const std::size_t len = utf8_sequence_length(text, begin);
    if (len == 0 || !is_white_space(decode(text, begin, len))) break;
    begin += len;
  }
  return trim_end(text.substr(begin));
}

}  // namespace qc::text
