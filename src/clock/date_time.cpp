#include "clock/date_time.h"

#include <ctime>

namespace qc::clock {

namespace {

constexpr std::int64_t kDaySeconds = 86400;
constexpr const char* kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// The first and last second of the represented range.
std::int64_t min_seconds() { return days_from_civil(kMinYear, 1, 1) * kDaySeconds; }
std::int64_t max_seconds() { return days_from_civil(kMaxYear, 12, 31) * kDaySeconds + kDaySeconds - 1; }

bool leap_year(std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

unsigned days_in_month(std::int64_t y, unsigned m) {
  static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && leap_year(y) ? 29 : kDays[m - 1];
}

// Reads exactly `count` digits at `at`.
bool digits(std::string_view text, std::size_t& at, std::size_t count, unsigned& out) {
  if (at + count > text.size()) return false;
  unsigned value = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const char c = text[at + i];
    if (c < '0' || c > '9') return false;
    value = value * 10 + unsigned(c - '0');
  }
  at += count;
  out = value;
  return true;
}

bool expect(std::string_view text, std::size_t& at, char c) {
  if (at >= text.size() || text[at] != c) return false;
  ++at;
  return true;
}

void two_digits(std::string& out, unsigned value) {
  out += char('0' + value / 10 % 10);
  out += char('0' + value % 10);
}

}  // namespace

std::int64_t days_from_civil(std::int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

CivilDate civil_from_days(std::int64_t z) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return {y + (m <= 2), m, d};
}

unsigned weekday_of(std::int64_t day) {
  const std::int64_t r = (day + 4) % 7;  // 1970-01-01 was a Thursday
  return static_cast<unsigned>(r < 0 ? r + 7 : r);
}

bool in_date_range(std::int64_t seconds) { return seconds >= min_seconds() && seconds <= max_seconds(); }

std::optional<UtcTime> utc_from_millis(std::int64_t millis) {
  const std::int64_t seconds = floor_div(millis, 1000);
  if (!in_date_range(seconds)) return std::nullopt;
  return UtcTime{seconds, static_cast<std::uint32_t>((millis - seconds * 1000) * 1'000'000)};
}

std::optional<UtcTime> utc_from_seconds(std::int64_t seconds) {
  if (!in_date_range(seconds)) return std::nullopt;
  return UtcTime{seconds, 0};
}

std::optional<UtcTime> add_seconds(UtcTime at, std::int64_t seconds) {
  std::int64_t sum = 0;
  if (__builtin_add_overflow(at.seconds, seconds, &sum) || !in_date_range(sum)) return std::nullopt;
  return UtcTime{sum, at.nanos};
}

std::optional<UtcTime> parse_rfc3339(std::string_view text) {
  std::size_t at = 0;
  unsigned year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (!digits(text, at, 4, year) || !expect(text, at, '-') || !digits(text, at, 2, month) || !expect(text, at, '-') ||
      !digits(text, at, 2, day))
    return std::nullopt;
  if (at >= text.size() || (text[at] != 'T' && text[at] != 't' && text[at] != ' ')) return std::nullopt;
  ++at;
  if (!digits(text, at, 2, hour) || !expect(text, at, ':') || !digits(text, at, 2, minute) || !expect(text, at, ':') ||
      !digits(text, at, 2, second))
    return std::nullopt;
  if (month < 1 || month > 12 || day < 1 || day > days_in_month(year, month) || hour > 23 || minute > 59 ||
      second > 60)
    return std::nullopt;
  std::uint32_t nanos = 0;
  if (at < text.size() && text[at] == '.') {
    ++at;
    const std::size_t first = at;
    std::uint32_t scale = 100'000'000;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
      nanos += scale * std::uint32_t(text[at] - '0');
      scale /= 10;
      ++at;
    }
    if (at == first) return std::nullopt;
  }
  std::int64_t offset = 0;
  if (at < text.size() && (text[at] == 'Z' || text[at] == 'z')) {
    ++at;
  } else if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    const bool west = text[at] == '-';
    ++at;
    unsigned oh = 0, om = 0;
    if (!digits(text, at, 2, oh) || !expect(text, at, ':') || !digits(text, at, 2, om) || oh > 23 || om > 59)
      return std::nullopt;
    offset = (west ? -1 : 1) * std::int64_t(oh * 3600 + om * 60);
  } else {
    return std::nullopt;
  }
  if (at != text.size()) return std::nullopt;
  if (second == 60) {  // the leap second: its minute's last moment
    second = 59;
    nanos = 999'999'999;
  }
  const std::int64_t local = days_from_civil(year, month, day) * kDaySeconds + hour * 3600 + minute * 60 + second;
  const std::int64_t seconds = local - offset;
  if (!in_date_range(seconds)) return std::nullopt;
  return UtcTime{seconds, nanos};
}

std::int32_t local_offset_at(std::int64_t seconds) {
  const auto t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  if (!localtime_r(&t, &tm)) return 0;
  return static_cast<std::int32_t>(tm.tm_gmtoff);
}

LocalDateTime shift_to_local(UtcTime at, std::int32_t offset) {
  const std::int64_t local = at.seconds + offset;
  const std::int64_t day = floor_div(local, kDaySeconds);
  return {day, static_cast<std::int32_t>(local - day * kDaySeconds), at.nanos};
}

std::optional<LocalDateTime> to_local(UtcTime at) {
  if (!in_date_range(at.seconds)) return std::nullopt;
  const LocalDateTime local = shift_to_local(at, local_offset_at(at.seconds));
  const std::int64_t year = civil_from_days(local.day).year;
  if (year < kMinYear || year > kMaxYear) return std::nullopt;
  return local;
}

std::optional<std::int64_t> from_local(const LocalDateTime& local) {
  const std::int64_t wall = local.day * kDaySeconds + local.seconds;
  // The offsets in force around that wall time; each reading of it that the zone agrees with
  // is an instant of it.
  const std::int32_t offsets[] = {local_offset_at(wall - kDaySeconds), local_offset_at(wall),
                                  local_offset_at(wall + kDaySeconds)};
  std::optional<std::int64_t> best;
  for (const std::int32_t o : offsets) {
    const std::int64_t t = wall - o;
    if (local_offset_at(t) != o) continue;
    if (!best || t < *best) best = t;
  }
  return best;
}

LocalDateTime plus_seconds(LocalDateTime at, std::int64_t seconds) {
  const std::int64_t total = at.seconds + seconds;
  const std::int64_t days = floor_div(total, kDaySeconds);
  return {at.day + days, static_cast<std::int32_t>(total - days * kDaySeconds), at.nanos};
}

LocalDateTime plus_days(LocalDateTime at, std::int64_t days) { return {at.day + days, at.seconds, at.nanos}; }

std::string format_local(const LocalDateTime& at, std::string_view pattern) {
  const CivilDate date = civil_from_days(at.day);
  const unsigned hour = static_cast<unsigned>(at.seconds / 3600);
  const unsigned minute = static_cast<unsigned>(at.seconds / 60 % 60);
  const unsigned second = static_cast<unsigned>(at.seconds % 60);
  std::string out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%' || i + 1 >= pattern.size()) {
      out += pattern[i];
      continue;
    }
    char conversion = pattern[++i];
    if (conversion == '-' && i + 1 < pattern.size() && pattern[i + 1] == 'd') {
      ++i;
      out += std::to_string(date.day);
      continue;
    }
    switch (conversion) {
      case 'a': out += kWeekdays[weekday_of(at.day)]; break;
      case 'b': out += kMonthNames[date.month - 1]; break;
      case 'd': two_digits(out, date.day); break;
      case 'm': two_digits(out, date.month); break;
      case 'Y': out += std::to_string(date.year); break;
      case 'H': two_digits(out, hour); break;
      case 'M': two_digits(out, minute); break;
      case 'S': two_digits(out, second); break;
      case '%': out += '%'; break;
      default:
        out += '%';
        out += conversion;
    }
  }
  return out;
}

}  // namespace qc::clock
