#pragma once
// The number texts of the usage page: money, compact token counts, shares and sessions, and the
// texts of its ranges, tabs and charts.

#include <cstdint>
#include <string>

#include "clock/date_time.h"
#include "usage/usage_records.h"

namespace qc::ui::usage {

enum class UsageTab : std::uint8_t { Cost = 0, Tokens = 1, Limits = 2 };
enum class UsageBreakdown : std::uint8_t { Model = 0, Day = 1 };

// "$1,234.50"; "<$0.01" above 0 and below a cent; halves of a cent away from zero; negative and
// NaN amounts $0.00.
std::string format_usd(double amount);
// "999", "1.23K", "12.3K", "123K", "1.50M", "2.00B" (the suffix by the count, the decimals by
// the quotient, so 999,999 is "1000K").
std::string format_tokens(double count);
// Money on the Cost tab, counts on the others.
std::string format_value(UsageTab tab, double value);
// "1 session", "0 sessions", "12 sessions".
std::string sessions_text(std::uint64_t n);
// value / total limited to 0..1; 0 when the total is not above 0.
double share_of(double value, double total);
// "42.3%" with one decimal.
std::string share_text(double share);
// "13% used": the whole percent, halves away from zero.
std::string used_text(double used_percent);

// "Past 24h", "7 days", "30 days", "90 days".
std::string range_label(::qc::usage::UsageRange range);
// "Hourly cost", "Daily processed tokens", ...
std::string chart_title(UsageTab tab, ::qc::usage::UsageRange range);
// How many slot labels the chart's x axis aims at: 6, 7, 6, 7 by range.
int chart_label_setting(::qc::usage::UsageRange range);

// A plan-limit window's reset on the usage page: "Resets in 2h 5m · Mon, Jun 2, 14:30" (the local
// time of the reset), "Reset Mon, Jun 2, 14:30" once it passed.
std::string page_reset_text(clock::UtcTime resets_at, clock::UtcTime now);

}  // namespace qc::ui::usage
