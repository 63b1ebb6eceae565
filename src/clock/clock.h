#pragma once
// Wall-clock instants in the local time zone (TZ and the system's zone files, read by the C
// library): the time of day as text, and the instant of a whole hour on a nearby day.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "core/settings_enums.h"

namespace qc::clock {

using WallTime = std::chrono::system_clock::time_point;

// 12-hour times for `time_format` "hour12"; for "system", by the first non-empty of LC_ALL,
// LC_TIME and LANG (`locale`), 12-hour for the locales that write them (en_US, en_CA, ...).
bool twelve_hour(TimeFormat format, std::optional<std::string_view> locale);
// The same with the setting and the environment read now.
bool twelve_hour();
// The first non-empty of LC_ALL, LC_TIME, LANG.
std::optional<std::string> time_locale();

// The local time of day: "09:00" (24-hour) or "9:00 AM" (12-hour).
std::string format_time(WallTime at, bool twelve_hour);
std::string format_time(WallTime at);

// The English three-letter weekday of the local date ("Mon").
std::string weekday_abbreviation(WallTime at);
// The local weekday counted from Sunday (0) to Saturday (6).
int local_weekday(WallTime at);

// hour:00:00 local time on the local date of `now` plus `days` days. A local time that occurs
// twice gives the earlier instant; one skipped by a daylight-saving change, or an hour above
// 23, gives `now`.
WallTime local_time_at(WallTime now, int days, int hour);

// The labels of the views, each in the local zone, with `now` for "today":
// the time of day ("3:07 PM" or "15:07" by the setting and the locale);
std::string time_of_day(WallTime at);
// near moments with a day word: "yesterday 9:00", "tomorrow 9:00", "Wed 9:00" (2 to 6 days ahead),
// else "Jan 5, 9:00" or "Jan 5 2027, 9:00";
std::string moment_label(WallTime at, WallTime now, bool twelve_hour);
std::string moment_label(WallTime at);
// the transcript's stamp: "9:00", "yesterday at 9:00", "1/5 9:00", "1/5/2025 9:00";
std::string timeline_stamp(WallTime at, WallTime now, bool twelve_hour);
std::string timeline_stamp(WallTime at);
// its tooltip: "3:07 PM, 21st March 2026".
std::string long_stamp(WallTime at, bool twelve_hour);
std::string long_stamp(WallTime at);
// The local calendar days from `now`'s date to `at`'s (negative in the past).
long day_distance(WallTime at, WallTime now);
// hour:00 local time `days` days from today (local_time_at from now).
WallTime local_moment(long days, unsigned hour);

// Milliseconds since the epoch, as the thread records keep times.
std::uint64_t to_millis(WallTime at);

}  // namespace qc::clock
