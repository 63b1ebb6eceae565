#include "clock/ages.h"

#include <algorithm>

namespace qc::clock {

namespace {

std::string unit_text(std::uint64_t value, char unit) { return std::to_string(value) + unit; }

// An age in its largest whole unit (its length in seconds); unit 0 is "now".
struct Age {
  char unit = 0;
  std::uint64_t seconds = 0;
  std::uint64_t count = 0;
};

Age age_of(std::uint64_t moment, std::uint64_t now) {
  const std::uint64_t s = now > moment ? (now - moment) / 1000 : 0;
  if (s < 60) return {};
  if (s < 3600) return {'m', 60, s / 60};
  if (s < 86400) return {'h', 3600, s / 3600};
  return {'d', 86400, s / 86400};
}

}  // namespace

std::string compact_age(std::uint64_t moment, std::uint64_t now) {
  const Age age = age_of(moment, now);
  return age.unit ? unit_text(age.count, age.unit) : "now";
}

std::int64_t compact_age_key(std::uint64_t moment, std::uint64_t now) {
  // The age rounded down to its unit: the units' ranges do not meet (59m is below 1h).
  const Age age = age_of(moment, now);
  return std::int64_t(age.count * age.seconds);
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
