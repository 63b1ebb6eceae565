#include "ui/themes/percent_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace qc::metal {

std::string percent_text(float x) {
  if (x < 10) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(x));
    std::string s = buf;
    while (s.size() >= 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
    return s + "%";
  }
  if (std::isnan(x)) return "NaN%";
  if (std::isinf(x)) return "inf%";
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed);
  return std::string(buf, ec == std::errc() ? end : buf) + "%";
}

}  // namespace qc::metal
