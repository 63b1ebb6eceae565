#pragma once
// Calendar instants without a time library: UTC instants with nanoseconds, local date-times
// without a zone, and the conversions between them through the C library's local time zone
// (TZ and the system's zone files). Dates are proleptic Gregorian; years outside
// kMinYear..kMaxYear are outside the range these types represent.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qc::clock {

inline constexpr std::int64_t kMinYear = -262143;
inline constexpr std::int64_t kMaxYear = 262142;

// An instant: seconds since 1970-01-01T00:00:00Z and the nanoseconds into that second.
struct UtcTime {
  std::int64_t seconds = 0;
  std::uint32_t nanos = 0;
  friend auto operator<=>(const UtcTime&, const UtcTime&) = default;
};

// A local date and time of day, without a zone: the day counted from 1970-01-01 (negative
// before it), the seconds into that day and the nanoseconds into that second.
struct LocalDateTime {
  std::int64_t day = 0;
  std::int32_t seconds = 0;
  std::uint32_t nanos = 0;
  friend auto operator<=>(const LocalDateTime&, const LocalDateTime&) = default;
};

struct CivilDate {
  std::int64_t year = 1970;
  unsigned month = 1;  // 1..12
  unsigned day = 1;    // 1..31
};

std::int64_t days_from_civil(std::int64_t year, unsigned month, unsigned day);
CivilDate civil_from_days(std::int64_t day);
// 0 for Sunday to 6 for Saturday.
unsigned weekday_of(std::int64_t day);

// Whether the instant's date lies within kMinYear..kMaxYear.
bool in_date_range(std::int64_t seconds);

// Milliseconds since the epoch (negative ones too), floor-divided; none outside the range.
std::optional<UtcTime> utc_from_millis(std::int64_t millis);
// Seconds since the epoch; none outside the range.
std::optional<UtcTime> utc_from_seconds(std::int64_t seconds);
// The instant `seconds` later (negative: earlier); none when it leaves the range.
std::optional<UtcTime> add_seconds(UtcTime at, std::int64_t seconds);

// An RFC 3339 date-time with its offset ("2025-06-01T12:00:00.123Z", "...T14:00:00+02:00"),
// as UTC; "t", "z" and a space in place of "T" are accepted, a leap second counts as the last
// nanosecond of its minute. None for anything else.
std::optional<UtcTime> parse_rfc3339(std::string_view text);

// The local zone's offset from UTC, in seconds east, at an instant.
std::int32_t local_offset_at(std::int64_t seconds);
// The date-time of the instant with the given offset applied.
LocalDateTime shift_to_local(UtcTime at, std::int32_t offset);
// The local date-time of an instant; none when its local date leaves the range.
std::optional<LocalDateTime> to_local(UtcTime at);
// The instant of a local date-time (nanoseconds dropped): the earlier one where the clocks were
// set back and the time occurs twice; none where they were set forward and it never occurs.
std::optional<std::int64_t> from_local(const LocalDateTime& local);

LocalDateTime plus_seconds(LocalDateTime at, std::int64_t seconds);
LocalDateTime plus_days(LocalDateTime at, std::int64_t days);

// strftime-like texts with English names: "%a" (Mon), "%b" (Jun), "%-d" (2), "%d" (02), "%H",
// "%M", "%S", "%Y", "%m" and "%%"; anything else is copied.
std::string format_local(const LocalDateTime& at, std::string_view pattern);

}  // namespace qc::clock
