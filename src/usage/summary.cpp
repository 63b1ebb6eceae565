#include "usage/summary.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>

#include "usage/usage_range.h"

namespace qc::usage {

namespace {

struct LineSum {
  std::optional<double> cost;
  std::string name;
  std::uint64_t tokens = 0;
  std::int64_t day = 0;  // for the day lines
};

void add_to_line(LineSum& line, std::uint64_t tokens, const std::optional<double>& cost) {
  line.tokens = saturating_add(line.tokens, tokens);
  if (cost) line.cost = line.cost.value_or(0) + *cost;
}

UsageLine line_of(LineSum&& sum) { return {sum.cost, std::move(sum.name), sum.tokens}; }

}  // namespace

std::vector<clock::LocalDateTime> slot_starts(const clock::LocalDateTime& start, int count, bool hourly_slots) {
  std::vector<clock::LocalDateTime> starts;
  starts.reserve(std::size_t(count));
  for (int i = 0; i < count; ++i)
    starts.push_back(hourly_slots ? clock::plus_seconds(start, std::int64_t(i) * 3600) : clock::plus_days(start, i));
  return starts;
}

std::vector<ChartSlot> slot_labels(const std::vector<clock::LocalDateTime>& starts, bool hourly_slots) {
  std::vector<ChartSlot> chart_slots;
  chart_slots.reserve(starts.size());
  for (const auto& at : starts) {
    ChartSlot s;
    s.label = clock::format_local(at, hourly_slots ? "%H:%M" : "%b %-d");
    s.title = clock::format_local(at, hourly_slots ? "%a, %b %-d, %H:%M" : "%a, %b %-d");
    chart_slots.push_back(std::move(s));
  }
  return chart_slots;
}

UsageSummary summarize_usage(const UsageReport& report, UsageRange range, const std::optional<std::string>& source,
                             const clock::LocalDateTime& now) {
  UsageSummary out;
  const bool by_hour = hourly(range);
  const clock::LocalDateTime start = range_start_local(range, now);
  out.chart_slots = slot_labels(slot_starts(start, slot_count(range), by_hour), by_hour);

  std::set<std::uint32_t> all_sessions;
  struct SourceSum {
    SourceUsage usage;
    std::set<std::uint32_t> sessions;
  };
  std::vector<SourceSum> sources;
  std::vector<LineSum> models, days;
  std::unordered_map<std::string, std::size_t> source_at, model_at;
  std::unordered_map<std::int64_t, std::size_t> day_at;

  for (const UsageBucket& b : report.rows) {
    if (b.start < start || (source && b.source != *source)) continue;
    const std::uint64_t tokens =
        saturating_add(saturating_add(b.tokens.input, b.tokens.output), saturating_add(b.tokens.cache_write, b.tokens.cache_read));
    std::optional<double> cost;
    if (b.cost) cost = (*b.cost)[0] + (*b.cost)[1] + (*b.cost)[2] + (*b.cost)[3];
    out.input = saturating_add(out.input, b.tokens.input);
    out.output = saturating_add(out.output, b.tokens.output);
    out.cache_write = saturating_add(out.cache_write, b.tokens.cache_write);
    out.cache_read = saturating_add(out.cache_read, b.tokens.cache_read);
    if (b.cost) {
      out.cost_input += (*b.cost)[0];
      out.cost_output += (*b.cost)[1];
      out.cost_cache_write += (*b.cost)[2];
      out.cost_cache_read += (*b.cost)[3];
    } else {
      out.unpriced_tokens = saturating_add(out.unpriced_tokens, tokens);
    }
    out.cache_savings += b.cache_savings;
    all_sessions.insert(b.sessions.begin(), b.sessions.end());

    auto [s, new_source] = source_at.try_emplace(b.source, sources.size());
    if (new_source) sources.push_back({{b.source, 0, 0, 0}, {}});
    SourceSum& src = sources[s->second];
    src.usage.tokens = saturating_add(src.usage.tokens, tokens);
    src.usage.cost += cost.value_or(0);
    src.sessions.insert(b.sessions.begin(), b.sessions.end());

    auto [m, new_model] = model_at.try_emplace(b.model, models.size());
    if (new_model) models.push_back({std::nullopt, b.model, 0, 0});
    add_to_line(models[m->second], tokens, cost);

    auto [d, new_day] = day_at.try_emplace(b.start.day, days.size());
    if (new_day) days.push_back({std::nullopt, clock::format_local(b.start, "%a, %b %-d"), 0, b.start.day});
    add_to_line(days[d->second], tokens, cost);

    const std::int64_t index = by_hour ? ((b.start.day - start.day) * 86400 + (b.start.seconds - start.seconds)) / 3600
                                       : b.start.day - start.day;
    if (index >= 0 && index < std::int64_t(out.chart_slots.size())) {
      ChartSlot& slot = out.chart_slots[std::size_t(index)];
      slot.tokens = saturating_add(slot.tokens, tokens);
      slot.cost += cost.value_or(0);
    }
  }

  std::stable_sort(sources.begin(), sources.end(),
                   [](const SourceSum& a, const SourceSum& b) { return a.usage.tokens > b.usage.tokens; });
  for (SourceSum& s : sources) {
    s.usage.sessions = s.sessions.size();
    out.sources.push_back(std::move(s.usage));
  }
  std::stable_sort(models.begin(), models.end(), [](const LineSum& a, const LineSum& b) { return a.tokens > b.tokens; });
  for (LineSum& m : models) out.models.push_back(line_of(std::move(m)));
  std::stable_sort(days.begin(), days.end(), [](const LineSum& a, const LineSum& b) { return a.day > b.day; });
  for (LineSum& d : days) out.days.push_back(line_of(std::move(d)));
  out.sessions = all_sessions.size();
  return out;
}

}  // namespace qc::usage
