#include "modules/module_host.h"
#include "ui/settings/general/general_page.h"

#ifndef QC_PROGRAM_VERSION
#define QC_PROGRAM_VERSION "0.0.0"
#endif

namespace qc::general {

ui::SettingsPageEntry general_page_entry() {
  ui::SettingsPageEntry page;
  page.id = "general";
  page.title = "General";
  page.icon = "icons/settings-2.svg";
  page.place = 10;
  page.scoped = true;
  page.search = {
      {.id = "default-model", .title = "Default model", .keywords = "new thread project provider reasoning effort", .order = 70},
      {.id = "default-permissions", .title = "Permissions", .keywords = "new thread default runtime mode supervised approvals auto accept edits full access plan", .order = 80},
      {.id = "project-grouping", .title = "Project grouping", .keywords = "combine matching repositories environments sidebar remote devices", .order = 150},
      {.id = "project-order", .title = "Project order", .keywords = "sort projects sidebar name created recent", .order = 160},
      {.id = "snooze-limited-threads", .title = "Snooze limited threads", .keywords = "usage quota rate limit reset wake recover continue", .order = 170},
      {.id = "auto-resume-limited-threads", .title = "Auto-resume limited threads", .keywords = "usage quota rate limit reset recover continue", .order = 180},
      {.id = "working-shelf", .title = "Working section (beta)", .keywords = "hide fold running monitoring threads inbox sidebar shelf", .order = 190},
      {.id = "auto-settle-inactive-threads", .title = "Auto-settle inactive threads", .keywords = "sidebar inactivity days no activity automatically", .order = 200},
      {.id = "auto-settle-merged-threads", .title = "Auto-settle merged threads", .keywords = "pull request merge closed automatically sidebar", .order = 210},
      {.id = "days-before-auto-settle", .title = "Days of inactivity before auto-settle", .keywords = "thread timeout activity sidebar", .order = 220, .parent = "auto-settle-inactive-threads"},
      {.id = "thread-notifications", .title = "Thread notifications", .keywords = "notification sound alert completion input approval desktop", .order = 230},
      {.id = "in-app-notifications", .title = "In-app notifications", .keywords = "notification toast popup completion input approval failure", .order = 240},
      {.id = "time-format", .title = "Time format", .keywords = "timestamp clock locale system os 12 hour 24 hour", .order = 250},
      {.id = "response-streaming", .title = "Response streaming", .keywords = "output token paragraph buffered wait turn", .order = 260},
      {.id = "fold-turns", .title = "Fold finished turns", .keywords = "worked for tool calls collapse transcript", .order = 270},
      {.id = "show-costs", .title = "Show costs", .keywords = "price dollars spend turn thread", .order = 280},
      {.id = "hide-whitespace-changes", .title = "Hide whitespace changes", .keywords = "diff ignore spaces edits default", .order = 290},
      {.id = "default-diff-file-state", .title = "Default diff file state", .keywords = "collapsed expanded collapse expand files", .order = 300},
      {.id = "diff-layout", .title = "Diff layout", .keywords = "stacked split side by side unified inline view", .order = 310},
      {.id = "proactive-panels", .title = "Proactive panels", .keywords = "automatically open diff right panel agent completion", .order = 320},
      {.id = "skills-in-slash-menu", .title = "Show skills in slash menu", .keywords = "command menu dollar $ slash /", .order = 330},
      {.id = "composer-rich-text", .title = "Rich text composer", .keywords = "composer rich text bold italic markdown styled wysiwyg", .order = 340},
      {.id = "composer-collapse", .title = "Collapse composer on scroll", .keywords = "composer rest resting scroll wheel conversation shrink minimize", .order = 350},
      {.id = "send-shortcut", .title = "Send shortcut", .keywords = "enter return ctrl multiline prompt new line composer", .order = 360},
      {.id = "follow-up-behavior", .title = "Follow-up behavior", .keywords = "queue steer running turn send default behavior composer", .order = 370},
      {.id = "usage-bar", .title = "Usage bar", .keywords = "limits plan session weekly 5h codex claude chatgpt context tokens speed tok/s composer", .order = 380},
      {.id = "provider-update-checks", .title = "Provider update checks", .keywords = "installed cli versions newer available claude pi jcode", .order = 390},
      {.id = "continue-threads-after-server-update", .title = "Continue threads after restarts", .keywords = "resume running active interrupted work restart reboot machine crash update automatically", .order = 400},
      {.id = "background-activity", .title = "Background activity", .keywords = "balanced performance battery saver git provider health refresh power idle policy", .order = 410},
      {.id = "new-threads", .title = "Workspace", .keywords = "new threads default workspace mode local worktree checkout", .order = 420},
      {.id = "worktree-submodules", .title = "Submodules", .keywords = "git submodule init recursive top-level none worktree", .order = 430},
      {.id = "start-from-origin", .title = "Start from origin", .keywords = "new worktrees latest matching remote branch local", .order = 440},
      {.id = "add-project-starts-in", .title = "Add project starts in", .keywords = "base directory folder browser path home", .order = 450},
      {.id = "unpin-confirmation", .title = "Unpin confirmation", .keywords = "ask before thread pinned section", .order = 460},
      {.id = "archive-confirmation", .title = "Archive confirmation", .keywords = "ask before thread second click inline action settle", .order = 470},
      {.id = "delete-confirmation", .title = "Delete confirmation", .keywords = "ask before thread chat history", .order = 480},
      {.id = "quit-confirmation", .title = "Quit shortcut", .keywords = "confirmation exit direct hold double press twice ctrl q", .order = 490},
      {.id = "text-generation-model", .title = "Text generation model", .keywords = "generated thread titles default provider haiku", .order = 500},
      {.id = "version", .title = "Version", .keywords = "about release update quorline code", .order = 510},
      {.id = "diagnostics", .title = "Diagnostics", .keywords = "logs processes resource cpu memory kill", .order = 520},
      {.id = "open-source-licenses", .title = "Open source licenses", .keywords = "notices dependencies fonts geist crates ofl mit apache", .order = 530},
      {.id = "legacy-plan-mode", .title = "Plan mode (legacy)", .keywords = "build plan composer old shift tab", .order = 540, .group = "legacy"},
      {.id = "legacy-context-window-indicator", .title = "Context window indicator (legacy)", .keywords = "composer meter usage tokens circle old", .order = 550, .group = "legacy"},
      {.id = "legacy-sidebar", .title = "Sidebar (legacy)", .keywords = "project thread tree old flat list group", .order = 560, .group = "legacy"},
  };
  // Rows of the "Behavior" and "About" sections name their section, which is no page: the window
  // stays on the page it shows.
  page.commands = {
      {.label = "Project order", .section = "General", .order = 10},
      {.label = "Auto-resume limited threads", .section = "General", .order = 20},
      {.label = "Snooze limited threads", .section = "General", .order = 30},
      {.label = "Working section (beta)", .section = "General", .order = 40},
      {.label = "Auto-settle merged threads", .section = "General", .order = 50},
      {.label = "Auto-settle inactive threads", .section = "General", .order = 60},
      {.label = "Unpin confirmation", .section = "General", .order = 70},
      {.label = "Settle confirmation", .section = "General", .order = 80},
      {.label = "Delete confirmation", .section = "General", .order = 90},
      {.label = "Quit shortcut", .section = "General", .order = 100},
      {.label = "Close confirmation", .section = "General", .order = 110},
      {.label = "Thread notifications", .section = "Behavior", .order = 120},
      {.label = "In-app notifications", .section = "Behavior", .order = 130},
      {.label = "Time format", .section = "Behavior", .order = 140},
      {.label = "Response streaming", .section = "Behavior", .order = 150},
      {.label = "Fold finished turns", .section = "Behavior", .order = 160},
      {.label = "Show costs", .section = "Behavior", .order = 170},
      {.label = "Hide whitespace changes", .section = "Behavior", .order = 180},
      {.label = "Diff layout", .section = "Behavior", .order = 190},
      {.label = "Send shortcut", .section = "Behavior", .order = 200},
      {.label = "Follow-up behavior", .section = "Behavior", .order = 210},
      {.label = "Background activity", .section = "Behavior", .order = 220},
      {.label = "About", .section = "About", .order = 300},
  };
  page.make = [](const modules::ModuleHost& pool) -> std::unique_ptr<ui::SettingsPage> {
    return std::make_unique<GeneralSettingsPage>(pool.find<catalog::Catalog>(), QStringLiteral(QC_PROGRAM_VERSION));
  };
  return page;
}

}  // namespace qc::general
