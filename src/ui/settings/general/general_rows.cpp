#include "ui/settings/general/general_rows.h"

#include <array>

namespace qc::general {
namespace {

using C = GeneralControl;

const std::vector<GeneralRow>& table() {
  static const std::vector<GeneralRow> rows = {
      // New threads
      {"New threads", "default-model", "Model", "Default model for new threads. Projects can override it.", C::Models,
       "default-model", "default_model"},
      {"New threads", "default-permissions", "Permissions",
       "Default permissions for new threads. Pi and jcode threads always run with full access.", C::Access,
       "default-access", "default_access"},
      {"New threads", "new-threads", "Workspace", "Where new threads start. The start screen can switch it for each thread.",
       C::Select, "workspace", "workspace", {{"Current checkout", "local"}, {"New worktree", "worktree"}}},
      {"New threads", "worktree-submodules", "Submodules", "How new worktrees populate git submodules.", C::Select,
       "submodules", "submodules", {{"Recursive", "recursive"}, {"Top level only", "top_level"}, {"Skip", "skip"}}},
      // Organization
      {"Organization", "project-grouping", "Project grouping", "Combine matching repositories across environments.",
       C::Switch, "project-grouping", "project_grouping"},
      {"Organization", "project-order", "Project order", "Order of projects in the sidebar project picker and command palette.",
       C::Select, "project-order", "project_order",
       {{"Last user message", "last_message"}, {"Created at", "added"}, {"Name", "name"}}},
      {"Organization", "auto-resume-limited-threads", "Auto-resume limited threads",
       "Resume usage-limit stops at the reported reset time. Each thread can cancel its scheduled continuation.",
       C::Switch, "auto-resume", "auto_resume_limited"},
      {"Organization", "snooze-limited-threads", "Snooze limited threads",
       "Snooze usage-limit stops until the reported reset time. Combine with auto-resume to continue when they wake.",
       C::Switch, "snooze-limited", "snooze_limited"},
      {"Organization", "working-shelf", "Working section (beta)",
       "Fold working and monitoring threads into a Working section. They return to the top of the inbox when they "
       "need you.",
       C::Switch, "working-section", "working_section"},
      {"Organization", "auto-settle-merged-threads", "Auto-settle merged threads",
       "Settle a thread when its pull request merges. Closed pull requests still settle automatically.", C::Switch,
       "auto-settle-merged", "auto_settle_merged"},
      {"Organization", "auto-settle-inactive-threads", "Auto-settle inactive threads",
       "Sidebar threads with no activity for this long settle automatically.", C::Switch, "auto-settle-inactive",
       "auto_settle_inactive"},
      {"Organization", "days-before-auto-settle", "Days of inactivity before auto-settle",
       "Any new activity un-settles a thread automatically.", C::Days, "inactive-days", "inactive_days", {}, false,
       GeneralShown::WhileAutoSettleInactive},
      // Behavior
      {"Behavior", "thread-notifications", "Thread notifications", "", C::Notify, "thread-notifications", "notify"},
      {"Behavior", "in-app-notifications", "In-app notifications",
       "Show a toast when another thread finishes, fails, or needs input or approval while this app has focus.",
       C::Switch, "in-app-notifications", "in_app_notifications", {}, false},
      {"Behavior", "time-format", "Time format", "System default follows your OS clock preference.", C::Select,
       "time-format", "time_format", {{"System default", "system"}, {"12-hour", "hour12"}, {"24-hour", "hour24"}}},
      {"Behavior", "response-streaming", "Response streaming", "", C::Select, "streaming", "streaming",
       {{"Wait for the full response", "turn"}, {"Show finished paragraphs", "paragraphs"}, {"Stream every token", "tokens"}}},
      {"Behavior", "fold-turns", "Fold finished turns",
       "Tuck a finished turn's tool calls and interim messages into one \u201cWorked for\u201d row.", C::Switch,
       "fold-turns", "fold_turns"},
      {"Behavior", "show-costs", "Show costs", "What each turn and thread cost, in the transcript and the project panel.",
       C::Switch, "show-costs", "show_costs"},
      {"Behavior", "hide-whitespace-changes", "Hide whitespace changes",
       "Set whether the diff panel ignores whitespace-only edits by default.", C::Switch, "hide-whitespace",
       "hide_whitespace"},
      {"Behavior", "default-diff-file-state", "Default diff file state",
       "Start with files expanded or collapsed when opening diffs.", C::Select, "diff-collapsed", "diff_collapsed",
       {{"Expanded", "false"}, {"Collapsed", "true"}}},
      {"Behavior", "diff-layout", "Diff layout",
       "Show diffs stacked or side by side. The toggle in the diff toolbar changes this too.", C::Select, "diff-layout",
       "diff_side_by_side", {{"Stacked", "false"}, {"Split", "true"}}},
      {"Behavior", "proactive-panels", "Proactive panels", "Open Changes for edits to at least 3 files or 50 lines.",
       C::Switch, "proactive-panels", "proactive_panels"},
      {"Behavior", "skills-in-slash-menu", "Show skills in slash menu",
       "Also include skills in the / command menu. Skills always appear when you type $.", C::Switch, "slash-skills",
       "slash_skills"},
      {"Behavior", "composer-rich-text", "Rich text composer", "Show formatted Markdown as you type.", C::Switch,
       "rich-composer", "rich_composer"},
      {"Behavior", "composer-collapse", "Collapse composer on scroll",
       "Rest the composer of an existing thread into a single line when you scroll the conversation. Focus the "
       "composer or start typing to expand it again.",
       C::Switch, "collapse-composer", "collapse_composer"},
      {"Behavior", "send-shortcut", "Send shortcut", "Choose when Enter sends a prompt or inserts a new line", C::Select,
       "send-shortcut", "send_shortcut",
       {{"Enter", "enter"}, {"Ctrl + Enter for multiline prompts", "mod_enter_multiline"}, {"Ctrl + Enter always", "mod_enter"}}},
      {"Behavior", "follow-up-behavior", "Follow-up behavior", "", C::Select, "follow-up", "follow_up",
       {{"Queue", "queue"}, {"Steer", "steer"}}},
      {"Behavior", "usage-bar", "Usage bar",
       "Show plan limits, context and output speed under the composer, with limits from Claude or Codex.", C::Select,
       "usage-bar", "usage_bar", {{"Claude", "claude"}, {"Codex", "codex"}, {"Off", "off"}}},
      {"Behavior", "provider-update-checks", "Provider update checks",
       "Check installed provider CLIs for newer available versions.", C::Switch, "update-checks", "update_checks"},
      {"Behavior", "continue-threads-after-server-update", "Continue threads after restarts",
       "Automatically resume interrupted threads after an update, crash, or machine restart.", C::Switch,
       "continue-after-restart", "continue_after_restart"},
      {"Behavior", "background-activity", "Background activity", "", C::Select, "background-activity",
       "background_activity", {{"Balanced", "balanced"}, {"Performance", "always"}, {"Battery saver", "minimal"}}},
      // Projects & threads
      {"Projects & threads", "start-from-origin", "Start from origin",
       "Creates the worktree from the latest matching branch on origin instead of your local branch.", C::Switch,
       "start-from-origin", "start_from_origin"},
      {"Projects & threads", "add-project-starts-in", "Add project starts in",
       "Leave empty to use \u201c~/\u201d when the Add Project browser opens.", C::Folder, "add_project_dir",
       "add_project_dir"},
      // Confirmations
      {"Confirmations", "unpin-confirmation", "Unpin confirmation", "Ask before unpinning a thread from the pinned section.",
       C::Switch, "confirm-unpin", "confirm_unpin"},
      {"Confirmations", "archive-confirmation", "Archive confirmation",
       "Require a second click on the inline archive action before a thread is archived.", C::Switch, "confirm-settle",
       "confirm_settle"},
      {"Confirmations", "delete-confirmation", "Delete confirmation", "Ask before deleting a thread and its chat history.",
       C::Switch, "confirm-delete", "confirm_delete"},
      {"Confirmations", "quit-confirmation", "Quit shortcut", "Hold mode also quits on two quick presses.", C::Select,
       "quit-shortcut", "quit_shortcut", {{"Direct", "press"}, {"Hold", "hold"}, {"Double press", "double"}}},
      {"Confirmations", "close-confirmation", "Close confirmation",
       "Ask before Ctrl+Q, Alt+F4 or the window's close button closes the app.", C::Switch, "confirm-close",
       "confirm_close"},
      // Text generation
      {"Text generation", "text-generation-model", "Text generation model",
       "Used for thread titles and worktree branch names. Off keeps the first line of the first message.", C::TextModels,
       "text-model", "text_model"},
      // About
      {"About", "version", "Version", "Current version of the application.", C::Version, "version", "", {}, false},
      // Diagnostics
      {"Diagnostics", "diagnostics", "Diagnostics", "Inspect processes, resource use, and logs on this environment.",
       C::Link, "view-diagnostics", "", {}, false},
      {"Diagnostics", "open-source-licenses", "Open source licenses",
       "Notices for dependencies, assets, and optional tools used by Quorline Rido.", C::Link, "view-licenses", "", {},
       false},
      // Legacy features
      {"Legacy features", "legacy-plan-mode", "Plan mode (legacy)",
       "Restore Build/Plan, /plan, /default, and Shift+Tab. Off uses build mode.", C::Switch, "plan-mode", "plan_mode", {},
       true, GeneralShown::InLegacyFold},
      {"Legacy features", "legacy-context-window-indicator", "Context window indicator (legacy)",
       "Shows context window usage as a circular indicator in the composer.", C::Switch, "context-meter",
       "context_meter", {}, true, GeneralShown::InLegacyFold},
      {"Legacy features", "legacy-sidebar", "Sidebar (legacy)",
       "Restore per-project thread trees instead of the default flat sidebar.", C::Switch, "legacy-sidebar",
       "legacy_sidebar", {}, true, GeneralShown::InLegacyFold},
  };
  return rows;
}

constexpr std::array<std::string_view, 9> kSections{"New threads",     "Organization", "Behavior",
                                                    "Projects & threads", "Confirmations", "Text generation",
                                                    "About",           "Diagnostics",  "Legacy features"};

}  // namespace

std::span<const GeneralRow> general_rows() { return table(); }

const GeneralRow* find_general_row(std::string_view id) {
  for (const GeneralRow& row : table())
    if (row.id == id) return &row;
  return nullptr;
}

std::span<const std::string_view> general_section_titles() { return kSections; }

}  // namespace qc::general
