#include "catalog/plan_limits.h"

#include "catalog/catalog_entry.h"
#include "catalog/json_members.h"
#include "catalog/model_traits.h"

namespace qc::catalog {

std::optional<clock::UtcTime> parse_json_timestamp(const json::Value& value) {
  if (value.is_number_unsigned()) {
    const auto n = value.get<std::uint64_t>();
    if (n > std::uint64_t(INT64_MAX)) return std::nullopt;
    return clock::utc_from_millis(static_cast<std::int64_t>(n));
  }
  if (value.is_number_integer()) return clock::utc_from_millis(value.get<std::int64_t>());
  if (value.is_string()) return clock::parse_rfc3339(value.get_ref<const std::string&>());
  return std::nullopt;
}

std::string severity_for(double percent) {
  if (percent >= 90) return "critical";
  if (percent >= 75) return "warning";
  return "normal";
}

std::optional<std::string> limit_window_label(std::string_view key) {
  if (key == "five_hour" || key == "session") return "5h";
  if (key == "seven_day" || key == "weekly_all") return "Week";
  return std::nullopt;
}

std::string humanize_limit_kind(std::string_view kind) {
  if (kind.empty()) return "Limit";
  std::string spaced(kind);
  for (char& c : spaced)
    if (c == '_') c = ' ';
  return upper_first(spaced);
}

std::optional<PlanLimit> claude_limit_window(const json::Value& limits, const ClaudeWindow& window) {
  const auto& member = reply::member(limits, window.key);
  const auto& utilization = reply::member(member, "utilization");
  if (!member.is_object() || !utilization.is_number()) return std::nullopt;
  PlanLimit row;
  row.label = window.label;
  row.used_percent = utilization.get<double>();
  row.short_label = limit_window_label(window.key);
  row.resets_at = parse_json_timestamp(reply::member(member, "resets_at"));
  row.severity = severity_for(row.used_percent);
  return row;
}

std::optional<PlanLimit> read_limit_row(const json::Value& limit) {
  const auto& percent = reply::member(limit, "percent");
  if (!percent.is_number()) return std::nullopt;
  PlanLimit row;
  row.used_percent = percent.get<double>();
  const std::string kind = reply::text(reply::member(limit, "kind")).value_or("");
  auto scope = reply::text(reply::at(limit, {"scope", "model", "display_name"}));
  if (!scope) scope = reply::text(reply::at(limit, {"scope", "surface"}));
  if (kind == "weekly_all")
    row.label = "Weekly · all models";
  else if (kind == "session")
    row.label = "Current session";
  else if (!scope)
    row.label = humanize_limit_kind(kind);
  else if (kind.rfind("weekly", 0) == 0)
    row.label = "Weekly · " + *scope;
  else
    row.label = humanize_limit_kind(kind) + " · " + *scope;
  row.short_label = limit_window_label(kind);
  row.resets_at = parse_json_timestamp(reply::member(limit, "resets_at"));
  row.severity = reply::text(reply::member(limit, "severity")).value_or(severity_for(row.used_percent));
  row.active = reply::flag(reply::member(limit, "is_active")).value_or(false);
  return row;
}

std::vector<PlanLimit> claude_usage_rows(const json::Value& usage) {
  const bool has_rate_limits = usage.is_object() && usage.contains("rate_limits");
  const json::Value& source = has_rate_limits ? *usage.find("rate_limits") : usage;
  std::vector<PlanLimit> rows;
  if (const auto& limits = reply::member(source, "limits"); limits.is_array()) {
    for (const auto& element : limits)
      if (auto row = read_limit_row(element)) rows.push_back(std::move(*row));
    return rows;
  }
  if (!source.is_object()) return rows;
  for (const auto& window : kClaudeWindows)
    if (auto row = claude_limit_window(source, window)) rows.push_back(std::move(*row));
  return rows;
}

PlanLimitRows plan_limit_rows(UsageBar source, const std::string& instance, std::span<const CatalogEntry> entries,
                              const std::optional<UsageBarState>& codex) {
  switch (source) {
    case UsageBar::Off: return {PlanLimitRows::Note{""}};
    case UsageBar::Claude: {
      const CatalogEntry* chosen = nullptr;
      for (const auto& e : entries)
        if (e.instance.kind == Provider::Claude && e.usage && e.instance.id == instance) {
          chosen = &e;
          break;
        }
      if (!chosen)
        for (const auto& e : entries)
          if (e.instance.kind == Provider::Claude && e.usage) {
            chosen = &e;
            break;
          }
      if (!chosen) {
        for (const auto& e : entries)
          if (e.instance.kind == Provider::Claude && e.instance.enabled && !e.probed_at)
            return {PlanLimitRows::Pending{}};
        return {PlanLimitRows::Note{"Claude reports no plan limits for this login."}};
      }
      return {claude_usage_rows(*chosen->usage)};
    }
    case UsageBar::Codex:
      if (!codex) return {PlanLimitRows::Pending{}};
      if (codex->limits) return {*codex->limits};
      if (codex->error) return {PlanLimitRows::Note{*codex->error}};
      return {PlanLimitRows::Pending{}};
  }
  return {PlanLimitRows::Pending{}};
}

}  // namespace qc::catalog
