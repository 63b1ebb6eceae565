#include "settings/setting_entries.h"

#include <array>

#include "settings/settings_engine.h"
#include "store/settings_patch.h"

namespace qc::settings {

namespace {

using EntryObject = json::Value::object_t;

json::Value one_entry(std::string_view key, json::Value value) {
  json::Value object = json::Value::object();
  object.get_ref<EntryObject&>().emplace_back(std::string(key), std::move(value));
  return object;
}

void add_entry(json::Value& object, std::string_view key, json::Value value) {
  object.get_ref<EntryObject&>().emplace_back(std::string(key), std::move(value));
}

constexpr std::array<const char*, 5> kAccessModes = {"default", "acceptEdits", "auto", "plan", "bypassPermissions"};

}  // namespace

namespace entries {

json::Value switch_to(std::string_view key, bool on) {
  if (key == "project_grouping") return one_entry(key, on ? "repository" : "separate");
  json::Value object = one_entry(key, on);
  if (key == "auto_settle_inactive" && on) add_entry(object, "inactive_days", std::uint64_t{3});
  return object;
}

json::Value choice(std::string_view key, std::string_view value) { return one_entry(key, std::string(value)); }

json::Value number(std::string_view key, std::uint64_t value) { return one_entry(key, value); }

json::Value cleanup_inactive_enabled(bool on) {
  return one_entry("cleanup_inactive_worktrees", on ? json::Value(std::uint64_t{8}) : json::Value());
}

json::Value thread_notifications(bool notify, bool sound) {
  json::Value object = one_entry("notify", notify);
  add_entry(object, "notify_sound", sound);
  return object;
}

json::Value default_access(std::optional<int> mode) {
  const bool known = mode && *mode >= 0 && *mode < static_cast<int>(kAccessModes.size());
  return one_entry("default_access", known ? json::Value(kAccessModes[static_cast<std::size_t>(*mode)]) : json::Value());
}

json::Value default_model(const std::optional<std::string>& model) {
  return one_entry("default_model", model ? json::Value(*model) : json::Value());
}

json::Value text_model(const std::optional<std::string>& model) { return one_entry("text_model", model.value_or("")); }

json::Value reasoning(std::string_view key, const std::optional<std::string>& name) {
  return one_entry(key, name ? json::Value(*name) : json::Value());
}

json::Value text(std::string_view key, const std::string& value) { return one_entry(key, value); }

json::Value reset(const ResetRow& row) {
  const Settings defaults = Settings::defaults();
  json::Value object = json::Value::object();
  for (const std::string_view key : row.keys) add_entry(object, key, setting_value(defaults, key));
  return object;
}

}  // namespace entries

std::function<void(Settings&)> lay_entries(json::Value entries) {
  return [entries = std::move(entries)](Settings& s) { lay_settings_values(s, entries); };
}

json::Value settings_patch_values(const json::Value& changed, bool scoped_page) {
  json::Value values = json::Value::object();
  for (const auto& [key, value] : changed.items()) {
    if (key == "project_overrides" || (scoped_page && is_environment_setting(key))) continue;
    add_entry(values, key, value);
  }
  return values;
}

json::Value scoped_setting_values(const json::Value& changed, bool scoped_page) {
  json::Value values = json::Value::object();
  if (!scoped_page) return values;
  for (const auto& [key, value] : changed.items())
    if (is_environment_setting(key)) add_entry(values, key, value);
  return values;
}

}  // namespace qc::settings
