#pragma once

// The process-wide settings record behind one lock, so any thread may read it. Reads hand out
// copies; a change runs lock -> change -> normalize -> copy -> unlock, and settings.json is then
// written from the copy. Only the settings service of the application (src/settings) changes
// the record, so every change is announced and written off the UI thread. The lock is not
// re-entrant: never call the store from inside a change.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "store/settings.h"
#include "store/settings_path.h"

namespace qc {

namespace settings {
class SettingsService;
}

namespace settings_store {

// ---- Results of the several-value reads ----
struct ThemeChoice {
  std::string light_theme;
  std::string dark_theme;
  ThemeMode theme_mode;
};
struct ThemeIds {
  std::string light_theme;
  std::string dark_theme;
};
struct SidebarOrder {
  ProjectOrder project_order;
  ThreadOrder thread_order;
  std::uint32_t visible_threads;  // as stored, not limited
};
struct DeviceAccess {
  bool enable_device_support;
  bool enable_agent_device_access;
};
struct DeviceSettings {
  bool enable_device_support;
  bool enable_agent_device_access;
  bool device_onboarding_completed;
};
struct LimitedThreadHandling {
  bool auto_resume_limited;
  bool snooze_limited;
};
struct NotificationSettings {
  bool notify;
  bool notify_sound;
  bool in_app_notifications;
};
struct DiffViewSettings {
  bool hide_whitespace;
  bool diff_side_by_side;
  bool diff_collapsed;
};
struct RemoteSettings {
  std::string remote_key;
  std::uint16_t remote_port;
  bool remote_server;
  std::vector<RemoteHost> remotes;
};
struct ProjectGroupingOverride {
  ProjectGrouping project_grouping;             // the global choice
  std::optional<ProjectGrouping> override_for;  // the project's own entry, if any
};
// Reads for one project (with that project's overrides applied).
struct WorktreeCleanup {
  std::optional<std::uint32_t> cleanup_inactive_worktrees;
  bool cleanup_merged_worktrees;
  bool cleanup_unchanged_worktrees;
};
struct BranchSettings {
  std::string branch_prefix;
  std::string branch_instructions;
  BranchNaming branch_naming;
};
struct WritingStyleSettings {
  WritingStyle writing_style;
  std::string writing_instructions;
};
struct TextModel {
  std::string text_model;
  std::optional<std::string> text_reasoning;
};
struct WorktreeStart {
  bool start_from_origin;
  Submodules submodules;
};
struct AutoSettleInactive {
  bool auto_settle_inactive;
  std::uint32_t inactive_days;  // at least 1
};

// A save of settings.json that failed; kept so views can show it. `path` is settings.json's.
struct SaveError {
  std::string path;
  std::string message;
};

// ---- Whole record ----
Settings snapshot();
// Labels of the "Restore defaults" rows whose keys differ from Settings::defaults().
std::vector<std::string> changed_setting_labels();

// ---- One value each ----
// As stored in settings.json: the management keys are in secrets.json.
std::vector<UsageHub> usage_hubs();
// With each hub's management key from secrets.json, for the usage collection only: never to be
// offered to another machine.
std::vector<UsageHub> usage_hubs_with_keys();
std::vector<std::string> favorites();
std::vector<std::string> hidden_models();
std::vector<std::string> model_order();
std::vector<std::string> remote_host_ids();
std::vector<ProviderInstance> provider_instances();
std::optional<std::string> editor();
std::string worktrees_dir();
std::string worktrees_dir_trimmed();  // Unicode white space removed at both ends
std::string add_project_dir();
std::uint64_t health_check_secs();
std::uint32_t visible_threads();  // limited to 1..15
ThemeMode theme_mode();
DiffColors diff_colors();
TimeFormat time_format();
ThreadOrder thread_order();
ProjectOrder project_order();
QuitShortcut quit_shortcut();
SendShortcut send_shortcut();
BackgroundActivity background_activity();
FollowUp follow_up();
UsageBar usage_bar();
ChatWidth chat_width();
Streaming streaming();

// ---- Switches ----
bool confirm_archive();
bool show_costs();
bool cleanup_deleted_worktrees();
bool rich_composer();
bool proactive_panels();
bool confirm_delete();
bool confirm_close();
bool fold_turns();
bool composer_context();
bool context_meter();
bool plan_mode();
bool in_app_notifications();
bool auto_float_preview();
bool confirm_settle();
bool continue_after_restart();
bool slash_skills();
bool update_checks();
bool enable_device_support();
bool confirm_unpin();
bool compact_threads();
bool working_section();
bool collapse_composer();

// ---- Several values under one taking of the lock ----
ThemeChoice theme_choice();
ThemeIds theme_ids();
SidebarOrder sidebar_order();
DeviceAccess device_access();
DeviceSettings device_settings();
LimitedThreadHandling limited_thread_handling();
NotificationSettings notification_settings();
DiffViewSettings diff_view_settings();
RemoteSettings remote_settings();
ProjectGrouping project_grouping_for(const std::string& project);
ProjectGroupingOverride project_grouping_override(const std::string& project);

// ---- Provider instances (first instance with the id wins) ----
std::optional<ProviderInstance> provider_instance(const std::string& id);
std::optional<Provider> provider_kind(const std::string& id);
std::optional<std::string> custom_model_name(const std::string& id, const std::string& slug);
// The stored instance, or a new enabled one of `kind` that is returned only, never stored.
ProviderInstance provider_instance_or_new(const std::string& id, Provider kind);
bool has_provider_instance(const std::string& id);
bool has_custom_model(const std::string& id, const std::string& slug);
bool provider_instance_unchanged(const std::string& id, const std::string& name, const std::string& binary,
                                 const std::string& home, const std::string& args, const std::vector<EnvVar>& env,
                                 const std::string& auto_compact, const std::string& accent);

// ---- Other questions ----
bool is_model_hidden(const std::string& model);
bool agent_device_access();
bool grouped_sidebar();
bool remote_port_differs(std::uint16_t port);

// ---- Overrides: the record as it applies to one project ----
// The 27 environment settings and project_overrides, in written order (an ordered JSON object).
json::Value values();
Settings project_settings(const std::string& project);
WorktreeCleanup worktree_cleanup_for(const std::string& project);
BranchSettings branch_settings_for(const std::string& project);
WritingStyleSettings writing_style_for(const std::string& project);
TextModel text_model_for(const std::string& project);
bool text_model_unset_for(const std::string& project);
WorktreeStart worktree_start_for(const std::string& project);
AutoSettleInactive auto_settle_inactive_for(const std::string& project);
bool auto_settle_merged_for(const std::string& project);
bool agent_browser_for(const std::string& project);
bool agent_device_access_for(const std::string& project);
bool follow_pr_templates_for(const std::string& project);

// ---- Writing ----
// The settings service (src/settings) is the only writer: it runs each change here, announces
// the keys it changed and saves the copy on its jobs lane. The named edits of the record are in
// store/settings_edits.h.
struct Change {
  Settings before;
  Settings after;
  std::uint64_t generation = 0;
};
class Writer {
  friend class qc::settings::SettingsService;
  // Runs `fn` on the record and normalizes it, under the lock; nothing is written.
  static Change change(const std::function<void(Settings&)>& fn);
  // Writes settings.json from `after`; saves of older generations never replace newer ones.
  static void save(const Settings& settings, std::uint64_t generation);
};

// ---- Save failures ----
// The last failed save of settings.json (also printed on stderr); cleared by the next success.
std::optional<SaveError> last_save_error();

// ---- Tests only ----
// Empties the slot and forgets the save state so the next operation loads afresh.
void reset_for_tests();

}  // namespace settings_store
}  // namespace qc
