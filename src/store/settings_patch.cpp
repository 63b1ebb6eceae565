#include "store/settings_patch.h"

#include <algorithm>
#include <array>
#include <set>

#include "json/json.h"
#include "store/settings_fields.h"

namespace qc {

namespace {

constexpr std::array<std::string_view, 27> kEnvironmentKeys = {
    "default_model",
    "default_reasoning",
    "default_access",
    "workspace",
    "submodules",
    "start_from_origin",
    "branch_naming",
    "branch_prefix",
    "branch_instructions",
    "writing_style",
    "writing_instructions",
    "follow_pr_templates",
    "worktrees_dir",
    "cleanup_deleted_worktrees",
    "cleanup_inactive_worktrees",
    "cleanup_merged_worktrees",
    "cleanup_unchanged_worktrees",
    "text_model",
    "text_reasoning",
    "auto_resume_limited",
    "snooze_limited",
    "auto_settle_merged",
    "auto_settle_inactive",
    "inactive_days",
    "continue_after_restart",
    "update_checks",
    "agent_browser",
};

constexpr std::array<std::string_view, 21> kProjectKeys = {
    "default_model",
    "default_reasoning",
    "default_access",
    "workspace",
    "submodules",
    "start_from_origin",
    "branch_naming",
    "branch_prefix",
    "branch_instructions",
    "writing_style",
    "writing_instructions",
    "follow_pr_templates",
    "cleanup_inactive_worktrees",
    "cleanup_merged_worktrees",
    "cleanup_unchanged_worktrees",
    "text_model",
    "text_reasoning",
    "auto_settle_merged",
    "auto_settle_inactive",
    "inactive_days",
    "agent_browser",
};

using Object = json::Value::object_t;

// Removes `key` the way the overrides expect: the last entry takes the removed one's place.
void swap_remove(json::Value& object, const std::string& key) {
  auto& entries = object.get_ref<Object&>();
  auto it = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.first == key; });
  if (it == entries.end()) return;
  const auto index = static_cast<std::size_t>(it - entries.begin());
  if (index + 1 == entries.size()) {
    entries.pop_back();
    return;
  }
  // The keys are const inside the object, so the object is rebuilt.
  Object rebuilt;
  rebuilt.reserve(entries.size() - 1);
  for (std::size_t i = 0; i + 1 < entries.size(); ++i) {
    auto& source = i == index ? entries.back() : *(entries.begin() + static_cast<std::ptrdiff_t>(i));
    rebuilt.emplace_back(source.first, std::move(source.second));
  }
  entries = std::move(rebuilt);
}

// Stores `value` under `key`: in place when present, else appended.
void set_entry(json::Value& object, const std::string& key, json::Value value) {
  auto& entries = object.get_ref<Object&>();
  for (auto& entry : entries) {
    if (entry.first == key) {
      entry.second = std::move(value);
      return;
    }
  }
  entries.emplace_back(key, std::move(value));
}

// JSON equality that keeps the kinds apart: 1 and 1.0 differ, while integers compare by value
// whichever of the library's signed and unsigned forms holds them. Objects compare entry by entry.
bool same_json(const json::Value& a, const json::Value& b) {
  if (a.is_number_integer() || b.is_number_integer()) return a.is_number_integer() && b.is_number_integer() && a == b;
  if (a.type() != b.type()) return false;
  if (a.is_number_float()) return a.get<double>() == b.get<double>();
  if (a.is_array()) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (!same_json(a[i], b[i])) return false;
    return true;
  }
  if (a.is_object()) {
    const auto& x = a.get_ref<const Object&>();
    const auto& y = b.get_ref<const Object&>();
    if (x.size() != y.size()) return false;
    for (auto i = x.begin(), j = y.begin(); i != x.end(); ++i, ++j)
      if (i->first != j->first || !same_json(i->second, j->second)) return false;
    return true;
  }
  return a == b;
}

}  // namespace

bool is_environment_setting(std::string_view key) {
  return std::find(kEnvironmentKeys.begin(), kEnvironmentKeys.end(), key) != kEnvironmentKeys.end();
}

bool is_project_setting(std::string_view key) {
  return std::find(kProjectKeys.begin(), kProjectKeys.end(), key) != kProjectKeys.end();
}

bool lay_settings_values(Settings& settings, const json::Value& values) {
  // Reading each value into the record is the same as laying the values over its JSON form and
  // reading the whole form back: the other keys read back as they were. The values are tried on
  // a blank record first, so a rejected one leaves the record as it was without a copy of it.
  bool accepted = true;
  if (values.is_object()) {
    Settings probe;
    std::string error;
    for (const auto& [key, value] : values.items()) {
      const auto* field = settings_fields::find(key);
      if (field && !field->read(probe, value, error)) {
        accepted = false;
        break;
      }
    }
  }
  if (accepted) {
    // The JSON form never carries the legacy keys.
    settings.claude_bin.reset();
    settings.pi_bin.reset();
    settings.colorway.reset();
    if (values.is_object()) {
      std::string error;
      for (const auto& [key, value] : values.items())
        if (const auto* field = settings_fields::find(key)) field->read(settings, value, error);
    }
  }
  settings.normalize();
  return accepted;
}

Settings apply_settings_patch(const Settings& settings, const json::Value& values) {
  Settings result = settings;
  lay_settings_values(result, values);
  return result;
}

json::Value changed_settings(const Settings& before, const Settings& after) {
  // Field by field: only a field whose value differs is written out, so a change of one switch
  // never serialises the provider lists. Equal values write equal JSON, except where the field
  // holds JSON itself (1 and 1.0 are equal values there), which is compared in its JSON form.
  json::Value changed = json::Value::object();
  for (const auto& field : settings_fields::written()) {
    const bool holds_json = field.key == "project_overrides";
    if (field.equal(before, after) && !holds_json) continue;
    json::Value value = field.write(after);
    if (same_json(field.write(before), value)) continue;
    changed.get_ref<Object&>().emplace_back(std::string(field.key), std::move(value));
  }
  return changed;
}

namespace {

// The fields of the 27 environment settings, in their order, found once.
const std::array<const settings_codec::Field<Settings>*, 27>& environment_fields() {
  static const auto fields = [] {
    std::array<const settings_codec::Field<Settings>*, 27> found{};
    for (std::size_t i = 0; i < kEnvironmentKeys.size(); ++i) found[i] = settings_fields::find(kEnvironmentKeys[i]);
    return found;
  }();
  return fields;
}

}  // namespace

std::string_view environment_setting_key(std::size_t index) { return kEnvironmentKeys.at(index); }

bool same_environment_setting(std::size_t index, const Settings& a, const Settings& b) {
  return environment_fields().at(index)->equal(a, b);
}

json::Value environment_setting_value(std::size_t index, const Settings& settings) {
  return environment_fields().at(index)->write(settings);
}

json::Value setting_value(const Settings& settings, std::string_view key) {
  const auto* field = settings_fields::find(key);
  return field ? field->write(settings) : json::Value();
}

void copy_environment_settings(Settings& to, const Settings& from) {
  to.default_model = from.default_model;
  to.default_reasoning = from.default_reasoning;
  to.default_access = from.default_access;
  to.workspace = from.workspace;
  to.submodules = from.submodules;
  to.start_from_origin = from.start_from_origin;
  to.branch_naming = from.branch_naming;
  to.branch_prefix = from.branch_prefix;
  to.branch_instructions = from.branch_instructions;
  to.writing_style = from.writing_style;
  to.writing_instructions = from.writing_instructions;
  to.follow_pr_templates = from.follow_pr_templates;
  to.worktrees_dir = from.worktrees_dir;
  to.cleanup_deleted_worktrees = from.cleanup_deleted_worktrees;
  to.cleanup_inactive_worktrees = from.cleanup_inactive_worktrees;
  to.cleanup_merged_worktrees = from.cleanup_merged_worktrees;
  to.cleanup_unchanged_worktrees = from.cleanup_unchanged_worktrees;
  to.text_model = from.text_model;
  to.text_reasoning = from.text_reasoning;
  to.auto_resume_limited = from.auto_resume_limited;
  to.snooze_limited = from.snooze_limited;
  to.auto_settle_merged = from.auto_settle_merged;
  to.auto_settle_inactive = from.auto_settle_inactive;
  to.inactive_days = from.inactive_days;
  to.continue_after_restart = from.continue_after_restart;
  to.update_checks = from.update_checks;
  to.agent_browser = from.agent_browser;
}

json::Value environment_settings_values(const Settings& settings) {
  json::Value values = json::Value::object();
  auto& entries = values.get_ref<Object&>();
  entries.reserve(kEnvironmentKeys.size());
  for (const std::string_view key : kEnvironmentKeys)
    if (const auto* field = settings_fields::find(key)) entries.emplace_back(std::string(key), field->write(settings));
  return values;
}

void apply_scoped_patch(Settings& settings, const SettingsPatch& patch) {
  json::Value environment = json::Value::object();
  if (patch.values.is_object()) {
    for (const auto& [key, value] : patch.values.items())
      if (is_environment_setting(key)) environment.get_ref<Object&>().emplace_back(key, value);
  }
  if (!environment.empty()) settings = apply_settings_patch(settings, environment);

  for (const auto& [project, entries] : patch.projects) {
    auto [slot, inserted] = settings.project_overrides.try_emplace(project, json::Value::object());
    json::Value& overrides = slot->second;
    if (!overrides.is_object()) overrides = json::Value::object();
    if (entries.is_object()) {
      for (const auto& [key, value] : entries.items()) {
        if (!is_project_setting(key)) continue;
        if (value.is_null())
          swap_remove(overrides, key);
        else
          set_entry(overrides, key, value);
      }
    }
    if (overrides.empty()) settings.project_overrides.erase(slot);
  }
  settings.normalize();
}

Settings settings_for_project(const Settings& settings, const std::string& project) {
  const auto it = settings.project_overrides.find(project);
  if (it == settings.project_overrides.end()) return settings;
  return apply_settings_patch(settings, it->second);
}

// ---- JSON form ----

json::Value SettingsPatch::to_json_value() const {
  json::Value object = json::Value::object();
  auto& entries = object.get_ref<Object&>();
  entries.emplace_back("values", values.is_object() ? values : json::Value::object());
  json::Value by_project = json::Value::object();
  for (const auto& [path, overrides] : projects)
    by_project.get_ref<Object&>().emplace_back(path, overrides.is_object() ? overrides : json::Value::object());
  entries.emplace_back("projects", std::move(by_project));
  return object;
}

std::string SettingsPatch::to_json_text() const { return json::write_compact(to_json_value()); }

std::optional<SettingsPatch> SettingsPatch::from_json(const json::Value& value, std::string* error) {
  auto fail = [&](std::string message) -> std::optional<SettingsPatch> {
    if (error) *error = std::move(message);
    return std::nullopt;
  };
  if (!value.is_object()) return fail(json::invalid_type(value, "struct SettingsPatch"));
  SettingsPatch patch;
  if (const auto it = value.find("values"); it != value.end()) {
    if (!it->is_object()) return fail(json::invalid_type(*it, json::expect::map));
    patch.values = *it;
  }
  if (const auto it = value.find("projects"); it != value.end()) {
    if (!it->is_object()) return fail(json::invalid_type(*it, json::expect::map));
    for (const auto& [path, overrides] : it->items()) {
      if (!overrides.is_object()) return fail(json::invalid_type(overrides, json::expect::map));
      patch.projects.insert_or_assign(path, overrides);
    }
  }
  return patch;
}

std::optional<SettingsPatch> SettingsPatch::from_json_text(std::string_view text, std::string* error) {
  auto read = json::read(text, json::ReadOptions{json::Duplicates::last_wins, 127});
  if (!read) {
    if (error) *error = read.error.text();
    return std::nullopt;
  }
  // Inner objects keep the later of two equal keys, but a top-level key given twice makes the
  // message unreadable, so the top level is scanned once more for repeats.
  if (read.value->is_object()) {
    std::set<std::string> seen;
    std::string repeated;
    json::Value::parser_callback_t check = [&](int depth, json::Value::parse_event_t event, json::Value& parsed) {
      if (depth == 1 && event == json::Value::parse_event_t::key && repeated.empty()) {
        const auto& key = parsed.get_ref<const std::string&>();
        if (!seen.insert(key).second) repeated = key;
      }
      return true;
    };
    const auto scanned = json::Value::parse(text.begin(), text.end(), check, false);
    (void)scanned;
    if (!repeated.empty()) {
      if (error) *error = json::duplicate_field(repeated);
      return std::nullopt;
    }
  }
  return from_json(*read.value, error);
}

}  // namespace qc
