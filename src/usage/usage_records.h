#pragma once
// The records of the usage collection: the rows the readers make, the hourly buckets they are
// summed into and the report one collection hands to the usage page.

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "clock/date_time.h"
#include "store/settings_lists.h"

namespace qc::usage {

enum class UsageRange : std::uint8_t { Past24Hours = 0, Last7Days = 1, Last30Days = 2, Last90Days = 3 };

// 24 hours, 7, 30 or 90 days.
int slot_count(UsageRange range);
bool hourly(UsageRange range);

struct UsageSource {
  std::string name;  // the label of every row read from it
  std::string dir;
  friend bool operator==(const UsageSource&, const UsageSource&) = default;
};

struct UsageSources {
  std::vector<UsageSource> claude;  // Claude Rido configuration folders
  std::vector<UsageSource> pi;      // Pi agent folders
  std::vector<UsageHub> hubs;       // with their management keys
};

struct TokenCounts {
  std::uint64_t input = 0;
  std::uint64_t output = 0;
  std::uint64_t cache_write = 0;  // written to the prompt cache
  std::uint64_t cache_read = 0;   // read from it
  // Of cache_write, the tokens kept for an hour (priced above the five-minute writes).
  std::uint64_t cache_write_1h = 0;
  std::uint64_t total() const { return input + output + cache_write + cache_read; }
  bool any() const { return input != 0 || output != 0 || cache_write != 0 || cache_read != 0; }
  friend bool operator==(const TokenCounts&, const TokenCounts&) = default;
};

// Sums that stop at the largest count instead of wrapping.
std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b);
void add_tokens(TokenCounts& sum, const TokenCounts& more);

// US dollars in the order of TokenCounts: input, output, cache_write, cache_read.
using CostVector = std::array<double, 4>;

struct UsageRow {
  std::optional<CostVector> cost;  // only what a log carried (Pi)
  std::string source;
  std::string model;
  std::optional<std::string> session;
  TokenCounts tokens;
  clock::UtcTime at;
};

struct UsageBucket {
  std::optional<CostVector> cost;  // absent while no row of it had a known cost
  std::string source;
  std::string model;  // as logged
  TokenCounts tokens;
  double cache_savings = 0;
  std::set<std::uint32_t> sessions;  // numbers of the collection's (source, session) pairs
  clock::LocalDateTime start;        // the local hour
};

struct UsageReport {
  std::vector<UsageBucket> rows;  // by start, then source, then model
  std::vector<std::string> errors;  // one per failed hub, in hub order
  clock::LocalDateTime generated_at;
  std::int32_t generated_offset = 0;  // seconds east of UTC at generated_at
};

// By start, then source, then model (byte for byte).
bool usage_bucket_order(const UsageBucket& a, const UsageBucket& b);

}  // namespace qc::usage
