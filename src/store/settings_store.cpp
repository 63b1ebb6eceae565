#include "store/settings_store.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "store/secrets.h"
#include "store/settings_fields.h"
#include "store/settings_load.h"
#include "store/settings_patch.h"
#include "store/settings_save.h"
#include "text/white_space.h"

namespace qc::settings_store {

namespace {

// The one lock of the store (not re-entrant) and its slot. No store operation calls another
// while holding it, and no file is written under it except secrets.json by the edits
// set_env_var_sensitive and those of the usage hubs.
std::mutex g_mutex;
std::optional<Settings> g_slot;
std::uint64_t g_generation = 0;  // orders the saves of concurrent changes

template <class F>
auto read(F&& f) {
  std::lock_guard lock(g_mutex);
  ensure_loaded(g_slot);
  return f(std::as_const(*g_slot));
}

// The stored record as it applies to one project. Under the lock.
Settings effective_for(const Settings& stored, const json::Value& overrides) {
  return apply_settings_patch(stored, overrides);
}

// The same for reads of a few scalar keys: the long lists (which no such read looks at) are
// left out of the copy, so a read for a project with overrides stays cheap. Every override
// value is still checked, so an entry that cannot be read back is ignored as a whole, as for
// project_settings.
Settings light_effective_for(Settings& stored, const json::Value& overrides) {
  struct Lists {
    Settings& s;
    std::vector<ProviderInstance> providers = std::move(s.providers);
    std::vector<UsageHub> usage_hubs = std::move(s.usage_hubs);
    std::vector<RemoteHost> remotes = std::move(s.remotes);
    std::map<std::string, json::Value> project_overrides = std::move(s.project_overrides);
    ~Lists() {  // put back whatever happens
      s.providers = std::move(providers);
      s.usage_hubs = std::move(usage_hubs);
      s.remotes = std::move(remotes);
      s.project_overrides = std::move(project_overrides);
    }
  };
  const json::Value entry = overrides;  // `overrides` lives in the map taken out below
  Lists lists{stored};
  return apply_settings_patch(stored, entry);
}

// A read for one project: from the stored record when the project has no overrides, else from
// the record with them laid over it.
template <class F>
auto read_for(const std::string& project, F&& f) {
  std::lock_guard lock(g_mutex);
  ensure_loaded(g_slot);
  const auto it = g_slot->project_overrides.find(project);
  if (it == g_slot->project_overrides.end()) return f(std::as_const(*g_slot));
  const Settings effective = light_effective_for(*g_slot, it->second);
  return f(effective);
}

const ProviderInstance* find_instance(const Settings& s, const std::string& id) {
  for (const auto& instance : s.providers)
    if (instance.id == id) return &instance;
  return nullptr;
}

struct LabelRow {
  std::string_view label;
  std::vector<std::string_view> keys;
};

const std::vector<LabelRow>& label_rows() {
  static const std::vector<LabelRow> rows = {
      {"Theme", {"theme_mode", "light_theme", "dark_theme"}},
      {"Diff colors", {"diff_colors"}},
      {"Chat width", {"chat_width"}},
      {"Time format", {"time_format"}},
      {"Thread notifications", {"notify", "notify_sound"}},
      {"In-app notifications", {"in_app_notifications"}},
      {"Project Grouping", {"project_grouping"}},
      {"Project order", {"project_order"}},
      {"Working section", {"working_section"}},
      {"Auto-settle inactive threads", {"auto_settle_inactive", "inactive_days"}},
      {"Auto-settle merged threads", {"auto_settle_merged"}},
      {"Auto-resume limited threads", {"auto_resume_limited"}},
      {"Snooze limited threads", {"snooze_limited"}},
      {"Composer context", {"composer_context"}},
      {"Thread cards", {"compact_threads"}},
      {"Default diff file state", {"diff_collapsed"}},
      {"Diff whitespace changes", {"hide_whitespace"}},
      {"Diff layout", {"diff_side_by_side"}},
      {"Proactive panels", {"proactive_panels"}},
      {"Show skills in slash menu", {"slash_skills"}},
      {"Collapse composer on scroll", {"collapse_composer"}},
      {"Rich text composer", {"rich_composer"}},
      {"Send shortcut", {"send_shortcut"}},
      {"Follow-up behavior", {"follow_up"}},
      {"Context window indicator", {"context_meter"}},
      {"Usage bar", {"usage_bar"}},
      {"Plan mode", {"plan_mode"}},
      {"Sidebar", {"legacy_sidebar"}},
      {"Response streaming", {"streaming"}},
      {"Fold finished turns", {"fold_turns"}},
      {"Show costs", {"show_costs"}},
      {"Provider update checks", {"update_checks"}},
      {"Continue threads after restarts", {"continue_after_restart"}},
      {"Background activity", {"background_activity"}},
      {"Health check interval", {"health_check_secs"}},
      {"Default model", {"default_model", "default_reasoning"}},
      {"Permissions", {"default_access"}},
      {"New thread mode", {"workspace"}},
      {"Submodules", {"submodules"}},
      {"New worktrees start from origin", {"start_from_origin"}},
      {"Add project base directory", {"add_project_dir"}},
      {"Unpin confirmation", {"confirm_unpin"}},
      {"Archive confirmation", {"confirm_settle"}},
      {"Delete confirmation", {"confirm_delete"}},
      {"Quit shortcut", {"quit_shortcut"}},
      {"Close confirmation", {"confirm_close"}},
      {"Text generation model", {"text_model", "text_reasoning"}},
      {"Worktree branch naming", {"branch_naming", "branch_prefix", "branch_instructions"}},
      {"Worktree location", {"worktrees_dir"}},
      {"Agent browser access", {"agent_browser"}},
      {"Auto-show floating preview", {"auto_float_preview"}},
      {"Device hub", {"enable_device_support"}},
      {"Agent device access", {"enable_agent_device_access"}},
      {"Open in", {"editor"}},
  };
  return rows;
}

}  // namespace

// ---- Whole record ----

Settings snapshot() {
  return read([](const Settings& s) { return s; });
}

std::vector<std::string> changed_setting_labels() {
  const Settings defaults = Settings::defaults();
  return read([&](const Settings& s) {
    std::vector<std::string> labels;
    for (const auto& row : label_rows()) {
      const bool changed = std::any_of(row.keys.begin(), row.keys.end(), [&](std::string_view key) {
        return !settings_fields::find(key)->equal(s, defaults);
      });
      if (changed) labels.emplace_back(row.label);
    }
    return labels;
  });
}

// ---- One value each ----

#define QC_READ(Type, name, expr)                                \
  Type name() {                                                  \
    return read([](const Settings& s) -> Type { return expr; }); \
  }

QC_READ(std::vector<UsageHub>, usage_hubs, s.usage_hubs)

std::vector<UsageHub> usage_hubs_with_keys() {
  std::vector<UsageHub> hubs = usage_hubs();
  fill_usage_hub_keys(hubs);  // outside the lock: it reads a file
  return hubs;
}
QC_READ(std::vector<std::string>, favorites, s.favorites)
QC_READ(std::vector<std::string>, hidden_models, s.hidden_models)
QC_READ(std::vector<std::string>, model_order, s.model_order)
QC_READ(std::vector<ProviderInstance>, provider_instances, s.providers)
QC_READ(std::optional<std::string>, editor, s.editor)
QC_READ(std::string, worktrees_dir, s.worktrees_dir)
QC_READ(std::string, worktrees_dir_trimmed, std::string(text::trim(s.worktrees_dir)))
QC_READ(std::string, add_project_dir, s.add_project_dir)
QC_READ(std::uint64_t, health_check_secs, s.health_check_secs)
QC_READ(std::uint32_t, visible_threads, std::clamp<std::uint32_t>(s.visible_threads, 1, 15))
QC_READ(ThemeMode, theme_mode, s.theme_mode)
QC_READ(DiffColors, diff_colors, s.diff_colors)
QC_READ(TimeFormat, time_format, s.time_format)
QC_READ(ThreadOrder, thread_order, s.thread_order)
QC_READ(ProjectOrder, project_order, s.project_order)
QC_READ(QuitShortcut, quit_shortcut, s.quit_shortcut)
QC_READ(SendShortcut, send_shortcut, s.send_shortcut)
QC_READ(BackgroundActivity, background_activity, s.background_activity)
QC_READ(FollowUp, follow_up, s.follow_up)
QC_READ(UsageBar, usage_bar, s.usage_bar)
QC_READ(ChatWidth, chat_width, s.chat_width)
QC_READ(Streaming, streaming, s.streaming)

std::vector<std::string> remote_host_ids() {
  return read([](const Settings& s) {
    std::vector<std::string> ids;
    ids.reserve(s.remotes.size());
    for (const auto& remote : s.remotes) ids.push_back(remote.id);
    return ids;
  });
}

// ---- Switches ----

#define QC_SWITCH(key) QC_READ(bool, key, s.key)
QC_SWITCH(confirm_archive)
QC_SWITCH(show_costs)
QC_SWITCH(cleanup_deleted_worktrees)
QC_SWITCH(rich_composer)
QC_SWITCH(proactive_panels)
QC_SWITCH(confirm_delete)
QC_SWITCH(confirm_close)
QC_SWITCH(fold_turns)
QC_SWITCH(composer_context)
QC_SWITCH(context_meter)
QC_SWITCH(plan_mode)
QC_SWITCH(in_app_notifications)
QC_SWITCH(auto_float_preview)
QC_SWITCH(confirm_settle)
QC_SWITCH(continue_after_restart)
QC_SWITCH(slash_skills)
QC_SWITCH(update_checks)
QC_SWITCH(enable_device_support)
QC_SWITCH(confirm_unpin)
QC_SWITCH(compact_threads)
QC_SWITCH(working_section)
QC_SWITCH(collapse_composer)
#undef QC_SWITCH

// ---- Several values ----

QC_READ(ThemeChoice, theme_choice, (ThemeChoice{s.light_theme, s.dark_theme, s.theme_mode}))
QC_READ(ThemeIds, theme_ids, (ThemeIds{s.light_theme, s.dark_theme}))
QC_READ(SidebarOrder, sidebar_order, (SidebarOrder{s.project_order, s.thread_order, s.visible_threads}))
QC_READ(DeviceAccess, device_access, (DeviceAccess{s.enable_device_support, s.enable_agent_device_access}))
QC_READ(DeviceSettings, device_settings,
        (DeviceSettings{s.enable_device_support, s.enable_agent_device_access, s.device_onboarding_completed}))
QC_READ(LimitedThreadHandling, limited_thread_handling,
        (LimitedThreadHandling{s.auto_resume_limited, s.snooze_limited}))
QC_READ(NotificationSettings, notification_settings,
        (NotificationSettings{s.notify, s.notify_sound, s.in_app_notifications}))
QC_READ(DiffViewSettings, diff_view_settings,
        (DiffViewSettings{s.hide_whitespace, s.diff_side_by_side, s.diff_collapsed}))
QC_READ(RemoteSettings, remote_settings, (RemoteSettings{s.remote_key, s.remote_port, s.remote_server, s.remotes}))
QC_READ(bool, agent_device_access, s.enable_device_support&& s.enable_agent_device_access)
QC_READ(bool, grouped_sidebar, s.legacy_sidebar || s.group_by_project)
#undef QC_READ

ProjectGrouping project_grouping_for(const std::string& project) {
  return read([&](const Settings& s) {
    const auto it = s.project_grouping_overrides.find(project);
    return it == s.project_grouping_overrides.end() ? s.project_grouping : it->second;
  });
}

ProjectGroupingOverride project_grouping_override(const std::string& project) {
  return read([&](const Settings& s) {
    const auto it = s.project_grouping_overrides.find(project);
    return ProjectGroupingOverride{s.project_grouping,
                                   it == s.project_grouping_overrides.end() ? std::nullopt : std::optional(it->second)};
  });
}

// ---- Provider instances ----

std::optional<ProviderInstance> provider_instance(const std::string& id) {
  return read([&](const Settings& s) -> std::optional<ProviderInstance> {
    const auto* instance = find_instance(s, id);
    return instance ? std::optional(*instance) : std::nullopt;
  });
}

std::optional<Provider> provider_kind(const std::string& id) {
  return read([&](const Settings& s) -> std::optional<Provider> {
    const auto* instance = find_instance(s, id);
    return instance ? std::optional(instance->kind) : std::nullopt;
  });
}

std::optional<std::string> custom_model_name(const std::string& id, const std::string& slug) {
  return read([&](const Settings& s) -> std::optional<std::string> {
    const auto* instance = find_instance(s, id);
    if (!instance) return std::nullopt;
    for (const auto& model : instance->custom_models)
      if (model.slug == slug) return model.name;
    return std::nullopt;
  });
}

ProviderInstance provider_instance_or_new(const std::string& id, Provider kind) {
  return read([&](const Settings& s) {
    if (const auto* instance = find_instance(s, id)) return *instance;
    ProviderInstance fresh;
    fresh.id = id;
    fresh.kind = kind;
    fresh.enabled = true;
    return fresh;
  });
}

bool has_provider_instance(const std::string& id) {
  return read([&](const Settings& s) { return find_instance(s, id) != nullptr; });
}

bool has_custom_model(const std::string& id, const std::string& slug) {
  return read([&](const Settings& s) {
    const auto* instance = find_instance(s, id);
    return instance && std::any_of(instance->custom_models.begin(), instance->custom_models.end(),
                                   [&](const CustomModel& m) { return m.slug == slug; });
  });
}

bool provider_instance_unchanged(const std::string& id, const std::string& name, const std::string& binary,
                                 const std::string& home, const std::string& args, const std::vector<EnvVar>& env,
                                 const std::string& auto_compact, const std::string& accent) {
  return read([&](const Settings& s) {
    const auto* i = find_instance(s, id);
    return i && i->name == name && i->binary == binary && i->home == home && i->args == args && i->env == env &&
           i->auto_compact == auto_compact && i->accent == accent;
  });
}

// ---- Other questions ----

bool is_model_hidden(const std::string& model) {
  return read([&](const Settings& s) {
    return std::find(s.hidden_models.begin(), s.hidden_models.end(), model) != s.hidden_models.end();
  });
}

bool remote_port_differs(std::uint16_t port) {
  return read([&](const Settings& s) { return s.remote_port != port; });
}

// ---- Overrides ----

json::Value values() {
  return read([](const Settings& s) {
    json::Value all = s.to_json_value();
    json::Value kept = json::Value::object();
    if (!all.is_object()) return kept;
    for (auto& [key, value] : all.get_ref<json::Value::object_t&>())
      if (is_environment_setting(key) || key == "project_overrides")
        kept.get_ref<json::Value::object_t&>().emplace_back(key, std::move(value));
    return kept;
  });
}

Settings project_settings(const std::string& project) {
  std::lock_guard lock(g_mutex);
  ensure_loaded(g_slot);
  const auto it = g_slot->project_overrides.find(project);
  if (it == g_slot->project_overrides.end()) return *g_slot;
  return effective_for(*g_slot, it->second);
}

WorktreeCleanup worktree_cleanup_for(const std::string& project) {
  return read_for(project, [](const Settings& s) {
    return WorktreeCleanup{s.cleanup_inactive_worktrees, s.cleanup_merged_worktrees, s.cleanup_unchanged_worktrees};
  });
}

BranchSettings branch_settings_for(const std::string& project) {
  return read_for(project, [](const Settings& s) {
    return BranchSettings{s.branch_prefix, s.branch_instructions, s.branch_naming};
  });
}

WritingStyleSettings writing_style_for(const std::string& project) {
  return read_for(project, [](const Settings& s) {
    return WritingStyleSettings{s.writing_style, s.writing_instructions};
  });
}

TextModel text_model_for(const std::string& project) {
  return read_for(project, [](const Settings& s) { return TextModel{s.text_model, s.text_reasoning}; });
}

bool text_model_unset_for(const std::string& project) {
  return read_for(project, [](const Settings& s) { return s.text_model.empty(); });
}

WorktreeStart worktree_start_for(const std::string& project) {
  return read_for(project, [](const Settings& s) { return WorktreeStart{s.start_from_origin, s.submodules}; });
}

AutoSettleInactive auto_settle_inactive_for(const std::string& project) {
  return read_for(project, [](const Settings& s) {
    return AutoSettleInactive{s.auto_settle_inactive, std::max<std::uint32_t>(s.inactive_days, 1)};
  });
}

bool auto_settle_merged_for(const std::string& project) {
  return read_for(project, [](const Settings& s) { return s.auto_settle_merged; });
}

bool agent_browser_for(const std::string& project) {
  return read_for(project, [](const Settings& s) { return s.agent_browser; });
}

bool agent_device_access_for(const std::string& project) {
  return read_for(project, [](const Settings& s) { return s.enable_device_support && s.enable_agent_device_access; });
}

bool follow_pr_templates_for(const std::string& project) {
  return read_for(project, [](const Settings& s) { return s.follow_pr_templates; });
}

// ---- Writing ----

Change Writer::change(const std::function<void(Settings&)>& fn) {
  Change result;
  {
    std::lock_guard lock(g_mutex);
    ensure_loaded(g_slot);
    result.before = *g_slot;
    fn(*g_slot);
    g_slot->normalize();
    result.after = *g_slot;
    result.generation = ++g_generation;
  }
  return result;
}

void Writer::save(const Settings& settings, std::uint64_t generation) { settings_save::save(settings, generation); }

// ---- Save failures and tests ----

std::optional<SaveError> last_save_error() { return settings_save::last_error(); }

void reset_for_tests() {
  std::lock_guard lock(g_mutex);
  g_slot.reset();
  // The generation keeps counting: the file writers outlive a reset and drop older copies.
  settings_save::reset();
}

}  // namespace qc::settings_store
