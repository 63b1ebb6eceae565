#pragma once
// Where a range of the usage page starts: the first of its hourly or daily slots, in local time,
// and as an instant.

#include "clock/date_time.h"
#include "usage/usage_records.h"

namespace qc::usage {

// Past 24 hours: the start of the 23rd hour before the current one; the day ranges: today minus
// 6, 29 or 89 days at 00:00. Today (or the current hour) is the last slot.
clock::LocalDateTime range_start_local(UsageRange range, const clock::LocalDateTime& now);

// The same as an instant of the local zone: the earlier one where the time occurs twice, and
// `now` minus exactly 1, 7, 30 or 90 days where it never occurs.
clock::UtcTime usage_range_start(UsageRange range, clock::UtcTime now);

// The current instant and local date-time.
clock::UtcTime utc_now();
clock::LocalDateTime local_now();

}  // namespace qc::usage
