#pragma once
// ASCII-only case folding, for names and wire words that compare without regard to case; text
// for people goes through full Unicode rules instead.

#include <string>
#include <string_view>

namespace qc::text {

constexpr char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = ascii_lower(c);
  return out;
}

}  // namespace qc::text
