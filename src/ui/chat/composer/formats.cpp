#include "ui/chat/composer/formats.h"

#include <cfenv>
#include <cmath>
#include <cstdio>

namespace qc::chat {
namespace {

std::string one_decimal(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.1f", v);
  std::string s = buf;
  if (s.size() >= 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
  return s;
}

}  // namespace

std::string format_token_count(std::uint64_t n) {
  if (n < 1000) return std::to_string(n);
  const double v = static_cast<double>(n);
  if (n < 1'000'000) {
    // 999,950 and up round to 1000.0k: that is the next unit.
    const double k = v / 1000.0;
    if (std::round(k * 10.0) < 10000.0) return one_decimal(k) + "k";
  }
  return one_decimal(v / 1'000'000.0) + "M";
}

std::string format_elapsed(std::uint64_t s) {
  if (s < 60) return std::to_string(s) + "s";
  if (s < 3600) return std::to_string(s / 60) + "m " + std::to_string(s % 60) + "s";
  return std::to_string(s / 3600) + "h " + std::to_string((s % 3600) / 60) + "m";
}

std::optional<double> context_percent(std::optional<std::uint64_t> tokens, std::optional<std::uint64_t> window) {
  if (!tokens || !window || *window == 0) return std::nullopt;
  return static_cast<double>(*tokens) * 100.0 / static_cast<double>(*window);
}

std::string format_percent(double percent) {
  // The default rounding mode rounds halves to even. Nothing a login reports is this large;
  // the limit keeps the conversion defined.
  if (!(std::fabs(percent) < 1e15)) percent = std::isnan(percent) ? 0 : std::copysign(1e15, percent);
  return std::to_string(static_cast<long long>(std::nearbyint(percent))) + "%";
}

std::optional<std::string> context_metric_text(std::optional<std::uint64_t> tokens,
                                               std::optional<std::uint64_t> window) {
  if (!tokens) return std::nullopt;
  if (auto p = context_percent(tokens, window)) return format_percent(*p);
  return format_token_count(*tokens);
}

}  // namespace qc::chat
