#include "ui/usage/usage_formats.h"

#include <cmath>
#include <cstdio>

namespace qc::ui::usage {

using ::qc::usage::UsageRange;

namespace {

std::string grouped(std::uint64_t n) {
  std::string digits = std::to_string(n);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// Truncated toward zero, at least 0, saturating; NaN gives 0.
std::uint64_t saturating_count(double v) {
  if (!(v > 0)) return 0;
  if (v >= 18446744073709551615.0) return UINT64_MAX;
  return static_cast<std::uint64_t>(v);
}

// Rounded, halves away from zero, at least 0, saturating.
std::uint64_t saturating_round(double v) {
  if (!(v > 0)) return 0;
  const double r = std::round(v);
  if (r >= 18446744073709551615.0) return UINT64_MAX;
  return static_cast<std::uint64_t>(r);
}

std::string fixed(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

}  // namespace

std::string format_usd(double amount) {
  if (amount > 0 && amount < 0.01) return "<$0.01";
  const std::uint64_t cents = saturating_round(amount * 100);
  const std::uint64_t rest = cents % 100;
  return "$" + grouped(cents / 100) + "." + (rest < 10 ? "0" : "") + std::to_string(rest);
}

std::string format_tokens(double count) {
  const std::uint64_t n = saturating_count(count);
  double divisor = 0;
  const char* suffix = "";
  if (n >= 1'000'000'000) {
    divisor = 1e9;
    suffix = "B";
  } else if (n >= 1'000'000) {
    divisor = 1e6;
    suffix = "M";
  } else if (n >= 1'000) {
    divisor = 1e3;
    suffix = "K";
  } else {
    return std::to_string(n);
  }
  const double q = double(n) / divisor;
  return fixed(q, q >= 100 ? 0 : q >= 10 ? 1 : 2) + suffix;
}

std::string format_value(UsageTab tab, double value) {
  return tab == UsageTab::Cost ? format_usd(value) : format_tokens(value);
}

std::string sessions_text(std::uint64_t n) { return n == 1 ? "1 session" : std::to_string(n) + " sessions"; }

double share_of(double value, double total) {
  if (!(total > 0)) return 0;
  const double s = value / total;
  if (!(s > 0)) return 0;
  return s > 1 ? 1 : s;
}

std::string share_text(double share) { return fixed(share * 100, 1) + "%"; }

std::string used_text(double used_percent) {
  // Nothing a login reports is this large; the limit keeps the conversion defined.
  const double v = std::isnan(used_percent) ? 0 : std::fmax(-1e15, std::fmin(1e15, used_percent));
  return std::to_string(static_cast<long long>(std::round(v))) + "% used";
}

std::string range_label(UsageRange range) {
  switch (range) {
    case UsageRange::Past24Hours: return "Past 24h";
    case UsageRange::Last7Days: return "7 days";
    case UsageRange::Last30Days: return "30 days";
    case UsageRange::Last90Days: return "90 days";
  }
  return "30 days";
}

std::string chart_title(UsageTab tab, UsageRange range) {
  const bool hours = range == UsageRange::Past24Hours;
  if (tab == UsageTab::Cost) return hours ? "Hourly cost" : "Daily cost";
  return hours ? "Hourly processed tokens" : "Daily processed tokens";
}

int chart_label_setting(UsageRange range) {
  return range == UsageRange::Last7Days || range == UsageRange::Last90Days ? 7 : 6;
}

std::string page_reset_text(clock::UtcTime resets_at, clock::UtcTime now) {
  std::int64_t s = resets_at.seconds - now.seconds;
  if (resets_at.nanos < now.nanos && s > 0) --s;
  if (resets_at.nanos > now.nanos && s < 0) ++s;
  const auto local = clock::to_local(resets_at);
  const std::string t = local ? clock::format_local(*local, "%a, %b %-d, %H:%M") : std::string();
  if (s <= 0) return "Reset " + t;
  if (s < 3600) return "Resets in " + std::to_string(std::max<std::int64_t>(s / 60, 1)) + "m · " + t;
  if (s < 86400) return "Resets in " + std::to_string(s / 3600) + "h " + std::to_string(s / 60 % 60) + "m · " + t;
  return "Resets in " + std::to_string(s / 86400) + "d " + std::to_string(s / 3600 % 24) + "h · " + t;
}

}  // namespace qc::ui::usage
