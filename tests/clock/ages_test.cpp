// Ages and countdowns at the edges of their units.
#include "clock/ages.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace qc::clock
