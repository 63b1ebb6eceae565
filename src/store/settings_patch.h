#pragma once

// Change sets of settings, the differences between two records, the keys a scoped change may
// touch, and per-project overrides.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "json/json.h"
#include "store/settings.h"

namespace qc {

struct SettingsPatch {
  // Setting key -> new value in its settings.json form; insertion order kept.
  json::Value values = json::Value::object();
  // Project path -> ordered object of override values; a null value removes that override.
  std::map<std::string, json::Value> projects;

  // Compact JSON: {"values":{...},"projects":{...}}, both always present.
  std::string to_json_text() const;
  json::Value to_json_value() const;
  // Either key may be missing, other keys are ignored; "values" must be an object and
  // "projects" an object of objects. A key twice at the top level is an error. On failure
  // returns none and the fault's description in `error`.
  static std::optional<SettingsPatch> from_json_text(std::string_view text, std::string* error = nullptr);
  static std::optional<SettingsPatch> from_json(const json::Value& value, std::string* error = nullptr);

  friend bool operator==(const SettingsPatch&, const SettingsPatch&) = default;
};

// The 27 keys a host offers linked clients and a scoped patch may set globally.
bool is_environment_setting(std::string_view key);
// The 21 keys a per-project override may hold.
bool is_project_setting(std::string_view key);

// `values` (an ordered JSON object) laid over the record's JSON form and read back; a value
// the reader rejects drops the whole patch (the record comes back unchanged). Normalised.
Settings apply_settings_patch(const Settings& settings, const json::Value& values);

// The entries of `after`'s JSON form that differ from `before`'s, in key order.
json::Value changed_settings(const Settings& before, const Settings& after);

// Environment values through apply_settings_patch, then each project's entries merged into
// project_overrides (non-project keys skipped, null removes, emptied entries dropped), then
// normalize.
void apply_scoped_patch(Settings& settings, const SettingsPatch& patch);

// The settings as they apply to `project`: its override entry laid over them, or the record
// itself when it has none or the entry cannot be read back.
Settings settings_for_project(const Settings& settings, const std::string& project);

}  // namespace qc
