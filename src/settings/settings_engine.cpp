#include "settings/settings_engine.h"

#include "json/json.h"
#include "settings/setting_entries.h"
#include "settings/settings_service.h"
#include "store/settings_edits.h"
#include "store/settings_patch.h"

namespace qc::settings {

namespace {

const std::vector<ResetRow>& reset_row_table() {
  static const std::vector<ResetRow> rows = {
      {"default-model", "Model", "General", {"default_model", "default_reasoning"}},
      {"default-permissions", "Permissions", "General", {"default_access"}},
      {"new-threads", "Workspace", "General", {"workspace"}},
      {"worktree-submodules", "Submodules", "General", {"submodules"}},
      {"project-grouping", "Project grouping", "General", {"project_grouping"}},
      {"project-order", "Project order", "General", {"project_order"}},
      {"auto-resume-limited-threads", "Auto-resume limited threads", "General", {"auto_resume_limited"}},
      {"snooze-limited-threads", "Snooze limited threads", "General", {"snooze_limited"}},
      {"working-shelf", "Working section (beta)", "General", {"working_section"}},
      {"auto-settle-merged-threads", "Auto-settle merged threads", "General", {"auto_settle_merged"}},
      {"auto-settle-inactive-threads", "Auto-settle inactive threads", "General",
       {"auto_settle_inactive", "inactive_days"}},
      {"thread-notifications", "Thread notifications", "General", {"notify", "notify_sound"}},
      {"time-format", "Time format", "General", {"time_format"}},
      {"response-streaming", "Response streaming", "General", {"streaming"}},
      {"fold-turns", "Fold finished turns", "General", {"fold_turns"}},
      {"show-costs", "Show costs", "General", {"show_costs"}},
      {"hide-whitespace-changes", "Hide whitespace changes", "General", {"hide_whitespace"}},
      {"default-diff-file-state", "Default diff file state", "General", {"diff_collapsed"}},
      {"diff-layout", "Diff layout", "General", {"diff_side_by_side"}},
      {"proactive-panels", "Proactive panels", "General", {"proactive_panels"}},
      {"skills-in-slash-menu", "Show skills in slash menu", "General", {"slash_skills"}},
      {"composer-rich-text", "Rich text composer", "General", {"rich_composer"}},
      {"composer-collapse", "Collapse composer on scroll", "General", {"collapse_composer"}},
      {"send-shortcut", "Send shortcut", "General", {"send_shortcut"}},
      {"follow-up-behavior", "Follow-up behavior", "General", {"follow_up"}},
      {"usage-bar", "Usage bar", "General", {"usage_bar"}},
      {"provider-update-checks", "Provider update checks", "General", {"update_checks"}},
      {"continue-threads-after-server-update", "Continue threads after restarts", "General",
       {"continue_after_restart"}},
      {"background-activity", "Background activity", "General", {"background_activity"}},
      {"start-from-origin", "Start from origin", "General", {"start_from_origin"}},
      {"add-project-starts-in", "Add project starts in", "General", {"add_project_dir"}},
      {"unpin-confirmation", "Unpin confirmation", "General", {"confirm_unpin"}},
      {"archive-confirmation", "Archive confirmation", "General", {"confirm_settle"}},
      {"delete-confirmation", "Delete confirmation", "General", {"confirm_delete"}},
      {"quit-confirmation", "Quit shortcut", "General", {"quit_shortcut"}},
      {"close-confirmation", "Close confirmation", "General", {"confirm_close"}},
      {"text-generation-model", "Text generation model", "General", {"text_model", "text_reasoning"}},
      {"legacy-plan-mode", "Plan mode (legacy)", "General", {"plan_mode"}},
      {"legacy-context-window-indicator", "Context window indicator (legacy)", "General", {"context_meter"}},
      {"legacy-sidebar", "Sidebar (legacy)", "General", {"legacy_sidebar"}},
      {"diff-color-scheme", "Diff colors", "Appearance", {"diff_colors"}},
      {"composer-context", "Composer context", "Appearance", {"composer_context"}},
      {"chat-width", "Chat width", "Appearance", {"chat_width"}},
      {"thread-cards", "Thread cards", "Appearance", {"compact_threads"}},
      {"provider-health-check-interval", "Health check interval", "Providers", {"health_check_secs"}},
      {"agent-browser-access", "Agent browser access", "Integrations", {"agent_browser"}},
      {"browser-auto-show-floating-preview", "Auto-show floating preview", "Integrations", {"auto_float_preview"}},
      {"worktree-branch-naming", "Worktree branch naming", "Source Control", {"branch_naming"}},
      {"branch-prefix", "Branch prefix", "Source Control", {"branch_prefix"}},
      {"branch-naming-instructions", "Branch naming instructions", "Source Control", {"branch_instructions"}},
      {"source-control-writing-style", "Source control writing style", "Source Control", {"writing_style"}},
      {"follow-change-request-templates", "Follow change request templates", "Source Control",
       {"follow_pr_templates"}},
      {"storage-worktrees-location", "Worktree location", "Storage", {"worktrees_dir"}},
      {"storage-worktrees-deleted", "Delete worktrees with deleted threads", "Storage", {"cleanup_deleted_worktrees"}},
      {"storage-worktrees-inactive", "Delete inactive worktrees", "Storage", {"cleanup_inactive_worktrees"}},
      {"storage-worktrees-merged", "Delete merged worktrees", "Storage", {"cleanup_merged_worktrees"}},
      {"storage-worktrees-unchanged", "Delete unchanged worktrees", "Storage", {"cleanup_unchanged_worktrees"}},
  };
  return rows;
}

std::string engine_text_of(const Settings& settings, std::string_view key) {
  const json::Value value = setting_value(settings, key);
  return value.is_string() ? value.get<std::string>() : std::string();
}

bool engine_patch_is_empty(const SettingsPatch& patch) {
  if (!patch.values.empty()) return false;
  for (const auto& [path, entries] : patch.projects)
    if (!entries.empty()) return false;
  return true;
}

}  // namespace

std::span<const ResetRow> reset_rows() { return reset_row_table(); }

const ResetRow* find_reset_row(std::string_view id) {
  for (const ResetRow& row : reset_row_table())
    if (row.id == id) return &row;
  return nullptr;
}

std::optional<std::uint16_t> read_link_port(std::string_view text) {
  const QString trimmed = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).trimmed();
  if (trimmed.isEmpty()) return Settings::defaults().remote_port;
  std::string digits = trimmed.toStdString();
  if (digits.front() == '+') digits.erase(0, 1);
  if (digits.empty()) return std::nullopt;
  unsigned value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<unsigned>(c - '0');
    if (value > 65535) return std::nullopt;
  }
  if (value < 1) return std::nullopt;
  return static_cast<std::uint16_t>(value);
}

SettingsEngine::SettingsEngine(SettingsService& service, QObject* parent) : QObject(parent), service_(service) {
  connect(&service_, &SettingsService::saveErrorChanged, this, &SettingsEngine::saveErrorChanged);
}

void SettingsEngine::set_scope(SettingsScope scope) {
  if (scope == scope_) return;
  scope_ = std::move(scope);
  emit scopeChanged();
}


ScopedSettings SettingsEngine::scoped() const {
  std::vector<EnvironmentEntry> entries;
  if (environments_) entries = environments_->environment_entries();
  return compute_scoped_settings(service_.snapshot(), scope_, scoped_page_, entries);
}

void SettingsEngine::change(const std::function<void(Settings&)>& edit) {
  ScopedSettings scope = scoped();
  Settings copy = scope.settings;
  edit(copy);
  copy.normalize();
  const json::Value machine = settings_patch_values(changed_settings(scope.settings, copy), scope.scoped_page);
  if (!machine.empty()) service_.update([&machine](Settings& s) { lay_settings_values(s, machine); });

  if (scope.scoped_page && !scope.notice && environments_) {
    // Each target is compared with its own settings, so one that already has the value gets
    // an empty patch and is left alone.
    std::vector<std::pair<std::optional<std::string>, SettingsPatch>> patches;
    for (ScopeTarget& target : scope.targets) {
      // Only the scoped keys travel, so only they are kept to compare with: the target's
      // settings take the edit themselves, which saves a copy of the whole record per target.
      Settings before;
      copy_environment_settings(before, target.settings);
      edit(target.settings);
      target.settings.normalize();
      json::Value values = json::Value::object();
      for (std::size_t index = 0; index < scoped_keys().size(); ++index)
        if (!same_environment_setting(index, before, target.settings))
          values.get_ref<json::Value::object_t&>().emplace_back(std::string(environment_setting_key(index)),
                                                                  environment_setting_value(index, target.settings));
      // The targets of one environment come together: one patch (one message) carries them all.
      if (patches.empty() || patches.back().first != target.environment)
        patches.emplace_back(target.environment, SettingsPatch());
      SettingsPatch& patch = patches.back().second;
      if (target.project) {
        if (!values.empty()) patch.projects.insert_or_assign(*target.project, std::move(values));
      } else
        patch.values = std::move(values);
    }
    // A target that already holds the value is left alone: nothing is called for it.
    for (const auto& [environment, patch] : patches)
      if (!engine_patch_is_empty(patch)) environments_->update_environment_settings(environment, patch);
  }
  emit changed();
}

void SettingsEngine::set_switch(std::string_view key, bool on) { change(lay_entries(entries::switch_to(key, on))); }

void SettingsEngine::set_choice(std::string_view key, std::string_view value) {
  change(lay_entries(entries::choice(key, value)));
}

void SettingsEngine::set_number(std::string_view key, std::uint64_t number) {
  change(lay_entries(entries::number(key, number)));
}

void SettingsEngine::set_cleanup_inactive_enabled(bool on) {
  change(lay_entries(entries::cleanup_inactive_enabled(on)));
}

void SettingsEngine::set_thread_notifications(bool notify, bool sound) {
  change(lay_entries(entries::thread_notifications(notify, sound)));
}

void SettingsEngine::set_default_access(std::optional<int> mode) {
  change(lay_entries(entries::default_access(mode)));
}

void SettingsEngine::set_default_model(std::optional<std::string> model) {
  change(lay_entries(entries::default_model(model)));
}

void SettingsEngine::set_text_model(std::optional<std::string> model) {
  change(lay_entries(entries::text_model(model)));
}

void SettingsEngine::set_reasoning(std::string_view key, std::optional<std::string> name) {
  change(lay_entries(entries::reasoning(key, name)));
}

void SettingsEngine::commit_text(std::string_view key, const QString& typed) {
  const std::string text = typed.trimmed().toStdString();
  const ScopedSettings scope = scoped();
  // A "Mixed" row shows one target's value but stands for all: typing that value must still
  // bring the others in line.
  const bool mixed = scope.scoped_page && scope.mixed.count(std::string(key)) > 0;
  if (!mixed && text == engine_text_of(scope.settings, key)) return;
  change(lay_entries(entries::text(key, text)));
}

bool SettingsEngine::reset_offered(std::string_view row_id) const { return reset_offered(scoped().settings, row_id); }

bool SettingsEngine::reset_offered(const Settings& shown, std::string_view row_id) {
  const ResetRow* row = find_reset_row(row_id);
  if (!row) return false;
  // The defaults never change: each row's are made once, not on every render of its page.
  static const std::vector<json::Value> all_defaults = [] {
    std::vector<json::Value> out;
    for (const ResetRow& r : reset_row_table()) out.push_back(entries::reset(r));
    return out;
  }();
  const json::Value& defaults = all_defaults[std::size_t(row - reset_row_table().data())];
  for (const auto& [key, value] : defaults.items())
    if (setting_value(shown, key) != value) return true;
  return false;
}

void SettingsEngine::reset(std::string_view row_id) {
  const ResetRow* row = find_reset_row(row_id);
  if (!row) {
    emit changed();
    return;
  }
  change(lay_entries(entries::reset(*row)));
}

void SettingsEngine::use_environment_values(const std::vector<std::string>& keys) {
  const ScopedSettings scope = scoped();
  if (environments_ && !scope.notice) {
    for (const ScopeTarget& target : scope.targets) {
      if (!target.project) continue;
      json::Value nulls = json::Value::object();
      for (const std::string& key : keys) nulls[key] = nullptr;
      SettingsPatch patch;
      patch.projects.emplace(*target.project, std::move(nulls));
      environments_->update_environment_settings(target.environment, patch);
    }
  }
  emit changed();
}

std::vector<std::string> SettingsEngine::restore_labels() const { return settings_store::changed_setting_labels(); }

void SettingsEngine::restore_defaults() {
  service_.update([](Settings& s) { settings_store::restore_defaults(s); });
  emit changed();
}

QString SettingsEngine::commit_port(const QString& typed) {
  const auto port = read_link_port(typed.toStdString());
  if (!port) return QString::fromUtf8(kLinkPortError);
  service_.update([p = *port](Settings& s) { s.remote_port = p; });
  emit changed();
  return {};
}

std::optional<settings_store::SaveError> SettingsEngine::save_error() const { return service_.last_save_error(); }

}  // namespace qc::settings
