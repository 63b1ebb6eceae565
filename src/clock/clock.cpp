#include "clock/clock.h"

#include <cstdlib>
#include <ctime>

#include "clock/date_time.h"
#include "store/settings_store.h"

namespace qc::clock {

namespace {

std::time_t seconds_of(WallTime at) {
  return static_cast<std::time_t>(std::chrono::floor<std::chrono::seconds>(at.time_since_epoch()).count());
}

std::tm local_tm(WallTime at) {
  const std::time_t t = seconds_of(at);
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

}  // namespace

bool twelve_hour(TimeFormat format, std::optional<std::string_view> locale) {
  if (format == TimeFormat::Hour12) return true;
  if (format == TimeFormat::Hour24 || !locale) return false;
  static constexpr std::string_view kTwelve[] = {"en_US", "en_CA", "en_AU", "en_NZ", "en_PH",  "en_IN",
                                                 "es_MX", "es_US", "hi_IN", "ko_KR", "fil_PH", "ar_"};
  for (std::string_view prefix : kTwelve) {
    if (locale->starts_with(prefix)) return true;
  }
  return false;
}

std::optional<std::string> time_locale() {
  for (const char* name : {"LC_ALL", "LC_TIME", "LANG"}) {
    const char* v = std::getenv(name);
    if (v && *v) return std::string(v);
  }
  return std::nullopt;
}

bool twelve_hour() {
  const auto locale = time_locale();
  return twelve_hour(settings_store::time_format(), locale ? std::optional<std::string_view>(*locale) : std::nullopt);
}

std::string format_time(WallTime at, bool twelve) {
  const std::tm tm = local_tm(at);
  char buf[16];
  if (twelve) {
    const int h = tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12;
    std::snprintf(buf, sizeof buf, "%d:%02d %s", h, tm.tm_min, tm.tm_hour < 12 ? "AM" : "PM");
  } else {
    std::snprintf(buf, sizeof buf, "%02d:%02d", tm.tm_hour, tm.tm_min);
  }
  return buf;
}

std::string format_time(WallTime at) { return format_time(at, twelve_hour()); }

std::string weekday_abbreviation(WallTime at) {
  static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  return kDays[local_tm(at).tm_wday];
}

int local_weekday(WallTime at) { return local_tm(at).tm_wday; }

WallTime local_time_at(WallTime now, int days, int hour) {
  if (hour < 0 || hour > 23) return now;
  // The target date by calendar arithmetic in UTC, where no day is shorter or longer.
  const std::tm today = local_tm(now);
  std::tm date{};
  date.tm_year = today.tm_year;
  date.tm_mon = today.tm_mon;
  date.tm_mday = today.tm_mday + days;
  date.tm_hour = 12;
  const std::time_t noon = timegm(&date);
  std::tm day{};
  gmtime_r(&noon, &day);

  std::optional<std::time_t> best;
  for (int dst : {0, 1}) {
    std::tm want{};
    want.tm_year = day.tm_year;
    want.tm_mon = day.tm_mon;
    want.tm_mday = day.tm_mday;
    want.tm_hour = hour;
    want.tm_isdst = dst;
    const std::time_t t = std::mktime(&want);
    if (t == std::time_t(-1)) continue;
    std::tm back{};
    localtime_r(&t, &back);
    if (back.tm_year != day.tm_year || back.tm_mon != day.tm_mon || back.tm_mday != day.tm_mday ||
        back.tm_hour != hour || back.tm_min != 0 || back.tm_sec != 0) {
      continue;  // this reading of the hour does not exist on that day
    }
    if (!best || t < *best) best = t;
  }
  if (!best) return now;
  return WallTime(std::chrono::seconds(*best));
}

namespace {

long local_day_number(WallTime at) {
  const std::tm tm = local_tm(at);
  return days_from_civil(tm.tm_year + 1900L, static_cast<unsigned>(tm.tm_mon + 1), static_cast<unsigned>(tm.tm_mday));
}

constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

std::string month_abbreviation(int month) { return std::string(kMonths[month]).substr(0, 3); }

}  // namespace

long day_distance(WallTime at, WallTime now) { return local_day_number(at) - local_day_number(now); }

std::string time_of_day(WallTime at) { return format_time(at); }

std::string moment_label(WallTime at, WallTime now, bool twelve) {
  const std::string t = format_time(at, twelve);
  const long d = day_distance(at, now);
  if (d == 0) return t;
  if (d == -1) return "yesterday " + t;
  if (d == 1) return "tomorrow " + t;
  if (d >= 2 && d <= 6) return weekday_abbreviation(at) + " " + t;
  const std::tm tm = local_tm(at);
  std::string date = month_abbreviation(tm.tm_mon) + " " + std::to_string(tm.tm_mday);
  if (tm.tm_year != local_tm(now).tm_year) date += " " + std::to_string(tm.tm_year + 1900);
  return date + ", " + t;
}

std::string moment_label(WallTime at) { return moment_label(at, std::chrono::system_clock::now(), twelve_hour()); }

std::string timeline_stamp(WallTime at, WallTime now, bool twelve) {
  const std::string t = format_time(at, twelve);
  const long d = day_distance(at, now);
  if (d == 0) return t;
  if (d == -1) return "yesterday at " + t;
  const std::tm tm = local_tm(at);
  std::string date = std::to_string(tm.tm_mon + 1) + "/" + std::to_string(tm.tm_mday);
  if (tm.tm_year != local_tm(now).tm_year) date += "/" + std::to_string(tm.tm_year + 1900);
  return date + " " + t;
}

std::string timeline_stamp(WallTime at) {
  return timeline_stamp(at, std::chrono::system_clock::now(), twelve_hour());
}

std::string long_stamp(WallTime at, bool twelve) {
  const std::tm tm = local_tm(at);
  const int day = tm.tm_mday;
  const char* suffix = "th";
  if (day < 11 || day > 13) {
    switch (day % 10) {
      case 1: suffix = "st"; break;
      case 2: suffix = "nd"; break;
      case 3: suffix = "rd"; break;
      default: break;
    }
  }
  return format_time(at, twelve) + ", " + std::to_string(day) + suffix + " " + kMonths[tm.tm_mon] + " " +
         std::to_string(tm.tm_year + 1900);
}

std::string long_stamp(WallTime at) { return long_stamp(at, twelve_hour()); }

WallTime local_moment(long days, unsigned hour) {
  return local_time_at(std::chrono::system_clock::now(), static_cast<int>(days), hour > 23 ? 24 : static_cast<int>(hour));
}

std::uint64_t to_millis(WallTime at) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch()).count();
  return ms < 0 ? 0 : static_cast<std::uint64_t>(ms);
}

}  // namespace qc::clock
