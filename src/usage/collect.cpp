#include "usage/collect.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "usage/claude_logs.h"
#include "usage/hub_usage.h"
#include "usage/pi_logs.h"
#include "usage/prices.h"
#include "usage/session_files.h"
#include "usage/usage_range.h"

namespace qc::usage {

namespace {

void append_sized(std::string& key, std::string_view part) {
  const auto size = static_cast<std::uint32_t>(part.size());
  key.append(reinterpret_cast<const char*>(&size), sizeof size);
  key.append(part);
}

}  // namespace

// The local hour of an instant. Zones change their offset at most once an hour, so an hour of
// UTC with the same offset at both ends has it throughout and is looked up once.
class LocalHours {
 public:
  std::optional<clock::LocalDateTime> hour_of(clock::UtcTime at) {
    const std::int64_t hour = at.seconds >= 0 ? at.seconds / 3600 : (at.seconds - 3599) / 3600;
    auto it = offsets_.find(hour);
    if (it == offsets_.end()) {
      const std::int32_t start = clock::local_offset_at(hour * 3600);
      const std::int32_t end = clock::local_offset_at(hour * 3600 + 3599);
      it = offsets_.emplace(hour, start == end ? std::optional<std::int32_t>(start) : std::nullopt).first;
    }
    const std::int32_t offset = it->second ? *it->second : clock::local_offset_at(at.seconds);
    clock::LocalDateTime local = clock::shift_to_local(at, offset);
    if (local.day < min_day_ || local.day > max_day_) return std::nullopt;
    local.seconds = local.seconds / 3600 * 3600;
    local.nanos = 0;
    return local;
  }

 private:
  std::unordered_map<std::int64_t, std::optional<std::int32_t>> offsets_;
  const std::int64_t min_day_ = clock::days_from_civil(clock::kMinYear, 1, 1);
  const std::int64_t max_day_ = clock::days_from_civil(clock::kMaxYear, 12, 31);
};

namespace {

std::vector<ClaudeRow> parse_claude(const std::filesystem::path& path, const std::string& source, clock::UtcTime since) {
  return parse_claude_session_file(path, source, since);
}
std::vector<UsageRow> parse_pi(const std::filesystem::path& path, const std::string& source, clock::UtcTime since) {
  return parse_pi_session_file(path, source, since);
}

}  // namespace

struct UsageBuckets::State {
  std::vector<UsageBucket> buckets;
  std::unordered_map<std::string, std::size_t> index;
  std::unordered_map<std::string, std::uint32_t> sessions;
  LocalHours hours;
  std::string key;  // reused
};

UsageBuckets::UsageBuckets() : state_(std::make_unique<State>()) {}
UsageBuckets::~UsageBuckets() = default;

void UsageBuckets::add(const UsageRow& row) {
  State& s = *state_;
  // A row whose local time the calendar cannot hold is dropped, not the collection.
  const auto start = s.hours.hour_of(row.at);
  if (!start) return;
  std::optional<CostVector> cost = row.cost;
  double savings = 0;
  if (const auto price = model_price(row.model)) {
    if (!cost) cost = cost_of(*price, row.tokens);
    savings = cache_savings(*price, row.tokens);
  }
  s.key.clear();
  const std::int64_t wall = start->day * 86400 + start->seconds;
  s.key.append(reinterpret_cast<const char*>(&wall), sizeof wall);
  append_sized(s.key, row.source);
  s.key.append(row.model);
  auto [it, fresh] = s.index.try_emplace(s.key, s.buckets.size());
  if (fresh) {
    UsageBucket b;
    b.source = row.source;
    b.model = row.model;
    b.start = *start;
    s.buckets.push_back(std::move(b));
  }
  UsageBucket& b = s.buckets[it->second];
  add_tokens(b.tokens, row.tokens);
  if (cost) {
    if (!b.cost) b.cost = CostVector{0, 0, 0, 0};
    for (std::size_t i = 0; i < 4; ++i) (*b.cost)[i] += (*cost)[i];
  }
  b.cache_savings += savings;
  if (row.session) {
    s.key.clear();
    append_sized(s.key, row.source);
    s.key.append(*row.session);
    const auto next = static_cast<std::uint32_t>(s.sessions.size());
    b.sessions.insert(s.sessions.try_emplace(s.key, next).first->second);
  }
}

std::vector<UsageBucket> UsageBuckets::finish() {
  std::vector<UsageBucket> out = std::move(state_->buckets);
  std::sort(out.begin(), out.end(), usage_bucket_order);
  state_ = std::make_unique<State>();
  return out;
}

UsageReport collect_usage(const UsageSources& sources, clock::UtcTime since, jobs::Jobs& jobs) {
  UsageReport report;
  UsageBuckets buckets;
  // Each source's rows are summed before the next one is read, in the order the rows came, so
  // only one source's rows are held at a time.
  for (const UsageSource& source : sources.claude) {
    const auto files = list_session_files(std::filesystem::path(source.dir) / "projects", since);
    auto rows = parse_files_in_parallel<ClaudeRow>(jobs, files, source, since, parse_claude);
    for (const UsageRow& row : drop_duplicate_messages(std::move(rows))) buckets.add(row);
  }
  for (const UsageSource& source : sources.pi) {
    const auto files = list_session_files(std::filesystem::path(source.dir) / "sessions", since);
    for (const UsageRow& row : parse_files_in_parallel<UsageRow>(jobs, files, source, since, parse_pi)) buckets.add(row);
  }
  for (const UsageHub& hub : sources.hubs) {
    auto rows = fetch_hub_usage(hub, since);
    if (!rows) {
      report.errors.push_back(hub_label(hub) + ": " + rows.error().text());
      continue;
    }
    for (const UsageRow& row : *rows) buckets.add(row);
  }
  report.rows = buckets.finish();
  const clock::UtcTime now = utc_now();
  report.generated_offset = clock::local_offset_at(now.seconds);
  report.generated_at = clock::shift_to_local(now, report.generated_offset);
  return report;
}

}  // namespace qc::usage
