#include "clock/ages.h"

#include <algorithm>

namespace qc::clock {

namespace {

std::string unit_text(std::uint64_t value, char unit) { return std::to_string(value) + unit; }

}  // namespace

std::string compact_age(std::uint64_t moment, std::uint64_t now) {
  const std::uint64_t s = now > moment ? (now - moment) / 1000 : 0;
  if (s < 60) return "now";
  if (s < 3600) return unit_text(s / 60, 'm');
  if (s < 86400) return unit_text(s / 3600, 'h');
  return unit_text(s / 86400, 'd');
}

std::string time_ago(std::uint64_t moment, std::uint64_t now) {
  const std::string age = compact_age(moment, now);
  return age == "now" ? "just now" : age + " ago";
}

std::string time_until(std::uint64_t moment, std::uint64_t now) {
  if (moment <= now) return "now";
  const std::uint64_t ms = moment - now;
  const std::uint64_t s = ms / 1000;
  auto up = [&](std::uint64_t unit) { return (ms + unit - 1) / unit; };
  if (s < 3600) return unit_text(std::max<std::uint64_t>(1, up(60'000)), 'm');
  if (s < 86400) return unit_text(up(3'600'000), 'h');
  return unit_text(up(86'400'000), 'd');
}

}  // namespace qc::clock
