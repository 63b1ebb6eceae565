#pragma once
// Plan-limit rows from a provider's usage reply, as the usage bar and the usage page draw them.

#include <QDateTime>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "core/settings_enums.h"
#include "json/json.h"

namespace qc::catalog {

struct CatalogEntry;

struct PlanLimit {
  std::string label;
  std::string severity;  // "normal", "warning" or "critical"
  std::optional<std::string> window;
  double percent = 0;                  // share of the limit used
  std::optional<QDateTime> resets_at;  // local time
  bool active = false;
  friend bool operator==(const PlanLimit&, const PlanLimit&) = default;
};

// What the usage tracker's Codex reading left for the usage bar (owned by the usage tracker).
struct UsageBarState {
  std::optional<std::vector<PlanLimit>> limits;
  std::optional<std::string> error;
};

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

// A number is milliseconds since the epoch, a text an RFC 3339 time stamp.
std::optional<QDateTime> parse_json_timestamp(const json::Value& value);
// "critical" from 90, "warning" from 75, else "normal".
std::string severity_for(double percent);
// The member `key` of a Claude usage value as a row when it is an object with a numeric "utilization".
std::optional<PlanLimit> claude_limit_window(const json::Value& usage, const char* key, const std::string& label);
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
