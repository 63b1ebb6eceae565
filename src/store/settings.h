#pragma once

// The settings record: every user preference, with its built-in default. settings.json is
// this record written with every key in the declaration order below.

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings_enums.h"
#include "store/settings_lists.h"

namespace qc {

struct Settings {
  ThemeMode theme_mode = ThemeMode::System;
  std::string light_theme = "bone";
  std::string dark_theme = "graphite";
  std::vector<std::string> favorites;
  std::vector<std::string> hidden_models;
  std::vector<std::string> model_order;
  std::optional<std::string> default_model;
  std::optional<std::string> default_reasoning;
  std::optional<std::string> default_access;
  WorkspaceMode workspace = WorkspaceMode::Local;
  Submodules submodules = Submodules::Recursive;
  bool start_from_origin = true;
  BranchNaming branch_naming = BranchNaming::Static;
  std::string branch_prefix = "quorline";
  std::string branch_instructions;
  WritingStyle writing_style = WritingStyle::RepoConventions;
  std::string writing_instructions;
  bool follow_pr_templates = true;
  std::string worktrees_dir;
  bool cleanup_deleted_worktrees = false;
  std::optional<std::uint32_t> cleanup_inactive_worktrees;
  bool cleanup_merged_worktrees = false;
  bool cleanup_unchanged_worktrees = false;
  bool composer_context = false;
  bool plan_mode = false;
  bool context_meter = false;
  UsageBar usage_bar = UsageBar::Claude;
  std::string add_project_dir;
  std::string text_model = "claude:haiku";
  std::optional<std::string> text_reasoning = std::string("low");
  bool fold_turns = true;
  bool show_costs = true;
  SendShortcut send_shortcut = SendShortcut::Enter;
  bool send_with_ctrl_enter = false;
  FollowUp follow_up = FollowUp::Queue;
  Streaming streaming = Streaming::Paragraphs;
  bool slash_skills = true;
  bool rich_composer = true;
  bool collapse_composer = true;
  TimeFormat time_format = TimeFormat::System;
  bool proactive_panels = false;
  bool hide_whitespace = true;
  bool diff_collapsed = true;
  bool diff_side_by_side = false;
  DiffColors diff_colors = DiffColors::RedGreen;
  ChatWidth chat_width = ChatWidth::Comfortable;
  bool legacy_sidebar = false;
  ThreadOrder thread_order = ThreadOrder::LastMessage;
  std::uint32_t visible_threads = 6;
  ProjectGrouping project_grouping = ProjectGrouping::Repository;
  std::map<std::string, ProjectGrouping> project_grouping_overrides;  // by path, byte order
  bool compact_threads = false;
  bool group_by_project = false;
  ProjectOrder project_order = ProjectOrder::LastMessage;
  bool working_section = false;
  bool auto_resume_limited = false;
  bool snooze_limited = false;
  bool auto_settle_merged = true;
  bool auto_settle_inactive = false;
  std::uint32_t inactive_days = 3;
  bool confirm_unpin = false;
  bool confirm_archive = false;
  bool confirm_settle = false;
  bool confirm_delete = true;
  QuitShortcut quit_shortcut = QuitShortcut::Hold;
  bool confirm_close = true;
  bool notify = false;
  bool notify_sound = false;
  bool in_app_notifications = false;
  bool continue_after_restart = false;
  bool update_checks = true;
  BackgroundActivity background_activity = BackgroundActivity::Balanced;
  std::uint64_t health_check_secs = 300;
  bool agent_browser = true;
  bool auto_float_preview = true;
  bool enable_device_support = false;
  bool enable_agent_device_access = false;
  bool device_onboarding_completed = false;
  std::optional<std::string> editor;
  std::vector<ProviderInstance> providers;
  std::vector<UsageHub> usage_hubs;
  bool remote_server = false;
  std::uint16_t remote_port = 47823;
  std::string remote_key;
  std::vector<RemoteHost> remotes;
  // Project path -> ordered JSON object (setting key -> value as stored; checked when applied).
  std::map<std::string, json::Value> project_overrides;

  // Legacy keys: read, folded in by normalize, never written.
  std::optional<std::string> claude_bin;
  std::optional<std::string> pi_bin;
  std::optional<std::string> colorway;

  // Defined out of line so that this header needs only the JSON forward declarations.
  Settings();
  Settings(const Settings&);
  Settings(Settings&&) noexcept;
  Settings& operator=(const Settings&);
  Settings& operator=(Settings&&) noexcept;
  ~Settings();
  friend bool operator==(const Settings&, const Settings&);

  // Settings::default: the built-in defaults (empty `providers`, not normalised).
  static Settings defaults() { return Settings(); }

  // Reads a record from a parsed JSON object (unknown keys skipped, absent keys defaulted, last
  // duplicate wins) or from an array read positionally over the 89 reader keys. Any value of
  // the wrong kind fails the whole read: none, and the first fault's description in `error`.
  static std::optional<Settings> from_json(const json::Value& value, std::string* error = nullptr);

  // Folds the legacy keys into their current form and keeps the mirrored keys in step; adds the
  // built-in "claude" and "pi" instances when no instance of that kind exists.
  void normalize();

  // The bytes of settings.json: two-space indented JSON, no line break after the final brace.
  std::string serialize() const;
  // The same 86 keys, order and value forms as an ordered JSON object.
  json::Value to_json_value() const;
};

// The 86 written keys, in their written order.
std::span<const std::string_view> settings_keys();
// The 89 keys the reader knows (the written ones, then claude_bin, pi_bin, colorway).
std::span<const std::string_view> settings_reader_keys();

}  // namespace qc
