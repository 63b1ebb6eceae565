#include "catalog/plan_limits.h"

#include <QTimeZone>

#include "catalog/catalog_entry.h"
#include "catalog/json_members.h"
#include "catalog/model_traits.h"

namespace qc::catalog {

namespace {

struct UsageWindow {
  const char* key;
  const char* label;
};
constexpr UsageWindow kClaudeWindows[] = {{"five_hour", "Current session"},
                                          {"seven_day", "Weekly · all models"},
                                          {"seven_day_opus", "Weekly · Opus"},
                                          {"seven_day_sonnet", "Weekly · Sonnet"}};

}  // namespace

std::optional<QDateTime> parse_json_timestamp(const json::Value& value) {
  if (value.is_number_integer() || value.is_number_unsigned()) {
    return QDateTime::fromMSecsSinceEpoch(value.get<std::int64_t>(), QTimeZone::utc());
  }
  if (value.is_number_float())
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(value.get<double>()), QTimeZone::utc());
  if (value.is_string()) {
    auto parsed = QDateTime::fromString(QString::fromStdString(value.get<std::string>()), Qt::ISODateWithMs);
    if (parsed.isValid() && parsed.timeSpec() != Qt::LocalTime) return parsed.toUTC();
  }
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

std::optional<PlanLimit> claude_limit_window(const json::Value& usage, const char* key, const std::string& label) {
  const auto& window = reply::member(usage, key);
  const auto& utilization = reply::member(window, "utilization");
  if (!window.is_object() || !utilization.is_number()) return std::nullopt;
  PlanLimit row;
  row.label = label;
  row.percent = utilization.get<double>();
  row.window = limit_window_label(key);
  if (auto at = parse_json_timestamp(reply::member(window, "resets_at"))) row.resets_at = at->toLocalTime();
  row.severity = severity_for(row.percent);
  return row;
}

std::optional<PlanLimit> read_limit_row(const json::Value& limit) {
  const auto& percent = reply::member(limit, "percent");
  if (!percent.is_number()) return std::nullopt;
  PlanLimit row;
  row.percent = percent.get<double>();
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
  row.window = limit_window_label(kind);
  if (auto at = parse_json_timestamp(reply::member(limit, "resets_at"))) row.resets_at = at->toLocalTime();
  row.severity = reply::text(reply::member(limit, "severity")).value_or(severity_for(row.percent));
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
    if (auto row = claude_limit_window(source, window.key, window.label)) rows.push_back(std::move(*row));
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
