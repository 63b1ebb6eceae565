#pragma once
// The settings enumerations, each with its table of wire names (its JSON texts, snake_case) and
// labels (the settings pages' dropdowns and menus). Reading accepts exactly the wire names.

#include <cstdint>

#include "core/enum_table.h"
#include "core/provider.h"

namespace qc {

enum class ThemeMode : std::uint8_t { Light, Dark, System };
enum class WorkspaceMode : std::uint8_t { Local, Worktree };
enum class Submodules : std::uint8_t { Skip, TopLevel, Recursive };
enum class BranchNaming : std::uint8_t { Static, Semantic, Custom };
enum class WritingStyle : std::uint8_t { RepoConventions, Conventional, Custom };
enum class UsageBar : std::uint8_t { Off, Claude, Codex };
enum class SendShortcut : std::uint8_t { Enter, ModEnterMultiline, ModEnter };
enum class FollowUp : std::uint8_t { Steer, Queue };
enum class Streaming : std::uint8_t { Tokens, Paragraphs, Turn };
enum class TimeFormat : std::uint8_t { System, Hour12, Hour24 };
enum class DiffColors : std::uint8_t { RedGreen, BlueOrange };
enum class ChatWidth : std::uint8_t { Comfortable, Wide, Full };
enum class ThreadOrder : std::uint8_t { LastMessage, Created };
enum class ProjectGrouping : std::uint8_t { Repository, RepositoryPath, Separate };
enum class ProjectOrder : std::uint8_t { LastMessage, Name, Added, Manual };
enum class QuitShortcut : std::uint8_t { Press, Hold, Double };
enum class BackgroundActivity : std::uint8_t { Always, Balanced, Minimal };

template <>
struct EnumTable<ThemeMode> {
  static constexpr EnumRow<ThemeMode> rows[] = {
      {ThemeMode::Light, "light", "Light"},
      {ThemeMode::Dark, "dark", "Dark"},
      {ThemeMode::System, "system", "System"},
  };
};

template <>
struct EnumTable<WorkspaceMode> {
  static constexpr EnumRow<WorkspaceMode> rows[] = {
      {WorkspaceMode::Local, "local", "Current checkout"},
      {WorkspaceMode::Worktree, "worktree", "New worktree"},
  };
};

template <>
struct EnumTable<Submodules> {
  static constexpr EnumRow<Submodules> rows[] = {
      {Submodules::Skip, "skip", "Skip"},
      {Submodules::TopLevel, "top_level", "Top level only"},
      {Submodules::Recursive, "recursive", "Recursive"},
  };
};

template <>
struct EnumTable<BranchNaming> {
  static constexpr EnumRow<BranchNaming> rows[] = {
      {BranchNaming::Static, "static", "Static prefix"},
      {BranchNaming::Semantic, "semantic", "Semantic prefix"},
      {BranchNaming::Custom, "custom", "Custom instructions"},
  };
};

template <>
struct EnumTable<WritingStyle> {
  static constexpr EnumRow<WritingStyle> rows[] = {
      {WritingStyle::RepoConventions, "repo_conventions", "Repository conventions"},
      {WritingStyle::Conventional, "conventional", "Conventional Commits"},
      {WritingStyle::Custom, "custom", "Custom instructions"},
  };
};

template <>
struct EnumTable<UsageBar> {
  static constexpr EnumRow<UsageBar> rows[] = {
      {UsageBar::Off, "off", "Off"},
      {UsageBar::Claude, "claude", "Claude"},
      {UsageBar::Codex, "codex", "Codex"},
  };
};

template <>
struct EnumTable<SendShortcut> {
  static constexpr EnumRow<SendShortcut> rows[] = {
      {SendShortcut::Enter, "enter", "Enter"},
      {SendShortcut::ModEnterMultiline, "mod_enter_multiline", "Ctrl + Enter for multiline prompts"},
      {SendShortcut::ModEnter, "mod_enter", "Ctrl + Enter always"},
  };
};

template <>
struct EnumTable<FollowUp> {
  static constexpr EnumRow<FollowUp> rows[] = {
      {FollowUp::Steer, "steer", "Steer"},
      {FollowUp::Queue, "queue", "Queue"},
  };
};

template <>
struct EnumTable<Streaming> {
  static constexpr EnumRow<Streaming> rows[] = {
      {Streaming::Tokens, "tokens", "Stream every token"},
      {Streaming::Paragraphs, "paragraphs", "Show finished paragraphs"},
      {Streaming::Turn, "turn", "Wait for the full response"},
  };
};

template <>
struct EnumTable<TimeFormat> {
  static constexpr EnumRow<TimeFormat> rows[] = {
      {TimeFormat::System, "system", "System default"},
      {TimeFormat::Hour12, "hour12", "12-hour"},
      {TimeFormat::Hour24, "hour24", "24-hour"},
  };
};

template <>
struct EnumTable<DiffColors> {
  static constexpr EnumRow<DiffColors> rows[] = {
      {DiffColors::RedGreen, "red_green", "Red & green (default)"},
      {DiffColors::BlueOrange, "blue_orange", "Blue & orange"},
  };
};

template <>
struct EnumTable<ChatWidth> {
  static constexpr EnumRow<ChatWidth> rows[] = {
      {ChatWidth::Comfortable, "comfortable", "Comfortable (default)"},
      {ChatWidth::Wide, "wide", "Wide"},
      {ChatWidth::Full, "full", "Full"},
  };
};

template <>
struct EnumTable<ThreadOrder> {
  static constexpr EnumRow<ThreadOrder> rows[] = {
      {ThreadOrder::LastMessage, "last_message", "Last user message"},
      {ThreadOrder::Created, "created", "Created at"},
  };
};

template <>
struct EnumTable<ProjectGrouping> {
  static constexpr EnumRow<ProjectGrouping> rows[] = {
      {ProjectGrouping::Repository, "repository", "Group by repository"},
      {ProjectGrouping::RepositoryPath, "repository_path", "Group by repository path"},
      {ProjectGrouping::Separate, "separate", "Keep separate"},
  };
};

template <>
struct EnumTable<ProjectOrder> {
  static constexpr EnumRow<ProjectOrder> rows[] = {
      {ProjectOrder::LastMessage, "last_message", "Last user message"},
      {ProjectOrder::Name, "name", "Name"},
      {ProjectOrder::Added, "added", "Created at"},
      {ProjectOrder::Manual, "manual", "Manual"},
  };
};

template <>
struct EnumTable<QuitShortcut> {
  static constexpr EnumRow<QuitShortcut> rows[] = {
      {QuitShortcut::Press, "press", "Direct"},
      {QuitShortcut::Hold, "hold", "Hold"},
      {QuitShortcut::Double, "double", "Double press"},
  };
};

template <>
struct EnumTable<BackgroundActivity> {
  static constexpr EnumRow<BackgroundActivity> rows[] = {
      {BackgroundActivity::Always, "always", "Performance"},
      {BackgroundActivity::Balanced, "balanced", "Balanced"},
      {BackgroundActivity::Minimal, "minimal", "Battery saver"},
  };
};

// The settings records' name for the enumerations they read and write.
template <class E>
concept SettingsEnum = TableEnum<E>;

}  // namespace qc
