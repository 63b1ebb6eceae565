#include "clock/date_time.h"

#include <gtest/gtest.h>

#include "support/scoped_tz.h"

namespace qc::clock {
namespace {

std::int64_t at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  return std::chrono::duration_cast<std::chrono::seconds>(test::utc(y, mo, d, h, mi, s).time_since_epoch()).count();
}

TEST(ParseRfc3339, AcceptedAndRefusedTexts) {
  struct Case {
    const char* text;
    std::optional<UtcTime> want;
  };
  const std::int64_t noon = at(2025, 6, 1, 12);
  const Case cases[] = {
      {"2025-06-01T12:00:00Z", UtcTime{noon, 0}},
      {"2025-06-01T12:00:00.123Z", UtcTime{noon, 123'000'000}},
      {"2025-06-01T14:00:00+02:00", UtcTime{noon, 0}},
      {"2025-06-01t07:30:00.5-04:30", UtcTime{noon, 500'000'000}},
      {"2025-06-01 12:00:00z", UtcTime{noon, 0}},
      {"2025-06-01T12:00:00.1234567891Z", UtcTime{noon, 123'456'789}},  // beyond nanoseconds: cut
      {"2016-12-31T23:59:60Z", UtcTime{at(2016, 12, 31, 23, 59, 59), 999'999'999}},
      {"1969-12-31T23:59:59Z", UtcTime{-1, 0}},
      {"2025-06-01T12:00:00", std::nullopt},    // no offset
      {"2025-06-01", std::nullopt},
      {"2025-02-29T00:00:00Z", std::nullopt},   // not a leap year
      {"2024-02-29T00:00:00Z", UtcTime{at(2024, 2, 29), 0}},
      {"2025-13-01T00:00:00Z", std::nullopt},
      {"2025-06-01T24:00:00Z", std::nullopt},
      {"2025-06-01T12:00:00.Z", std::nullopt},
      {"2025-06-01T12:00:00+0200", std::nullopt},
      {"2025-06-01T12:00:00Z ", std::nullopt},  // trailing text
      {"+2025-06-01T12:00:00Z", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_rfc3339(c.text), c.want) << c.text;
}

TEST(UtcFromMillis, FloorsNegativesAndStopsAtTheRange) {
  EXPECT_EQ(utc_from_millis(1'500), (UtcTime{1, 500'000'000}));
  EXPECT_EQ(utc_from_millis(-1), (UtcTime{-1, 999'000'000}));
  EXPECT_EQ(utc_from_millis(-1'000), (UtcTime{-1, 0}));
  EXPECT_FALSE(utc_from_millis(INT64_MAX));
  EXPECT_FALSE(utc_from_millis(INT64_MIN));
  const std::int64_t last = (days_from_civil(kMaxYear, 12, 31) + 1) * 86400 - 1;
  EXPECT_TRUE(utc_from_seconds(last));
  EXPECT_FALSE(utc_from_seconds(last + 1));
  EXPECT_FALSE(add_seconds(UtcTime{last, 0}, 1));
  EXPECT_FALSE(add_seconds(UtcTime{0, 0}, INT64_MAX));
}

TEST(CivilDays, RoundTripAndWeekdays) {
  for (std::int64_t day : {-719468L, -1L, 0L, 1L, 11016L, 20000L, 2932896L}) {
    const CivilDate d = civil_from_days(day);
    EXPECT_EQ(days_from_civil(d.year, d.month, d.day), day);
  }
  EXPECT_EQ(weekday_of(0), 4u);   // 1970-01-01, a Thursday
  EXPECT_EQ(weekday_of(-1), 3u);  // a Wednesday
  EXPECT_EQ(format_local({days_from_civil(2025, 6, 2), 9 * 3600, 0}, "%a, %b %-d, %H:%M"), "Mon, Jun 2, 09:00");
  EXPECT_EQ(format_local({days_from_civil(2025, 12, 25), 5, 0}, "%Y-%m-%d %H:%M:%S %% %q"), "2025-12-25 00:00:05 % %q");
}

TEST(FromLocal, RepeatedAndSkippedTimes) {
  struct Case {
    const char* tz;
    LocalDateTime local;
    std::optional<std::int64_t> want;
    const char* what;
  };
  const Case cases[] = {
      {test::kCentralEurope, {days_from_civil(2026, 10, 25), 2 * 3600 + 30 * 60, 0}, at(2026, 10, 25, 0, 30),
       "02:30 occurs twice: the earlier, still summer time"},
      {test::kCentralEurope, {days_from_civil(2026, 3, 29), 2 * 3600 + 30 * 60, 0}, std::nullopt,
       "02:30 is skipped in March"},
      {test::kCentralEurope, {days_from_civil(2026, 3, 29), 3 * 3600, 0}, at(2026, 3, 29, 1), "03:00 is summer time"},
      {"America/Havana", {days_from_civil(2026, 3, 8), 0, 0}, std::nullopt, "Havana skips its midnight"},
      {"America/Havana", {days_from_civil(2026, 3, 8), 3600, 0}, at(2026, 3, 8, 5), "01:00 follows 23:59:59"},
      {"America/Havana", {days_from_civil(2026, 11, 1), 0, 0}, at(2026, 11, 1, 4), "the repeated midnight: earlier"},
      {"UTC0", {0, 0, 0}, 0, "no zone rules"},
  };
  for (const Case& c : cases) {
    test::ScopedTz tz(c.tz);
    EXPECT_EQ(from_local(c.local), c.want) << c.what;
  }
}

TEST(ToLocal, AppliesTheOffsetInForce) {
  test::ScopedTz tz(test::kCentralEurope);
  EXPECT_EQ(to_local({at(2026, 7, 1, 22, 15), 7}), (LocalDateTime{days_from_civil(2026, 7, 2), 15 * 60, 7}));
  EXPECT_EQ(to_local({at(2026, 1, 1, 22, 15), 0}), (LocalDateTime{days_from_civil(2026, 1, 1), 23 * 3600 + 15 * 60, 0}));
  const std::int64_t last = (days_from_civil(kMaxYear, 12, 31) + 1) * 86400 - 1;
  EXPECT_FALSE(to_local({last, 0})) << "the offset takes the date past the range";
}

}  // namespace
}  // namespace qc::clock
