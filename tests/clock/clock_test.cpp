#include "clock/clock.h"

#include <gtest/gtest.h>

#include <ctime>

#include "support/scoped_tz.h"

namespace qc::clock {
namespace {

using test::kCentralEurope;

using test::utc;

TEST(LocalTimeAt, WholeHoursAcrossDaylightSavingChanges) {
  test::ScopedTz tz(kCentralEurope);
  struct Case {
    const char* what;
    WallTime now;
    int days, hour;
    WallTime want;
  };
  const WallTime sat_evening = utc(2026, 3, 28, 19);  // 20:00 CET
  const WallTime oct_sat = utc(2026, 10, 24, 10);     // 12:00 CEST
  const Case cases[] = {
      {"tomorrow 09:00 is already summer time", sat_evening, 1, 9, utc(2026, 3, 29, 7)},
      {"today 18:00 in winter time", sat_evening, 0, 18, utc(2026, 3, 28, 17)},
      {"02:00 does not exist on the change day", sat_evening, 1, 2, sat_evening},
      {"02:00 occurs twice in October: the earlier", oct_sat, 1, 2, utc(2026, 10, 25, 0)},
      {"09:00 after the change back is winter time", oct_sat, 1, 9, utc(2026, 10, 25, 8)},
      {"a week ahead crosses the month", sat_evening, 9, 9, utc(2026, 4, 6, 7)},
      {"an hour above 23 is now", sat_evening, 1, 24, sat_evening},
  };
  for (const Case& c : cases) EXPECT_EQ(local_time_at(c.now, c.days, c.hour), c.want) << c.what;
}

TEST(LocalTimeAt, NowWithFractionKeepsWholeTargets) {
  test::ScopedTz tz("UTC0");
  const WallTime now = utc(2026, 5, 5, 23, 59, 59) + std::chrono::milliseconds(999);
  EXPECT_EQ(local_time_at(now, 1, 0), utc(2026, 5, 6, 0));
  EXPECT_EQ(local_time_at(now, -1, 23), utc(2026, 5, 4, 23));
}

TEST(FormatTime, TwelveAndTwentyFourHours) {
  test::ScopedTz tz(kCentralEurope);
  struct Case {
    WallTime at;
    const char* h24;
    const char* h12;
  };
  const Case cases[] = {
      {utc(2026, 3, 29, 7), "09:00", "9:00 AM"},
      {utc(2026, 3, 28, 17, 5), "18:05", "6:05 PM"},
      {utc(2026, 1, 1, 11), "12:00", "12:00 PM"},
      {utc(2026, 1, 1, 23, 30), "00:30", "12:30 AM"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(format_time(c.at, false), c.h24);
    EXPECT_EQ(format_time(c.at, true), c.h12);
  }
  EXPECT_EQ(weekday_abbreviation(utc(2026, 3, 29, 7)), "Sun");
  EXPECT_EQ(local_weekday(utc(2026, 3, 30, 7)), 1);
}

TEST(TimeFormat, SystemFollowsTheLocale) {
  struct Case {
    TimeFormat format;
    std::optional<std::string_view> locale;
    bool twelve;
  };
  const Case cases[] = {
      {TimeFormat::System, "en_US.UTF-8", true},  {TimeFormat::System, "en_GB.UTF-8", false},
      {TimeFormat::System, "ar_EG", true},        {TimeFormat::System, "fil_PH", true},
      {TimeFormat::System, "de_DE.UTF-8", false}, {TimeFormat::System, std::nullopt, false},
      {TimeFormat::Hour12, "de_DE", true},        {TimeFormat::Hour24, "en_US", false},
  };
  for (const Case& c : cases) EXPECT_EQ(twelve_hour(c.format, c.locale), c.twelve) << c.locale.value_or("none");
}

TEST(TimeFormat, LocaleIsTheFirstNonEmptyVariable) {
  test::ScopedEnv all("LC_ALL", "");
  test::ScopedEnv time("LC_TIME", "en_US.UTF-8");
  test::ScopedEnv lang("LANG", "de_DE.UTF-8");
  EXPECT_EQ(time_locale(), "en_US.UTF-8");
}

}  // namespace
}  // namespace qc::clock

namespace qc::clock {
namespace {

TEST(Labels, DayWordsStampsAndLongForms) {
  test::ScopedTz tz("UTC0");
  const WallTime now = utc(2026, 1, 1, 0, 30);  // Thursday, just after midnight
  struct Case {
    WallTime at;
    const char* moment;
    const char* stamp;
  } cases[] = {
      {utc(2026, 1, 1, 15, 7), "3:07 PM", "3:07 PM"},
      {utc(2025, 12, 31, 23, 59), "yesterday 11:59 PM", "yesterday at 11:59 PM"},  // last year, one day back
      {utc(2026, 1, 2, 9, 0), "tomorrow 9:00 AM", "1/2 9:00 AM"},
      {utc(2026, 1, 4, 0, 5), "Sun 12:05 AM", "1/4 12:05 AM"},
      {utc(2026, 1, 8, 9, 0), "Jan 8, 9:00 AM", "1/8 9:00 AM"},  // seven days ahead: a date
      {utc(2025, 12, 29, 9, 0), "Dec 29 2025, 9:00 AM", "12/29/2025 9:00 AM"},  // the past never gets a weekday
  };
  for (const auto& c : cases) {
    EXPECT_EQ(moment_label(c.at, now, true), c.moment);
    EXPECT_EQ(timeline_stamp(c.at, now, true), c.stamp);
  }
  EXPECT_EQ(moment_label(utc(2026, 1, 2, 15, 7), now, false), "tomorrow 15:07");
  EXPECT_EQ(long_stamp(utc(2026, 3, 21, 15, 7), true), "3:07 PM, 21st March 2026");
  EXPECT_EQ(long_stamp(utc(2026, 3, 12, 0, 5), false), "00:05, 12th March 2026");
  EXPECT_EQ(long_stamp(utc(2026, 3, 23, 1, 0), false), "01:00, 23rd March 2026");
  EXPECT_EQ(long_stamp(utc(2026, 3, 2, 1, 0), false), "01:00, 2nd March 2026");
}

TEST(Labels, DayDistanceCountsLocalCalendarDays) {
  test::ScopedTz tz(kCentralEurope);
  // 23:59 and 00:01 local time are one day apart; 25 hours across the autumn change also one.
  EXPECT_EQ(day_distance(utc(2026, 5, 1, 22, 1), utc(2026, 5, 1, 21, 59)), 1);
  EXPECT_EQ(day_distance(utc(2026, 10, 25, 22, 30), utc(2026, 10, 24, 21, 30)), 1);
  EXPECT_EQ(day_distance(utc(2026, 5, 1, 8), utc(2026, 5, 3, 8)), -2);
}

}  // namespace
}  // namespace qc::clock
