#pragma once
// The figures of one range (and one source, or all) cut from a report: the chart's slots, the
// lines per source, model and day, and the totals. Pure; the usage page caches the result.

#include <optional>
#include <string>
#include <vector>

#include "usage/usage_records.h"

namespace qc::usage {

struct SourceUsage {
  std::string source;
  std::uint64_t sessions = 0;
  std::uint64_t tokens = 0;
  double cost = 0;  // buckets without a cost add 0
};

struct UsageLine {
  std::optional<double> cost;  // absent while no bucket of the line had a cost
  std::string name;
  std::uint64_t tokens = 0;
};

struct ChartSlot {
  std::string label;  // "09:00", "Jun 2"
  std::string title;  // "Mon, Jun 2, 09:00", "Mon, Jun 2"
  std::uint64_t tokens = 0;
  double cost = 0;
};

struct UsageSummary {
  std::vector<SourceUsage> sources;  // most tokens first
  std::vector<ChartSlot> chart_slots;  // oldest first ("slots" is a Qt keyword)
  std::vector<UsageLine> models;     // most tokens first
  std::vector<UsageLine> days;       // newest first
  std::uint64_t input = 0, output = 0, cache_write = 0, cache_read = 0;
  double cost_input = 0, cost_output = 0, cost_cache_write = 0, cost_cache_read = 0;
  double cache_savings = 0;
  std::uint64_t unpriced_tokens = 0;
  std::uint64_t sessions = 0;
};

std::vector<clock::LocalDateTime> slot_starts(const clock::LocalDateTime& start, int count, bool hourly);
std::vector<ChartSlot> slot_labels(const std::vector<clock::LocalDateTime>& starts, bool hourly);

UsageSummary summarize_usage(const UsageReport& report, UsageRange range, const std::optional<std::string>& source,
                             const clock::LocalDateTime& now);

}  // namespace qc::usage
