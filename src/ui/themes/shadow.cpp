#include "ui/themes/shadow.h"

#include <charconv>
#include <string>

namespace qc::metal {
namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// A decimal number with optional sign and fraction (".5" included), nothing else.
bool read_length(std::string_view token, float& out) {
  while (token.size() >= 2 && token.substr(token.size() - 2) == "px") token.remove_suffix(2);
  if (token.empty()) return false;
  std::string text(token);
  if (text.front() == '+') text.erase(0, 1);
  if (text.empty() || text.front() == '+') return false;
  for (char c : text) {
    // from_chars also takes "inf", "nan" and exponents; lengths are plain decimals.
    if (!(c == '-' || c == '.' || (c >= '0' && c <= '9'))) return false;
  }
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

}  // namespace

Parsed<ShadowList> parse_box_shadow(std::string_view text) {
  ShadowList layers;
  std::size_t start = 0;
  while (true) {
    std::size_t comma = text.find(',', start);
    std::string_view piece =
        text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);

    ShadowLayer layer;
    bool has_color = false;
    float lengths[4] = {0, 0, 0, 0};
    int count = 0;
    bool first = true;
    std::size_t i = 0;
    while (i < piece.size()) {
      while (i < piece.size() && is_space(piece[i])) ++i;
      std::size_t j = i;
      while (j < piece.size() && !is_space(piece[j])) ++j;
      if (j == i) break;
      std::string_view token = piece.substr(i, j - i);
      i = j;
      if (first && token == "inset") {
        layer.inset = true;
      } else if (token.front() == '#') {
        auto color = parse_hex(token);
        if (!color) return Parsed<ShadowList>::failure(color.error());
        layer.color = *color;
        has_color = true;
      } else {
        float v = 0;
        if (!read_length(token, v)) return Parsed<ShadowList>::failure("bad shadow length " + std::string(token));
        if (count < 4) lengths[count] = v;
        ++count;
      }
      first = false;
    }
    if (!has_color) return Parsed<ShadowList>::failure("shadow without a color: " + std::string(piece));
    layer.x = lengths[0];
    layer.y = lengths[1];
    layer.blur = lengths[2];
    layer.spread = lengths[3];
    layers.push_back(layer);

    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return layers;
}

}  // namespace qc::metal
