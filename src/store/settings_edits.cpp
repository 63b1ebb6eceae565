#include "store/settings_edits.h"

#include <algorithm>

#include "core/report.h"
#include "json/json.h"
#include "store/remote_key.h"
#include "store/secrets.h"

namespace qc::settings_store {

namespace {

ProviderInstance* find_instance(Settings& s, const std::string& id) {
  for (auto& instance : s.providers)
    if (instance.id == id) return &instance;
  return nullptr;
}

RemoteHost* find_remote(Settings& s, const std::string& id) {
  for (auto& remote : s.remotes)
    if (remote.id == id) return &remote;
  return nullptr;
}

template <class T, class Pred>
void remove_all(std::vector<T>& items, Pred pred) {
  items.erase(std::remove_if(items.begin(), items.end(), pred), items.end());
}

bool listed(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// Runs a change on the instance with that id, if there is one.
template <class F>
void edit_instance(Settings& s, const std::string& id, F&& change) {
  if (auto* instance = find_instance(s, id)) change(*instance);
}

}  // namespace

void restore_defaults(Settings& s) {
  Settings fresh = Settings::defaults();
  fresh.favorites = std::move(s.favorites);
  fresh.hidden_models = std::move(s.hidden_models);
  fresh.model_order = std::move(s.model_order);
  fresh.providers = std::move(s.providers);
  fresh.usage_hubs = std::move(s.usage_hubs);
  fresh.remote_server = s.remote_server;
  fresh.remote_port = s.remote_port;
  fresh.remote_key = std::move(s.remote_key);
  fresh.remotes = std::move(s.remotes);
  fresh.project_overrides = std::move(s.project_overrides);
  fresh.project_grouping_overrides = std::move(s.project_grouping_overrides);
  s = std::move(fresh);
}

void set_theme(Settings& s, std::string id, bool dark) {
  (dark ? s.dark_theme : s.light_theme) = std::move(id);
  if (s.theme_mode != ThemeMode::System) s.theme_mode = dark ? ThemeMode::Dark : ThemeMode::Light;
}

void set_theme_for_appearance(Settings& s, std::string id, bool palette_is_dark) {
  (palette_is_dark ? s.dark_theme : s.light_theme) = std::move(id);
}

void adjust_visible_threads(Settings& s, std::int32_t step) {
  // Signed 32-bit arithmetic, wrapping like the stored width does.
  const auto sum =
      static_cast<std::int32_t>(static_cast<std::uint32_t>(s.visible_threads) + static_cast<std::uint32_t>(step));
  s.visible_threads = static_cast<std::uint32_t>(std::clamp<std::int32_t>(sum, 1, 15));
}

void set_project_grouping_override(Settings& s, std::string project, std::optional<ProjectGrouping> grouping) {
  if (grouping)
    s.project_grouping_overrides.insert_or_assign(std::move(project), *grouping);
  else
    s.project_grouping_overrides.erase(project);
}

void set_models_order(Settings& s, const std::vector<std::string>& models) {
  remove_all(s.model_order, [&](const std::string& m) { return listed(models, m); });
  s.model_order.insert(s.model_order.end(), models.begin(), models.end());
}

void set_models_hidden(Settings& s, const std::vector<std::string>& models, bool hidden) {
  remove_all(s.hidden_models, [&](const std::string& m) { return listed(models, m); });
  if (hidden) s.hidden_models.insert(s.hidden_models.end(), models.begin(), models.end());
}

void set_device_settings(Settings& s, std::optional<bool> enable_device_support,
                         std::optional<bool> enable_agent_device_access,
                         std::optional<bool> device_onboarding_completed) {
  if (enable_device_support) s.enable_device_support = *enable_device_support;
  if (enable_agent_device_access) s.enable_agent_device_access = *enable_agent_device_access;
  if (device_onboarding_completed) s.device_onboarding_completed = *device_onboarding_completed;
}

// ---- Provider instances ----

void add_provider_instance(Settings& s, ProviderInstance instance) { s.providers.push_back(std::move(instance)); }

void remove_provider_instance(Settings& s, const std::string& id) {
  remove_all(s.providers, [&](const ProviderInstance& i) { return i.id == id; });
}

void update_provider_instance(Settings& s, const std::string& id, std::string name, std::string binary,
                              std::string home, std::string args, std::vector<EnvVar> env, std::string auto_compact,
                              std::string accent) {
  edit_instance(s, id, [&](ProviderInstance& i) {
    i.name = std::move(name);
    i.binary = std::move(binary);
    i.home = std::move(home);
    i.args = std::move(args);
    i.env = std::move(env);
    i.auto_compact = std::move(auto_compact);
    i.accent = std::move(accent);
  });
}

void reset_provider_instance(Settings& s, const std::string& id) {
  edit_instance(s, id, [](ProviderInstance& i) {
    i.name.clear();
    i.binary.clear();
    i.home.clear();
    i.args.clear();
    i.accent.clear();
    i.auto_compact.clear();
    i.env.clear();
  });
}

void set_provider_enabled(Settings& s, const std::string& id, bool enabled) {
  edit_instance(s, id, [&](ProviderInstance& i) { i.enabled = enabled; });
}

void set_provider_accent(Settings& s, const std::string& id, std::string accent) {
  edit_instance(s, id, [&](ProviderInstance& i) { i.accent = std::move(accent); });
}

void clear_provider_accent(Settings& s, const std::string& id) {
  edit_instance(s, id, [](ProviderInstance& i) { i.accent.clear(); });
}

void add_env_var(Settings& s, const std::string& id) {
  edit_instance(s, id, [](ProviderInstance& i) { i.env.push_back(EnvVar{}); });
}

void set_env_var_sensitive(Settings& s, const std::string& id, std::size_t index, std::string key, bool sensitive,
                           std::string value) {
  edit_instance(s, id, [&](ProviderInstance& i) {
    if (index >= i.env.size()) return;
    EnvVar& var = i.env[index];
    var.key = std::move(key);
    var.sensitive = sensitive;
    // Written under the store's lock: the secret must follow the flag.
    if (sensitive && !value.empty())
      store_secret(i.id, var.key, value);
    else if (!sensitive)
      store_secret(i.id, var.key, std::nullopt);
    var.value.clear();
  });
}

void add_custom_model(Settings& s, const std::string& id, std::string slug) {
  edit_instance(s, id, [&](ProviderInstance& i) { i.custom_models.push_back(CustomModel{std::move(slug), ""}); });
}

void rename_custom_model(Settings& s, const std::string& id, const std::string& slug, std::string name) {
  edit_instance(s, id, [&](ProviderInstance& i) {
    for (auto& model : i.custom_models) {
      if (model.slug == slug) {
        model.name = std::move(name);
        return;
      }
    }
  });
}

void remove_custom_model(Settings& s, const std::string& id, const std::string& slug) {
  edit_instance(s, id, [&](ProviderInstance& i) {
    remove_all(i.custom_models, [&](const CustomModel& m) { return m.slug == slug; });
  });
}

// ---- Remote link ----

bool regenerate_remote_key(Settings& s) {
  std::string error;
  auto key = new_remote_key(&error);
  if (!key) {
    // No key from a weaker source: the old key stays.
    report_line("couldn't make a new remote key: " + error);
    return false;
  }
  s.remote_key = std::move(*key);
  return true;
}

void add_remote(Settings& s, std::string id, std::string name, std::string address, std::string key) {
  s.remotes.push_back(RemoteHost{std::move(id), std::move(name), std::move(address), std::move(key), true, false});
}

void remove_remote(Settings& s, const std::string& id) {
  remove_all(s.remotes, [&](const RemoteHost& r) { return r.id == id; });
}

void set_remote_enabled(Settings& s, const std::string& id, bool enabled) {
  if (auto* remote = find_remote(s, id)) remote->enabled = enabled;
}

void mark_remote_settings_offered(Settings& s, const std::string& id) {
  if (auto* remote = find_remote(s, id)) remote->settings_offered = true;
}

// Written under the store's lock, like set_env_var_sensitive: the secrets follow the list.
void add_usage_hub(Settings& s, std::string name, std::string url, std::string key) {
  const std::size_t index = s.usage_hubs.size();
  const bool kept = key.empty() || store_usage_hub_key(index, key);
  s.usage_hubs.push_back(UsageHub{std::move(name), "cliproxy", std::move(url), kept ? std::string() : std::move(key)});
}

void remove_usage_hub(Settings& s, std::size_t index) {
  if (index >= s.usage_hubs.size()) return;
  s.usage_hubs.erase(s.usage_hubs.begin() + static_cast<std::ptrdiff_t>(index));
  drop_usage_hub_key(index, s.usage_hubs.size() + 1);
}

void move_usage_hub_keys_to_secrets(Settings& s) {
  std::vector<std::pair<std::size_t, std::string>> keys;
  for (std::size_t i = 0; i < s.usage_hubs.size(); ++i)
    if (!s.usage_hubs[i].key.empty()) keys.emplace_back(i, s.usage_hubs[i].key);
  if (keys.empty() || !store_usage_hub_keys(keys)) return;
  for (const auto& [i, key] : keys) s.usage_hubs[i].key.clear();
}

}  // namespace qc::settings_store
