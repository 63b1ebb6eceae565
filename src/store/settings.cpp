#include "store/settings.h"

#include <array>
#include <unordered_map>

#include "store/settings_codec.h"
#include "store/settings_fields.h"

namespace qc {

using settings_codec::Field;
using settings_codec::field;
using settings_codec::Value;

namespace {

// Written order first; the three legacy keys last, read but never written.
constexpr std::array<Field<Settings>, 89> kFields = {
    field<&Settings::theme_mode>("theme_mode"),
    field<&Settings::light_theme>("light_theme"),
    field<&Settings::dark_theme>("dark_theme"),
    field<&Settings::favorites>("favorites"),
    field<&Settings::hidden_models>("hidden_models"),
    field<&Settings::model_order>("model_order"),
    field<&Settings::default_model>("default_model"),
    field<&Settings::default_reasoning>("default_reasoning"),
    field<&Settings::default_access>("default_access"),
    field<&Settings::workspace>("workspace"),
    field<&Settings::submodules>("submodules"),
    field<&Settings::start_from_origin>("start_from_origin"),
    field<&Settings::branch_naming>("branch_naming"),
    field<&Settings::branch_prefix>("branch_prefix"),
    field<&Settings::branch_instructions>("branch_instructions"),
    field<&Settings::writing_style>("writing_style"),
    field<&Settings::writing_instructions>("writing_instructions"),
    field<&Settings::follow_pr_templates>("follow_pr_templates"),
    field<&Settings::worktrees_dir>("worktrees_dir"),
    field<&Settings::cleanup_deleted_worktrees>("cleanup_deleted_worktrees"),
    field<&Settings::cleanup_inactive_worktrees>("cleanup_inactive_worktrees"),
    field<&Settings::cleanup_merged_worktrees>("cleanup_merged_worktrees"),
    field<&Settings::cleanup_unchanged_worktrees>("cleanup_unchanged_worktrees"),
    field<&Settings::composer_context>("composer_context"),
    field<&Settings::plan_mode>("plan_mode"),
    field<&Settings::context_meter>("context_meter"),
    field<&Settings::usage_bar>("usage_bar"),
    field<&Settings::add_project_dir>("add_project_dir"),
    field<&Settings::text_model>("text_model"),
    field<&Settings::text_reasoning>("text_reasoning"),
    field<&Settings::fold_turns>("fold_turns"),
    field<&Settings::show_costs>("show_costs"),
    field<&Settings::send_shortcut>("send_shortcut"),
    field<&Settings::send_with_ctrl_enter>("send_with_ctrl_enter"),
    field<&Settings::follow_up>("follow_up"),
    field<&Settings::streaming>("streaming"),
    field<&Settings::slash_skills>("slash_skills"),
    field<&Settings::rich_composer>("rich_composer"),
    field<&Settings::collapse_composer>("collapse_composer"),
    field<&Settings::time_format>("time_format"),
    field<&Settings::proactive_panels>("proactive_panels"),
    field<&Settings::hide_whitespace>("hide_whitespace"),
    field<&Settings::diff_collapsed>("diff_collapsed"),
    field<&Settings::diff_side_by_side>("diff_side_by_side"),
    field<&Settings::diff_colors>("diff_colors"),
    field<&Settings::chat_width>("chat_width"),
    field<&Settings::legacy_sidebar>("legacy_sidebar"),
    field<&Settings::thread_order>("thread_order"),
    field<&Settings::visible_threads>("visible_threads"),
    field<&Settings::project_grouping>("project_grouping"),
    field<&Settings::project_grouping_overrides>("project_grouping_overrides"),
    field<&Settings::compact_threads>("compact_threads"),
    field<&Settings::group_by_project>("group_by_project"),
    field<&Settings::project_order>("project_order"),
    field<&Settings::working_section>("working_section"),
    field<&Settings::auto_resume_limited>("auto_resume_limited"),
    field<&Settings::snooze_limited>("snooze_limited"),
    field<&Settings::auto_settle_merged>("auto_settle_merged"),
    field<&Settings::auto_settle_inactive>("auto_settle_inactive"),
    field<&Settings::inactive_days>("inactive_days"),
    field<&Settings::confirm_unpin>("confirm_unpin"),
    field<&Settings::confirm_archive>("confirm_archive"),
    field<&Settings::confirm_settle>("confirm_settle"),
    field<&Settings::confirm_delete>("confirm_delete"),
    field<&Settings::quit_shortcut>("quit_shortcut"),
    field<&Settings::confirm_close>("confirm_close"),
    field<&Settings::notify>("notify"),
    field<&Settings::notify_sound>("notify_sound"),
    field<&Settings::in_app_notifications>("in_app_notifications"),
    field<&Settings::continue_after_restart>("continue_after_restart"),
    field<&Settings::update_checks>("update_checks"),
    field<&Settings::background_activity>("background_activity"),
    field<&Settings::health_check_secs>("health_check_secs"),
    field<&Settings::agent_browser>("agent_browser"),
    field<&Settings::auto_float_preview>("auto_float_preview"),
    field<&Settings::enable_device_support>("enable_device_support"),
    field<&Settings::enable_agent_device_access>("enable_agent_device_access"),
    field<&Settings::device_onboarding_completed>("device_onboarding_completed"),
    field<&Settings::editor>("editor"),
    field<&Settings::providers>("providers"),
    field<&Settings::usage_hubs>("usage_hubs"),
    field<&Settings::remote_server>("remote_server"),
    field<&Settings::remote_port>("remote_port"),
    field<&Settings::remote_key>("remote_key"),
    field<&Settings::remotes>("remotes"),
    field<&Settings::project_overrides>("project_overrides"),
    field<&Settings::claude_bin>("claude_bin"),
    field<&Settings::pi_bin>("pi_bin"),
    field<&Settings::colorway>("colorway"),
};
constexpr std::size_t kWritten = 86;

constexpr auto kKeyNames = [] {
  std::array<std::string_view, 89> names{};
  for (std::size_t i = 0; i < kFields.size(); ++i) names[i] = kFields[i].key;
  return names;
}();

}  // namespace

Settings::Settings() = default;
Settings::Settings(const Settings&) = default;
Settings::Settings(Settings&&) noexcept = default;
Settings& Settings::operator=(const Settings&) = default;
Settings& Settings::operator=(Settings&&) noexcept = default;
Settings::~Settings() = default;

bool operator==(const Settings& a, const Settings& b) {
  for (const auto& f : kFields)
    if (!f.equal(a, b)) return false;
  return true;
}

std::span<const std::string_view> settings_keys() { return std::span(kKeyNames).first(kWritten); }
std::span<const std::string_view> settings_reader_keys() { return kKeyNames; }

namespace settings_fields {
std::span<const Field<Settings>> written() { return std::span(kFields).first(kWritten); }
std::span<const Field<Settings>> all() { return kFields; }
const Field<Settings>* find(std::string_view key) {
  // Looked up for every value a patch or an edit lays over a record: a table, not a scan.
  static const std::unordered_map<std::string_view, const Field<Settings>*> by_key = [] {
    std::unordered_map<std::string_view, const Field<Settings>*> table;
    for (const auto& field : all()) table.emplace(field.key, &field);
    return table;
  }();
  const auto it = by_key.find(key);
  return it == by_key.end() ? nullptr : it->second;
}
}  // namespace settings_fields

std::optional<Settings> Settings::from_json(const json::Value& value, std::string* error) {
  Settings settings;
  std::string fault;
  if (!settings_codec::read_record(value, settings_fields::all(), "struct Settings", settings, fault)) {
    if (error) *error = std::move(fault);
    return std::nullopt;
  }
  return settings;
}

void Settings::normalize() {
  if (auto scheme = std::exchange(colorway, std::nullopt)) {
    theme_mode = *scheme == "graphite" ? ThemeMode::Dark : *scheme == "bone" ? ThemeMode::Light : ThemeMode::System;
  }
  const std::pair<Provider, std::optional<std::string>> legacy[] = {
      {Provider::Claude, std::exchange(claude_bin, std::nullopt)},
      {Provider::Pi, std::exchange(pi_bin, std::nullopt)},
  };
  for (const auto& [kind, path] : legacy) {
    bool present = false;
    for (const auto& instance : providers) present = present || instance.kind == kind;
    if (present) continue;
    ProviderInstance instance;
    instance.id = std::string(to_text(kind));
    instance.kind = kind;
    instance.enabled = true;
    instance.binary = path.value_or("");
    providers.push_back(std::move(instance));
  }
  send_with_ctrl_enter = send_shortcut == SendShortcut::ModEnter;
  group_by_project = legacy_sidebar;
}

json::Value Settings::to_json_value() const { return settings_codec::write_record(*this, settings_fields::written()); }

std::string Settings::serialize() const { return json::write_indented(to_json_value()); }

}  // namespace qc
