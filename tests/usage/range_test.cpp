// Where the ranges start, in local time and as instants, across daylight-saving changes.
#include <gtest/gtest.h>

#include "support/scoped_tz.h"
#include "usage/usage_range.h"

namespace qc::usage {
namespace {

using clock::days_from_civil;
using clock::LocalDateTime;

std::int64_t at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  return std::chrono::duration_cast<std::chrono::seconds>(::qc::test::utc(y, mo, d, h, mi, s).time_since_epoch()).count();
}

TEST(RangeStartLocal, SlotsEndWithTheCurrentHourOrDay) {
  const std::int64_t d = days_from_civil(2026, 6, 10);
  const LocalDateTime now{d, 14 * 3600 + 37 * 60 + 12, 5};
  struct Case {
    UsageRange range;
    LocalDateTime want;
  };
  const Case cases[] = {
      {UsageRange::Past24Hours, {d - 1, 15 * 3600, 0}},
      {UsageRange::Last7Days, {d - 6, 0, 0}},
      {UsageRange::Last30Days, {d - 29, 0, 0}},
      {UsageRange::Last90Days, {d - 89, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(range_start_local(c.range, now), c.want) << int(c.range);
  EXPECT_EQ(range_start_local(UsageRange::Past24Hours, {d, 0, 0}), (LocalDateTime{d - 1, 3600, 0}));
}

TEST(UsageRangeStart, RepeatedAndSkippedStarts) {
  struct Case {
    const char* tz;
    UsageRange range;
    std::int64_t now;
    std::int64_t want;
    const char* what;
  };
  const Case cases[] = {
      {::qc::test::kCentralEurope, UsageRange::Last7Days, at(2026, 6, 10, 12), at(2026, 6, 3, 22), "a summer midnight"},
      // The clocks go back at 03:00 CEST on 25 October: 02:00 comes twice, the earlier counts.
      {::qc::test::kCentralEurope, UsageRange::Past24Hours, at(2026, 10, 26, 0, 30), at(2026, 10, 25, 0),
       "the repeated 02:00: its earlier instant"},
      // Havana skips midnight on 8 March 2026: the range is then exactly seven days long.
      {"America/Havana", UsageRange::Last7Days, at(2026, 3, 14, 16), at(2026, 3, 7, 16), "a midnight that never was"},
      {"America/Havana", UsageRange::Last90Days, at(2026, 6, 5, 16), at(2026, 3, 7, 16) , "90 days back to it"},
      {"America/Havana", UsageRange::Last30Days, at(2026, 4, 1, 16), at(2026, 3, 3, 5), "a midnight that was"},
      {"UTC0", UsageRange::Last30Days, at(2026, 1, 30, 23, 59), at(2026, 1, 1), "no zone rules"},
  };
  for (const Case& c : cases) {
    ::qc::test::ScopedTz tz(c.tz);
    EXPECT_EQ(usage_range_start(c.range, {c.now, 0}).seconds, c.want) << c.what;
  }
}

}  // namespace
}  // namespace qc::usage
