#include "usage/usage_range.h"

#include <chrono>

namespace qc::usage {

int slot_count(UsageRange range) {
  switch (range) {
    case UsageRange::Past24Hours: return 24;
    case UsageRange::Last7Days: return 7;
    case UsageRange::Last30Days: return 30;
    case UsageRange::Last90Days: return 90;
  }
  return 30;
}

bool hourly(UsageRange range) { return range == UsageRange::Past24Hours; }

clock::LocalDateTime range_start_local(UsageRange range, const clock::LocalDateTime& now) {
  if (hourly(range)) {
    const clock::LocalDateTime hour{now.day, now.seconds / 3600 * 3600, 0};
    return clock::plus_seconds(hour, -82'800);
  }
  return {now.day - (slot_count(range) - 1), 0, 0};
}

clock::UtcTime usage_range_start(UsageRange range, clock::UtcTime now) {
  const std::int64_t span = std::int64_t(hourly(range) ? 1 : slot_count(range)) * 86'400;
  const auto local = clock::to_local(now);
  if (local)
    if (const auto start = clock::from_local(range_start_local(range, *local))) return {*start, 0};
  return clock::add_seconds(now, -span).value_or(now);
}

clock::UtcTime utc_now() {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  const auto seconds = std::chrono::floor<std::chrono::seconds>(since);
  return {seconds.count(),
          static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(since - seconds).count())};
}

clock::LocalDateTime local_now() {
  const clock::UtcTime now = utc_now();
  return clock::shift_to_local(now, clock::local_offset_at(now.seconds));
}

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
  std::uint64_t sum = 0;
  return __builtin_add_overflow(a, b, &sum) ? UINT64_MAX : sum;
}

void add_tokens(TokenCounts& sum, const TokenCounts& more) {
  sum.input = saturating_add(sum.input, more.input);
  sum.output = saturating_add(sum.output, more.output);
  sum.cache_write = saturating_add(sum.cache_write, more.cache_write);
  sum.cache_read = saturating_add(sum.cache_read, more.cache_read);
  sum.cache_write_1h = saturating_add(sum.cache_write_1h, more.cache_write_1h);
}

bool usage_bucket_order(const UsageBucket& a, const UsageBucket& b) {
  if (a.start != b.start) return a.start < b.start;
  if (a.source != b.source) return a.source < b.source;
  return a.model < b.model;
}

}  // namespace qc::usage
