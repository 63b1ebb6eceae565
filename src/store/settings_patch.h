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

// The same in place: false, and the record as it was (normalised), when the reader rejects a value.
bool lay_settings_values(Settings& settings, const json::Value& values);

// `values` (an ordered JSON object) laid over the record's JSON form and read back; a value
// the reader rejects drops the whole patch (the record comes back unchanged). Normalised.
Settings apply_settings_patch(const Settings& settings, const json::Value& values);

// The entries of `after`'s JSON form that differ from `before`'s, in key order.
json::Value changed_settings(const Settings& before, const Settings& after);

// The 27 environment settings of the record as an ordered JSON object, in written order.
json::Value environment_settings_values(const Settings& settings);
// The same one at a time, by position (0..26) in that order: its key, whether two records hold
// the same value, and its JSON form.
std::string_view environment_setting_key(std::size_t index);
bool same_environment_setting(std::size_t index, const Settings& a, const Settings& b);
json::Value environment_setting_value(std::size_t index, const Settings& settings);
// One key's value in its settings.json form; null for a name that is no key.
json::Value setting_value(const Settings& settings, std::string_view key);
// Sets the 27 environment settings of `to` to those of `from`; nothing else changes.
void copy_environment_settings(Settings& to, const Settings& from);

// Environment values through apply_settings_patch, then each project's entries merged into
// project_overrides (non-project keys skipped, null removes, emptied entries dropped), then
// normalize.
void apply_scoped_patch(Settings& settings, const SettingsPatch& patch);

// The settings as they apply to `project`: its override entry laid over them, or the record
// itself when it has none or the entry cannot be read back.
Settings settings_for_project(const Settings& settings, const std::string& project);

}  // namespace qc
