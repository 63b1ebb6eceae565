// Ages and countdowns at the edges of their units.
#include "clock/ages.h"

#include <gtest/gtest.h>

#include <vector>

namespace qc::clock {
namespace {

constexpr std::uint64_t kNow = 1'700'000'000'000ull;
constexpr std::uint64_t kSec = 1000;

TEST(Ages, RoundDownAndCountdownsRoundUp) {
  struct Case {
    std::int64_t offset_ms;  // moment minus now
    const char* age;
    const char* until;
  };
  const Case cases[] = {
      {-59 * std::int64_t(kSec), "now", "now"},
      {-60 * std::int64_t(kSec), "1m", "now"},
      {-3599 * std::int64_t(kSec), "59m", "now"},
      {-3600 * std::int64_t(kSec), "1h", "now"},
      {-86399 * std::int64_t(kSec), "23h", "now"},
      {-86400 * std::int64_t(kSec), "1d", "now"},
      {600 * std::int64_t(kSec), "now", "10m"},
      {30 * std::int64_t(kSec), "now", "1m"},
      {(59 * 60 + 30) * std::int64_t(kSec), "now", "60m"},
      {3600 * std::int64_t(kSec), "now", "1h"},
      {3600 * std::int64_t(kSec) + 1, "now", "2h"},
      {25 * 3600 * std::int64_t(kSec), "now", "2d"},
      {0, "now", "now"},
  };
  for (const Case& c : cases) {
    const std::uint64_t moment = std::uint64_t(std::int64_t(kNow) + c.offset_ms);
    EXPECT_EQ(compact_age(moment, kNow), c.age) << c.offset_ms;
    EXPECT_EQ(time_until(moment, kNow), c.until) << c.offset_ms;
  }
  EXPECT_EQ(time_ago(kNow + 600 * kSec, kNow), "just now");
  EXPECT_EQ(time_ago(kNow - 300 * kSec, kNow), "5m ago");
}

// Two moments have the same key exactly when they read the same, across the units' edges.
TEST(Ages, KeysAreEqualExactlyWhenTheAgesReadTheSame) {
  const std::int64_t edges[] = {0, 59, 60, 61, 119, 120, 3599, 3600, 3601, 7199, 7200, 86399, 86400, 86401, 172800};
  std::vector<std::uint64_t> moments;
  for (const std::int64_t e : edges)
    for (const std::int64_t ms : {std::int64_t(0), std::int64_t(kSec) - 1})
      moments.push_back(kNow - std::uint64_t(e * std::int64_t(kSec) + ms));
  moments.push_back(kNow + 10 * kSec);  // in the future: now
  for (const std::uint64_t a : moments)
    for (const std::uint64_t b : moments)
      EXPECT_EQ(compact_age_key(a, kNow) == compact_age_key(b, kNow), compact_age(a, kNow) == compact_age(b, kNow))
          << compact_age(a, kNow) << " / " << compact_age(b, kNow);
}

}  // namespace
}  // namespace qc::clock
