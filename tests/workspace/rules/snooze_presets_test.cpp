#include "workspace/snooze_presets.h"

#include <gtest/gtest.h>

#include <ctime>
#include <stdexcept>
#include <thread>

#include "support/scoped_tz.h"

namespace qc {
namespace {

using clock::WallTime;
using namespace std::chrono_literals;

using test::kCentralEurope;
// A made-up zone whose summer time starts on the last Sunday of March at 09:00, so that 09:00
// does not exist that day, and ends on the last Sunday of October at 10:00.
constexpr const char* kNineOClockChange = "AAA-1BBB,M3.5.0/9,M10.5.0/10";

using test::utc;

std::vector<std::string> labels(const std::vector<SnoozePreset>& presets) {
  std::vector<std::string> out;
  for (const auto& p : presets) out.emplace_back(p.label);
  return out;
}

const SnoozePreset& find(const std::vector<SnoozePreset>& presets, std::string_view label) {
  for (const auto& p : presets) {
    if (p.label == label) return p;
  }
  throw std::runtime_error("no preset " + std::string(label));
}

TEST(SnoozePresets, EveningNeedsMoreThanAnHour) {
  test::ScopedTz tz("UTC0");
  // Wednesday 6 May 2026.
  const auto at_1659_59 = snooze_presets(utc(2026, 5, 6, 16, 59, 59), false);
  EXPECT_EQ(labels(at_1659_59),
            (std::vector<std::string>{"In 1 hour", "In 3 hours", "This evening", "Tomorrow", "Next week"}));
  EXPECT_EQ(find(at_1659_59, "This evening").target, utc(2026, 5, 6, 18));
  const auto at_1700 = snooze_presets(utc(2026, 5, 6, 17), false);
  EXPECT_EQ(labels(at_1700), (std::vector<std::string>{"In 1 hour", "In 3 hours", "Tomorrow", "Next week"}));
  EXPECT_EQ(labels(snooze_presets(utc(2026, 5, 6, 23, 30), false)).size(), 4u);
  // Just after midnight the evening is the new day's.
  const auto night = snooze_presets(utc(2026, 5, 7, 0, 5), false);
  EXPECT_EQ(find(night, "This evening").target, utc(2026, 5, 7, 18));
  EXPECT_EQ(find(night, "Tomorrow").target, utc(2026, 5, 8, 9));
  EXPECT_EQ(find(night, "In 1 hour").target, utc(2026, 5, 7, 1, 5));
}

TEST(SnoozePresets, NextWeekByWeekday) {
  test::ScopedTz tz("UTC0");
  struct Case {
    const char* day;
    WallTime now;
    std::optional<WallTime> next_week;
  };
  const Case cases[] = {
      {"Sunday: Monday is tomorrow", utc(2026, 5, 10, 12), std::nullopt},
      {"Monday: seven days ahead", utc(2026, 5, 11, 12), utc(2026, 5, 18, 9)},
      {"Saturday: two days ahead", utc(2026, 5, 9, 12), utc(2026, 5, 11, 9)},
      {"Friday: three days ahead", utc(2026, 5, 8, 12), utc(2026, 5, 11, 9)},
  };
  for (const Case& c : cases) {
    const auto presets = snooze_presets(c.now, false);
    const auto l = labels(presets);
    const bool has = std::find(l.begin(), l.end(), "Next week") != l.end();
    ASSERT_EQ(has, c.next_week.has_value()) << c.day;
    if (has) {
      EXPECT_EQ(find(presets, "Next week").target, *c.next_week) << c.day;
      EXPECT_EQ(find(presets, "Next week").hint, "Mon 09:00") << c.day;
    }
  }
}

TEST(SnoozePresets, HintsAndMenuTexts) {
  test::ScopedTz tz("UTC0");
  const auto h24 = snooze_presets(utc(2026, 5, 6, 8), false);
  const auto h12 = snooze_presets(utc(2026, 5, 6, 8), true);
  EXPECT_EQ(find(h24, "This evening").hint, "18:00");
  EXPECT_EQ(find(h12, "This evening").hint, "6:00 PM");
  EXPECT_EQ(find(h12, "Next week").hint, "Mon 9:00 AM");
  EXPECT_EQ(find(h24, "Tomorrow").menu_text(), "Tomorrow (09:00)");
  EXPECT_EQ(find(h24, "In 3 hours").hint, "11:00");
}

TEST(SnoozePresets, AcrossTheSpringChange) {
  test::ScopedTz tz(kCentralEurope);
  // Saturday 28 March 2026, 20:00 CET: tomorrow's 09:00 is already summer time, 11 hours on.
  const auto now = utc(2026, 3, 28, 19);
  const auto presets = snooze_presets(now, false);
  EXPECT_EQ(find(presets, "Tomorrow").target, utc(2026, 3, 29, 7));
  EXPECT_EQ(find(presets, "Tomorrow").hint, "09:00");
  EXPECT_EQ(find(presets, "Next week").target, utc(2026, 3, 30, 7));
  // The hour offsets are plain elapsed time, whatever the clock on the wall does.
  EXPECT_EQ(find(presets, "In 3 hours").target - now, 3h);
}

TEST(SnoozePresets, SkippedHourIsNow) {
  test::ScopedTz tz(kNineOClockChange);
  // Saturday 28 March 2026, 12:00 local (11:00 UTC): tomorrow's 09:00 does not exist.
  const auto now = utc(2026, 3, 28, 11);
  const auto presets = snooze_presets(now, false);
  EXPECT_EQ(find(presets, "Tomorrow").target, now);
  EXPECT_EQ(find(presets, "This evening").target, utc(2026, 3, 28, 17));
  // Next Monday's 09:00 exists again (summer time, UTC+2).
  EXPECT_EQ(find(presets, "Next week").target, utc(2026, 3, 30, 7));
}

TEST(SnoozePresets, RepeatedHourIsTheEarlier) {
  test::ScopedTz tz(kNineOClockChange);
  // Saturday 24 October 2026, 12:00 summer time (10:00 UTC): tomorrow 09:00 comes twice,
  // first at 07:00 UTC (summer time), then at 08:00 UTC.
  const auto presets = snooze_presets(utc(2026, 10, 24, 10), false);
  EXPECT_EQ(find(presets, "Tomorrow").target, utc(2026, 10, 25, 7));
}

TEST(SnoozePresets, EachCallReadsTheClock) {
  const auto a = snooze_presets();
  std::this_thread::sleep_for(5ms);
  const auto b = snooze_presets();
  EXPECT_GT(b.front().target, a.front().target);
}

}  // namespace
}  // namespace qc
