#pragma once

// The named changes of the settings record that are more than one assignment. Each edits the
// record it is given and writes nothing: the settings service (src/settings) runs them inside
// its `update`, which announces the changed keys and saves settings.json on its jobs lane.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "store/settings.h"

namespace qc::settings_store {

// The built-in defaults, keeping favorites, hidden_models, model_order, providers, usage_hubs,
// the remote link (remote_server, remote_port, remote_key, remotes) and both kinds of per-project
// overrides (project_overrides, project_grouping_overrides).
void restore_defaults(Settings& s);

// A dark theme becomes dark_theme, a light one light_theme; unless the mode is "system" it
// switches to that appearance.
void set_theme(Settings& s, std::string id, bool dark);
// Stores the id as dark_theme when the theme's palette is dark, else as light_theme.
void set_theme_for_appearance(Settings& s, std::string id, bool palette_is_dark);
// The stored value plus the step in signed 32-bit arithmetic, limited to 1..15.
void adjust_visible_threads(Settings& s, std::int32_t step);
// No grouping: the project's own entry is removed.
void set_project_grouping_override(Settings& s, std::string project, std::optional<ProjectGrouping> grouping);
// The models move to the end of model_order, in the given order.
void set_models_order(Settings& s, const std::vector<std::string>& models);
// The models leave hidden_models and, when hidden, are appended in the given order.
void set_models_hidden(Settings& s, const std::vector<std::string>& models, bool hidden);
// Only the given switches change.
void set_device_settings(Settings& s, std::optional<bool> enable_device_support,
                         std::optional<bool> enable_agent_device_access,
                         std::optional<bool> device_onboarding_completed);

// ---- Provider instances (first instance with the id; an unknown id changes nothing) ----
void add_provider_instance(Settings& s, ProviderInstance instance);
void remove_provider_instance(Settings& s, const std::string& id);  // every instance with the id
void update_provider_instance(Settings& s, const std::string& id, std::string name, std::string binary,
                              std::string home, std::string args, std::vector<EnvVar> env, std::string auto_compact,
                              std::string accent);
void reset_provider_instance(Settings& s, const std::string& id);
void set_provider_enabled(Settings& s, const std::string& id, bool enabled);
void set_provider_accent(Settings& s, const std::string& id, std::string accent);
void clear_provider_accent(Settings& s, const std::string& id);
void add_env_var(Settings& s, const std::string& id);
// The one edit that writes a file (secrets.json): a sensitive variable's non-empty value goes to
// the secrets, switching sensitivity off drops the secret; `value` ends up empty.
void set_env_var_sensitive(Settings& s, const std::string& id, std::size_t index, std::string key, bool sensitive,
                           std::string value);
void add_custom_model(Settings& s, const std::string& id, std::string slug);
void rename_custom_model(Settings& s, const std::string& id, const std::string& slug, std::string name);
void remove_custom_model(Settings& s, const std::string& id, const std::string& slug);  // every match

// ---- Remote link ----
// False, and the record unchanged, when the random source could not be read.
bool regenerate_remote_key(Settings& s);
void add_remote(Settings& s, std::string id, std::string name, std::string address, std::string key);
void remove_remote(Settings& s, const std::string& id);  // every match
void set_remote_enabled(Settings& s, const std::string& id, bool enabled);
void mark_remote_settings_offered(Settings& s, const std::string& id);

// ---- Usage hubs (their management keys live in secrets.json, by position) ----
// Appends {name, "cliproxy", url} and writes its key to the secrets; the key stays in the record
// only when secrets.json could not be written, so it is not lost.
void add_usage_hub(Settings& s, std::string name, std::string url, std::string key);
// Drops the hub at that position (none out of range) and moves the later hubs' keys up with them.
void remove_usage_hub(Settings& s, std::size_t index);
// Keys an older settings.json held: written to the secrets, then cleared in the record. Run once
// at start-up, so that the next save leaves them out of settings.json.
void move_usage_hub_keys_to_secrets(Settings& s);

}  // namespace qc::settings_store
