#pragma once
// The thread, selection, grouped-list and draft context menus as plain models: each menu is a
// list of entries (label, icon, enabled, checked, danger) whose command names the workspace
// operation and carries the data captured when the menu was built. The workspace runs the
// command; the window draws the entries. Menus keep nothing: they are built anew at each opening.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "workspace/snooze_presets.h"

namespace qc {

class Session;

enum class MenuCommand : std::uint8_t {
  None,
  NewThreadOnBranch,
  PinThread,
  UnpinThread,   // asks first when confirm_unpin is on
  UnpinThreads,  // the selection: never asks
  SettleThreads,
  UnsettleThread,
  WakeThread,
  SnoozeUntil,  // `time_ms`
  CustomSnooze,
  RenameThread,  // `flag`: from the sidebar
  RegenerateTitles,
  MarkUnread,
  ToggleProjectFilter,  // `project`
  SetAutoSettle,        // `flag`
  CopyPath,             // `text`; none: the "Path unavailable" toast
  CopyThreadPath,       // the grouped list: the thread's folder read when chosen; none does nothing
  CopyBranch,           // `text`
  CopyThreadId,         // `text`
  ProjectSettings,
  ArchiveThread,      // asks first when confirm_archive is on
  ArchiveBySettling,  // the grouped selection: asks first when confirm_archive is on
  DeleteThreads,      // asks first when confirm_delete is on
  DiscardDraft,
};

// What a chosen entry runs, with the data captured when the menu was built.
struct MenuAction {
  MenuCommand command = MenuCommand::None;
  std::vector<std::uint64_t> threads{};  // the workspace's keys of the threads acted on
  std::optional<std::size_t> project{};
  std::optional<std::string> text{};
  std::optional<std::uint64_t> time_ms{};  // wall clock, milliseconds since the epoch
  bool flag = false;
  bool operator==(const MenuAction&) const = default;
};

struct MenuEntry {
  enum class Kind : std::uint8_t { Item, Separator, Submenu };
  Kind kind = Kind::Item;
  std::string label;
  std::string icon;  // the icon's name ("icons/<name>.svg"); empty for none
  bool enabled = true;
  bool checked = false;
  bool danger = false;  // drawn in the palette's danger colour
  std::string tooltip;  // why a disabled entry is disabled; empty for none
  MenuAction action;
  std::vector<MenuEntry> children;  // a submenu's entries
};

struct Menu {
  float min_width = 0;
  std::optional<float> max_width;
  std::vector<MenuEntry> entries;
};

// The facts a thread's menus are built from.
struct ThreadMenuFacts {
  struct Project {
    std::size_t index = 0;
    std::string path;
    std::optional<std::string> host;
    std::string name;
  };
  std::uint64_t thread = 0;  // the workspace's key
  std::string thread_id;
  std::string title;
  bool pinned = false;
  bool settled = false;
  bool snoozed = false;  // snoozed_until lies after now
  bool needs_attention = false;
  bool worktree_setup = false;  // its worktree is still being made
  bool regenerating = false;
  bool has_first_message = false;
  bool auto_settle = true;
  bool working = false;
  std::optional<std::string> branch;  // the worktree's, else its project's current branch
  std::optional<std::string> folder;  // the worktree root, else its project's path
  std::optional<Project> project;     // the first project that lists the thread
};

// The session's own facts; the workspace adds branch, folder and project.
void fill_session_facts(ThreadMenuFacts& facts, const Session& session, std::uint64_t now_ms);

// The sidebar's project filter.
struct ProjectFilter {
  std::string path;
  std::optional<std::string> host;
  bool operator==(const ProjectFilter&) const = default;
};
// Whether the filter names the project: the same path and the same host (or both none).
bool filter_names_project(const std::optional<ProjectFilter>& filter, const ThreadMenuFacts::Project& project);

// "Filter by" / "Show all projects" for the project at `index` of `projects`: the filter becomes
// that project, or none when it names it already. None (nothing happens) when the list shrank
// below the index since the menu was built.
std::optional<std::optional<ProjectFilter>> toggled_project_filter(const std::optional<ProjectFilter>& filter,
                                                                   const std::vector<ProjectFilter>& projects,
                                                                   std::size_t index);

// Which menu a right click on a row opens.
enum class RowMenu : std::uint8_t { Thread, Selection, GroupedThread, GroupedSelection };
RowMenu choose_row_menu(bool clicked_in_selection, std::size_t listed_selection, bool grouped);

// `from_sidebar` adds the filter entry and renames in the sidebar.
Menu thread_context_menu(const ThreadMenuFacts& thread, bool from_sidebar, const std::optional<ProjectFilter>& filter,
                         const std::vector<SnoozePreset>& presets);
// The snooze submenu for these threads: one entry per preset, a separator, "Custom…".
MenuEntry snooze_submenu(std::string label, std::string icon, const std::vector<std::uint64_t>& threads,
                         const std::vector<SnoozePreset>& presets);
// `threads` are the selected threads the sidebar lists, in selection order (never empty).
Menu selection_context_menu(const std::vector<ThreadMenuFacts>& threads, const std::vector<SnoozePreset>& presets);
Menu grouped_selection_context_menu(const std::vector<ThreadMenuFacts>& threads);
Menu grouped_thread_context_menu(const ThreadMenuFacts& thread);

struct DraftMenuFacts {
  std::uint64_t thread = 0;
  std::optional<std::string> folder;
  std::optional<std::string> branch;
  std::optional<ThreadMenuFacts::Project> project;
};
// `scratch`: the scratch folder, none when it cannot be determined (then every project is real).
Menu draft_context_menu(const DraftMenuFacts& draft, const std::optional<std::string>& scratch);

}  // namespace qc
