#pragma once
// Each settings handler's edit as the settings.json entries it lays over a record, so every
// handler, reset included, takes one path and a wrong-typed value is refused by the reader.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "json/json.h"
#include "store/settings.h"

namespace qc::settings {

struct ResetRow;

namespace entries {

// A boolean key; "project_grouping" stores "repository" or "separate", and switching
// "auto_settle_inactive" on also sets "inactive_days" to 3.
json::Value switch_to(std::string_view key, bool on);
json::Value choice(std::string_view key, std::string_view value);
json::Value number(std::string_view key, std::uint64_t value);
json::Value cleanup_inactive_enabled(bool on);  // on: 8 days; off: null
json::Value thread_notifications(bool notify, bool sound);
json::Value default_access(std::optional<int> mode);  // 0..4, anything else null
json::Value default_model(const std::optional<std::string>& model);  // none: null
json::Value text_model(const std::optional<std::string>& model);     // none: ""
json::Value reasoning(std::string_view key, const std::optional<std::string>& name);  // none: null
json::Value text(std::string_view key, const std::string& value);
// The defaults' values of the row's keys.
json::Value reset(const ResetRow& row);

}  // namespace entries

// An edit that lays `entries` over the record it is given; one rejected value leaves it as it was.
std::function<void(Settings&)> lay_entries(json::Value entries);

// The change set's entries without project_overrides and, on a scoped page, without the 27
// scoped keys: what is saved on this machine.
json::Value settings_patch_values(const json::Value& changed, bool scoped_page);
// Only the scoped keys' entries on a scoped page; none elsewhere: what goes to each target.
json::Value scoped_setting_values(const json::Value& changed, bool scoped_page);

}  // namespace qc::settings
