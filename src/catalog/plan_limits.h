#pragma once
// Plan-limit rows from a provider's usage reply, as the usage bar and the usage page draw them.

#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "clock/date_time.h"
#include "core/settings_enums.h"
#include "json/json.h"

namespace qc::catalog {

struct CatalogEntry;

// One usage window of a plan.
struct PlanLimit {
  std::string label;     // "5-hour limit", "Current session", "Weekly · Opus"
  std::string severity;  // "normal", "warning" or "critical"; views draw any other text as normal
  std::optional<std::string> short_label;  // the usage bar's chip ("5h", "Week"); none: no chip
  double used_percent = 0;                 // 0 to 100 as reported, not clamped
  std::optional<clock::UtcTime> resets_at;
  bool active = false;  // only the catalog's "limits" list sets it
  friend bool operator==(const PlanLimit&, const PlanLimit&) = default;
};

// What the usage tracker's Codex reading left for the usage bar (owned by the usage tracker).
struct UsageBarState {
  std::optional<std::vector<PlanLimit>> limits{};  // the last successful reading
  std::optional<std::string> error{};              // the last failed one; cleared by a success
  std::optional<std::chrono::steady_clock::time_point> fetched_at{};  // when the last reading ended
  bool fetching = false;
};

// The Claude windows of a limits object, in the order shown.
struct ClaudeWindow {
  const char* key;
  const char* label;
};
inline constexpr ClaudeWindow kClaudeWindows[] = {{"five_hour", "Current session"},
                                                  {"seven_day", "Weekly · all models"},
                                                  {"seven_day_opus", "Weekly · Opus"},
                                                  {"seven_day_sonnet", "Weekly · Sonnet"}};

struct PlanLimitRows {
  struct Pending {
    friend bool operator==(const Pending&, const Pending&) = default;
  };
  struct Note {
    std::string text;
    friend bool operator==(const Note&, const Note&) = default;
  };
  std::variant<std::vector<PlanLimit>, Pending, Note> value;
};

// An integer is milliseconds since the epoch (an unsigned one above the signed range is not), a
// text an RFC 3339 date-time with its offset; anything else, or a date out of range, is none.
std::optional<clock::UtcTime> parse_json_timestamp(const json::Value& value);
// "critical" from 90, "warning" from 75, else (also for NaN) "normal".
std::string severity_for(double percent);
// The window's member of a Claude limits object as a row, when it is an object with a numeric
// "utilization".
std::optional<PlanLimit> claude_limit_window(const json::Value& limits, const ClaudeWindow& window);
// One element of a "limits" array; none without a numeric "percent".
std::optional<PlanLimit> read_limit_row(const json::Value& limit);
// "Limit" for the empty text, else blanks for "_" and the first character in upper case.
std::string humanize_limit_kind(std::string_view kind);
// "5h" for five_hour and session, "Week" for seven_day and weekly_all.
std::optional<std::string> limit_window_label(std::string_view key);
// The rows of a Claude usage value: its "rate_limits" (or itself), read from "limits" when that
// is an array, else from the four usage windows.
std::vector<PlanLimit> claude_usage_rows(const json::Value& usage);

// The usage bar's rows for a source: off gives an empty note; claude reads the usage of the given
// instance (else the first Claude entry with usage); codex reads the usage tracker's state.
PlanLimitRows plan_limit_rows(UsageBar source, const std::string& instance, std::span<const CatalogEntry> entries,
                              const std::optional<UsageBarState>& codex);

}  // namespace qc::catalog
