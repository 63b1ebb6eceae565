#include "usage/collect.h"

#include <algorithm>
#include <cstring>
#include <thread>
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

struct UsageBuckets::State {
  std::vector<UsageBucket> buckets;
  std::unordered_map<std::string, std::size_t> index;
  std::unordered_map<std::string, std::uint32_t> sessions;
  std::vector<std::string> session_keys;  // by number
  LocalHours hours;
  std::string key;  // reused

  UsageBucket& bucket(const std::string& source, const std::string& model, const clock::LocalDateTime& start) {
    key.clear();
    const std::int64_t wall = start.day * 86400 + start.seconds;
    key.append(reinterpret_cast<const char*>(&wall), sizeof wall);
    append_sized(key, source);
    key.append(model);
    auto [it, fresh] = index.try_emplace(key, buckets.size());
    if (fresh) {
      UsageBucket b;
      b.source = source;
      b.model = model;
      b.start = start;
      buckets.push_back(std::move(b));
    }
    return buckets[it->second];
  }
  std::uint32_t session_number(const std::string& session_key) {
    const auto next = static_cast<std::uint32_t>(session_keys.size());
    auto [it, fresh] = sessions.try_emplace(session_key, next);
    if (fresh) session_keys.push_back(session_key);
    return it->second;
  }
};

UsageBuckets::UsageBuckets() : state_(std::make_unique<State>()) {}
UsageBuckets::~UsageBuckets() = default;
UsageBuckets::UsageBuckets(UsageBuckets&&) noexcept = default;
UsageBuckets& UsageBuckets::operator=(UsageBuckets&&) noexcept = default;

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
  UsageBucket& b = s.bucket(row.source, row.model, *start);
  add_tokens(b.tokens, row.tokens);
  if (cost) {
    if (!b.cost) b.cost = CostVector{0, 0, 0, 0};
    for (std::size_t i = 0; i < 4; ++i) (*b.cost)[i] += (*cost)[i];
  }
  b.cache_savings += savings;
  if (row.session) {
    std::string session_key;
    append_sized(session_key, row.source);
    session_key.append(*row.session);
    b.sessions.insert(s.session_number(session_key));
  }
}

void UsageBuckets::absorb(UsageBuckets&& later) {
  State& s = *state_;
  State& o = *later.state_;
  std::vector<std::uint32_t> numbers;
  numbers.reserve(o.session_keys.size());
  for (const std::string& k : o.session_keys) numbers.push_back(s.session_number(k));
  for (UsageBucket& part : o.buckets) {
    UsageBucket& b = s.bucket(part.source, part.model, part.start);
    add_tokens(b.tokens, part.tokens);
    if (part.cost) {
      if (!b.cost) b.cost = CostVector{0, 0, 0, 0};
      for (std::size_t i = 0; i < 4; ++i) (*b.cost)[i] += (*part.cost)[i];
    }
    b.cache_savings += part.cache_savings;
    for (std::uint32_t n : part.sessions) b.sessions.insert(numbers[n]);
  }
  later.state_ = std::make_unique<State>();
}

std::vector<UsageBucket> UsageBuckets::finish() {
  std::vector<UsageBucket> out = std::move(state_->buckets);
  std::sort(out.begin(), out.end(), usage_bucket_order);
  state_ = std::make_unique<State>();
  return out;
}

namespace {

// What one chunk of a Claude source's files gave: the rows without a duplicate key summed at
// once, and one row per key (the first place it came, the most output tokens it had).
struct ClaudeChunk {
  UsageBuckets loose;
  std::vector<UsageRow> keyed;
  std::vector<DuplicateKey> keys;
  std::unordered_map<DuplicateKey, std::size_t, DuplicateKeyHash> at;

  void add(ClaudeRow&& row) {
    if (!row.first) {
      loose.add(row.second);
      return;
    }
    keep(std::move(*row.first), std::move(row.second));
  }
  void keep(DuplicateKey key, UsageRow row) {
    const auto [it, fresh] = at.try_emplace(key, keyed.size());
    if (fresh) {
      keys.push_back(std::move(key));
      keyed.push_back(std::move(row));
    } else if (keyed[it->second].tokens.output < row.tokens.output) {
      keyed[it->second] = std::move(row);
    }
  }
};

// A Claude source: each chunk of files read on its own thread; then the chunks' keyed rows,
// in file order, give one row per message for the whole source.
void add_claude_source(const UsageSource& source, clock::UtcTime since, jobs::Jobs& jobs, UsageBuckets& buckets) {
  const auto files = list_session_files(std::filesystem::path(source.dir) / "projects", since);
  const ParseChunks chunks = parse_chunks(files.size(), std::thread::hardware_concurrency());
  std::vector<ClaudeChunk> parts(chunks.count);
  run_file_chunks(jobs, files, chunks, [&](std::size_t c, const std::filesystem::path& path) {
    for_each_line(path, [&](std::string_view line) {
      if (auto row = parse_claude_line(line, source.name, since)) parts[c].add(std::move(*row));
    });
  });
  ClaudeChunk all;
  for (ClaudeChunk& part : parts) {
    buckets.absorb(std::move(part.loose));
    for (std::size_t i = 0; i < part.keyed.size(); ++i) all.keep(std::move(part.keys[i]), std::move(part.keyed[i]));
    part = ClaudeChunk();
  }
  for (const UsageRow& row : all.keyed) buckets.add(row);
}

// A Pi source: every row counts, summed in its chunk.
void add_pi_source(const UsageSource& source, clock::UtcTime since, jobs::Jobs& jobs, UsageBuckets& buckets) {
  const auto files = list_session_files(std::filesystem::path(source.dir) / "sessions", since);
  const ParseChunks chunks = parse_chunks(files.size(), std::thread::hardware_concurrency());
  std::vector<UsageBuckets> parts(chunks.count);
  run_file_chunks(jobs, files, chunks, [&](std::size_t c, const std::filesystem::path& path) {
    const auto session = pi_session_id(path);
    for_each_line(path, [&](std::string_view line) {
      if (auto row = parse_pi_line(line, source.name, session, since)) parts[c].add(*row);
    });
  });
  for (UsageBuckets& part : parts) buckets.absorb(std::move(part));
}

}  // namespace

UsageReport collect_usage(const UsageSources& sources, clock::UtcTime since, jobs::Jobs& jobs) {
  UsageReport report;
  UsageBuckets buckets;
  // Rows are summed as their files are read, so that a collection holds buckets, the one row
  // per message of a Claude source, and read buffers: not its rows, nor its logs.
  for (const UsageSource& source : sources.claude) add_claude_source(source, since, jobs, buckets);
  for (const UsageSource& source : sources.pi) add_pi_source(source, since, jobs, buckets);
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
