// The custom snooze form: stepping, parsing, the local-time rules across daylight saving, and
// what "Snooze" hands on.
#include <gtest/gtest.h>

#include "support/scoped_tz.h"
#include "ui/sidebar/custom_snooze.h"

namespace qc::sidebar {
namespace {

using test::ScopedTz;
using test::utc;
using namespace std::chrono_literals;

TEST(CustomSnooze, StepsTheAmount) {
  struct Case {
    const char* amount;
    int step;
    const char* want;
  } cases[] = {{"1", -1, "0"}, {"0.5", -1, "0"}, {"abc", -1, "0"}, {"abc", 1, "1"},
               {"1.5", 1, "2.5"}, {" 2 ", 1, "3"}, {"", 1, "1"}};
  for (const Case& c : cases) EXPECT_EQ(stepped_amount(c.amount, c.step), c.want) << c.amount;
}

TEST(CustomSnooze, ParsesTimesOfDay) {
  EXPECT_EQ(parse_time_of_day("9:30"), 9 * 60 + 30);
  EXPECT_EQ(parse_time_of_day("09:30"), 9 * 60 + 30);
  EXPECT_EQ(parse_time_of_day(" 23:59 "), 23 * 60 + 59);
  for (const char* bad : {"9.30", "24:00", "09:30 PM", "9:3", "", ":30", "12:60"})
    EXPECT_FALSE(parse_time_of_day(bad)) << bad;
}

TEST(CustomSnooze, RefusesLocalTimesDaylightSavingSkipsOrRepeats) {
  ScopedTz tz("Europe/Berlin");
  EXPECT_FALSE(local_instant(QDate(2026, 3, 29), 2 * 60 + 30));   // skipped
  EXPECT_FALSE(local_instant(QDate(2026, 10, 25), 2 * 60 + 30));  // comes twice
  EXPECT_EQ(local_instant(QDate(2026, 3, 29), 3 * 60 + 30), utc(2026, 3, 29, 1, 30));
  EXPECT_EQ(local_instant(QDate(2026, 7, 1), 12 * 60), utc(2026, 7, 1, 10, 0));
}

TEST(CustomSnooze, OpensOneHourAheadAcrossMidnight) {
  ScopedTz tz("UTC");
  CustomSnoozeModel form(utc(2026, 5, 4, 23, 30), {});
  EXPECT_EQ(form.time_text(), "00:30");
  EXPECT_EQ(form.date(), QDate(2026, 5, 5));
  EXPECT_EQ(form.date_label(), "May 5, 2026");
  EXPECT_EQ(form.amount_text(), "2");
}

TEST(CustomSnooze, DurationsAndTheirErrors) {
  ScopedTz tz("UTC");
  const auto now = utc(2026, 5, 4, 10, 0);
  std::optional<std::chrono::system_clock::time_point> got;
  int done = 0;
  CustomSnoozeModel form(now, [&](auto until) { got = until; }, [&] { return now; });
  QObject::connect(&form, &CustomSnoozeModel::done, [&] { ++done; });
  form.set_mode(1);
  ASSERT_TRUE(form.submit());
  EXPECT_EQ(got, now + 2h);
  EXPECT_EQ(done, 1);

  form.set_amount_text("1.5");
  EXPECT_EQ(form.target_time(), now + 5400s);
  form.set_unit(2);  // the number stays: two days, not hours converted
  form.set_amount_text("2");
  EXPECT_EQ(form.target_time(), now + 48h);

  for (const char* bad : {"0", "-2", "abc", "", "1e300"}) {
    form.set_amount_text(bad);
    got.reset();
    EXPECT_FALSE(form.submit()) << bad;
    EXPECT_FALSE(got);
    EXPECT_EQ(form.error(), "Enter a positive duration.") << bad;
  }
  form.set_amount_text("3");
  EXPECT_EQ(form.error(), "Enter a positive duration.");  // typing keeps the message
  form.stepAmount(1);
  EXPECT_EQ(form.error(), "");
}

TEST(CustomSnooze, DateAndTimeMustLieAhead) {
  ScopedTz tz("UTC");
  auto now = utc(2026, 5, 4, 10, 0, 20);
  CustomSnoozeModel form(now, {}, [&] { return now; });
  form.set_time_text("10:00");  // this minute has begun
  EXPECT_FALSE(form.target_time());
  EXPECT_EQ(form.error(), "Choose a valid date and time in the future.");
  form.set_time_text("10:01");
  EXPECT_EQ(form.target_time(), utc(2026, 5, 4, 10, 1));
  now = utc(2026, 5, 4, 10, 2);  // the clock is read at submit, not at opening
  EXPECT_FALSE(form.target_time());
  form.chooseDate(QDate(2026, 5, 3));  // before today: refused
  EXPECT_EQ(form.date(), QDate(2026, 5, 4));
  form.chooseDate(QDate(2026, 5, 6));
  EXPECT_EQ(form.error(), "");
  EXPECT_FALSE(form.calendar_open());
  EXPECT_EQ(form.target_time(), utc(2026, 5, 6, 10, 1));
}

// What the dialog shows comes from the form: its choices, which half, the calendar's page.
TEST(CustomSnooze, ChoicesHalvesAndTheCalendarPage) {
  ScopedTz tz("UTC");
  const auto now = utc(2026, 12, 31, 23, 30);  // an hour ahead is next year
  CustomSnoozeModel form(now, {}, [&] { return now; });
  const auto labels = [](const QVariantList& choices) {
    QStringList out;
    for (int i = 0; i < choices.size(); ++i) {
      const QVariantMap c = choices[i].toMap();
      EXPECT_EQ(c["value"].toInt(), i);
      out << c["label"].toString();
    }
    return out;
  };
  EXPECT_EQ(labels(form.mode_choices()), (QStringList{"Date and time", "Duration"}));
  EXPECT_EQ(labels(form.unit_choices()), (QStringList{"Minutes", "Hours", "Days"}));
  EXPECT_EQ(form.unit_label(), "Hours");

  form.toggleCalendar();
  EXPECT_TRUE(form.calendar_shown());
  EXPECT_EQ(form.calendar_title(), "January 2027");
  form.stepCalendar(-1);  // back across the year
  EXPECT_EQ(form.calendar_title(), "December 2026");
  EXPECT_EQ(form.calendar_year(), 2026);
  EXPECT_EQ(form.calendar_month(), 12);
  form.stepCalendar(3);
  EXPECT_EQ(form.calendar_title(), "March 2027");
  form.chooseDate(QDate(2027, 2, 26));  // a day of the previous month shown on the page
  EXPECT_FALSE(form.calendar_shown());
  form.toggleCalendar();
  EXPECT_EQ(form.calendar_title(), "February 2027") << "the calendar opens on the chosen date's month";
  form.stepCalendar(1);
  form.toggleCalendar();
  form.toggleCalendar();
  EXPECT_EQ(form.calendar_title(), "February 2027") << "reopened, it shows the date again";

  form.set_mode(int(SnoozeMode::Duration));  // the calendar belongs to the date half
  EXPECT_TRUE(form.duration_shown());
  EXPECT_FALSE(form.date_shown());
  EXPECT_FALSE(form.calendar_shown());
  form.set_amount_text("-2");
  EXPECT_FALSE(form.error_shown());
  EXPECT_FALSE(form.target_time());
  EXPECT_TRUE(form.error_shown());
}

}  // namespace
}  // namespace qc::sidebar
