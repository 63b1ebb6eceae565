#include "workspace/thread_menus.h"

#include "session/session.h"
#include "workspace/thread_status.h"
#include "workspace/workspace_paths.h"

namespace qc {

namespace {

using Kind = MenuEntry::Kind;

MenuEntry entry(std::string label, std::string icon, MenuAction action, bool enabled = true) {
  MenuEntry e;
  e.label = std::move(label);
  e.icon = std::move(icon);
  e.action = std::move(action);
  e.enabled = enabled;
  return e;
}

MenuEntry separator() {
  MenuEntry e;
  e.kind = Kind::Separator;
  return e;
}

MenuEntry danger(std::string label, std::string icon, MenuAction action) {
  MenuEntry e = entry(std::move(label), std::move(icon), std::move(action));
  e.danger = true;
  return e;
}

MenuAction on(MenuCommand command, std::vector<std::uint64_t> threads) {
  MenuAction a;
  a.command = command;
  a.threads = std::move(threads);
  return a;
}

MenuAction on_one(MenuCommand command, std::uint64_t thread) { return on(command, {thread}); }

std::string counted(std::string_view label, std::size_t n) {
  return std::string(label) + " (" + std::to_string(n) + ")";
}

std::vector<std::uint64_t> keys(const std::vector<ThreadMenuFacts>& threads) {
  std::vector<std::uint64_t> out;
  for (const auto& t : threads) out.push_back(t.thread);
  return out;
}

MenuEntry copy_entry(MenuCommand command, std::string label, std::string icon, std::optional<std::string> text) {
  MenuAction a;
  a.command = command;
  a.text = std::move(text);
  return entry(std::move(label), std::move(icon), std::move(a));
}

}  // namespace

void fill_session_facts(ThreadMenuFacts& f, const Session& s, std::uint64_t now_ms) {
  f.thread_id = s.id;
  f.title = s.title;
  f.pinned = s.pinned;
  f.settled = s.settled;
  f.snoozed = s.snoozed_until && *s.snoozed_until > now_ms;
  f.needs_attention = needs_attention(status_facts(s));
  f.worktree_setup = s.worktree_plan.has_value();
  f.regenerating = s.regenerating_title;
  f.has_first_message = s.has_first_message();
  f.auto_settle = s.auto_settle;
  f.working = s.status == SessionStatus::Working;
}

bool filter_names_project(const std::optional<ProjectFilter>& filter, const ThreadMenuFacts::Project& project) {
  return filter && same_path(filter->path, project.path) && filter->host == project.host;
}

std::optional<std::optional<ProjectFilter>> toggled_project_filter(const std::optional<ProjectFilter>& filter,
                                                                   const std::vector<ProjectFilter>& projects,
                                                                   std::size_t index) {
  if (index >= projects.size()) return std::nullopt;
  const ProjectFilter& p = projects[index];
  if (filter && same_path(filter->path, p.path) && filter->host == p.host) return std::optional<ProjectFilter>{};
  return std::optional<ProjectFilter>{p};
}

RowMenu choose_row_menu(bool clicked_in_selection, std::size_t listed_selection, bool grouped) {
  if (clicked_in_selection && listed_selection > 0) return grouped ? RowMenu::GroupedSelection : RowMenu::Selection;
  return grouped ? RowMenu::GroupedThread : RowMenu::Thread;
}

MenuEntry snooze_submenu(std::string label, std::string icon, const std::vector<std::uint64_t>& threads,
                         const std::vector<SnoozePreset>& presets) {
  MenuEntry sub;
  sub.kind = Kind::Submenu;
  sub.label = std::move(label);
  sub.icon = std::move(icon);
  for (const SnoozePreset& p : presets) {
    MenuAction a = on(MenuCommand::SnoozeUntil, threads);
    a.time_ms = clock::to_millis(p.target);
    sub.children.push_back(entry(p.menu_text(), "", std::move(a)));
  }
  sub.children.push_back(separator());
  sub.children.push_back(entry(std::string(kCustomSnoozeLabel), "", on(MenuCommand::CustomSnooze, threads)));
  return sub;
}

Menu thread_context_menu(const ThreadMenuFacts& t, bool from_sidebar, const std::optional<ProjectFilter>& filter,
                         const std::vector<SnoozePreset>& presets) {
  Menu m;
  m.min_width = 208;
  m.max_width = 384;
  auto& e = m.entries;
  const std::uint64_t k = t.thread;
  if (t.branch)
    e.push_back(entry("New thread on " + *t.branch, "message-square-plus", on_one(MenuCommand::NewThreadOnBranch, k)));
  e.push_back(t.pinned ? entry("Unpin thread", "pin-off", on_one(MenuCommand::UnpinThread, k))
                       : entry("Pin thread", "pin", on_one(MenuCommand::PinThread, k)));
  e.push_back(t.settled ? entry("Un-settle thread", "circle-check", on_one(MenuCommand::UnsettleThread, k))
                        : entry("Settle thread", "circle-check", on_one(MenuCommand::SettleThreads, k)));
  if (t.snoozed) {
    e.push_back(entry("Wake thread", "clock", on_one(MenuCommand::WakeThread, k)));
  } else {
    MenuEntry sub = snooze_submenu("Snooze", "clock", {k}, presets);
    sub.enabled = !t.needs_attention && !t.worktree_setup;
    e.push_back(std::move(sub));
  }
  e.push_back(separator());
  MenuAction rename = on_one(MenuCommand::RenameThread, k);
  rename.flag = from_sidebar;
  e.push_back(entry("Rename thread", "pencil", std::move(rename)));
  if (t.has_first_message) {
    e.push_back(entry(t.regenerating ? "Regenerating\u2026" : "Regenerate title", "refresh-cw",
                      on_one(MenuCommand::RegenerateTitles, k), !t.regenerating));
  }
  e.push_back(entry("Mark unread", "mail-open", on_one(MenuCommand::MarkUnread, k)));
  if (from_sidebar && t.project) {
    MenuAction a = on_one(MenuCommand::ToggleProjectFilter, k);
    a.project = t.project->index;
    e.push_back(entry(
        filter_names_project(filter, *t.project) ? std::string("Show all projects") : "Filter by " + t.project->name,
        "folder-tree", std::move(a)));
  }
  MenuEntry auto_settle;
  auto_settle.kind = Kind::Submenu;
  auto_settle.label = "Auto-settle behavior";
  auto_settle.icon = "timer";
  for (bool value : {true, false}) {
    MenuAction a = on_one(MenuCommand::SetAutoSettle, k);
    a.flag = value;
    MenuEntry choice = entry(value ? "Enabled" : "Disabled", "", std::move(a));
    choice.checked = t.auto_settle == value;
    auto_settle.children.push_back(std::move(choice));
  }
  e.push_back(std::move(auto_settle));
  e.push_back(separator());
  MenuEntry copy;
  copy.kind = Kind::Submenu;
  copy.label = "Copy";
  copy.icon = "copy";
  copy.children.push_back(copy_entry(MenuCommand::CopyPath, "Path", "folder", t.folder));
  if (t.branch) copy.children.push_back(copy_entry(MenuCommand::CopyBranch, "Branch", "git-branch", t.branch));
  copy.children.push_back(copy_entry(MenuCommand::CopyThreadId, "Thread ID", "hash", t.thread_id));
  e.push_back(std::move(copy));
  if (t.project) e.push_back(entry("Project settings", "settings", on_one(MenuCommand::ProjectSettings, k)));
  e.push_back(separator());
  e.push_back(entry("Archive thread", "archive", on_one(MenuCommand::ArchiveThread, k), !t.working));
  e.push_back(danger("Delete", "trash", on_one(MenuCommand::DeleteThreads, k)));
  return m;
}

Menu selection_context_menu(const std::vector<ThreadMenuFacts>& threads, const std::vector<SnoozePreset>& presets) {
  Menu m;
  m.min_width = 160;
  std::vector<std::uint64_t> pinned, unsettled, titled;
  bool snoozable = true, regenerating = false;
  for (const auto& t : threads) {
    if (t.pinned) pinned.push_back(t.thread);
    if (!t.settled) unsettled.push_back(t.thread);
    if (t.has_first_message) titled.push_back(t.thread);
    snoozable = snoozable && !t.needs_attention && !t.worktree_setup;
    regenerating = regenerating || t.regenerating;
  }
  const std::size_t n = threads.size();
  auto& e = m.entries;
  if (!pinned.empty()) e.push_back(entry(counted("Unpin", pinned.size()), "", on(MenuCommand::UnpinThreads, pinned)));
  const bool can_settle = !unsettled.empty();
  e.push_back(entry(counted("Settle", n), "", on(MenuCommand::SettleThreads, std::move(unsettled)), can_settle));
  if (snoozable) e.push_back(snooze_submenu(counted("Snooze", n), "", keys(threads), presets));
  if (!regenerating) {
    const bool any = !titled.empty();
    const std::size_t count = titled.size();
    e.push_back(
        entry(counted("Regenerate titles", count), "", on(MenuCommand::RegenerateTitles, std::move(titled)), any));
  } else {
    e.push_back(entry(counted("Regenerating\u2026", n), "", {}, false));
  }
  e.push_back(entry(counted("Mark unread", n), "", on(MenuCommand::MarkUnread, keys(threads))));
  e.push_back(danger(counted("Delete", n), "", on(MenuCommand::DeleteThreads, keys(threads))));
  return m;
}

Menu grouped_selection_context_menu(const std::vector<ThreadMenuFacts>& threads) {
  Menu m;
  m.min_width = 160;
  const std::size_t n = threads.size();
  bool any_working = false;
  for (const auto& t : threads) any_working = any_working || t.working;
  m.entries.push_back(entry(counted("Mark unread", n), "", on(MenuCommand::MarkUnread, keys(threads))));
  m.entries.push_back(
      entry(counted("Archive", n), "", on(MenuCommand::ArchiveBySettling, keys(threads)), !any_working));
  m.entries.push_back(danger(counted("Delete", n), "", on(MenuCommand::DeleteThreads, keys(threads))));
  return m;
}

Menu grouped_thread_context_menu(const ThreadMenuFacts& t) {
  Menu m;
  m.min_width = 200;
  auto& e = m.entries;
  const std::uint64_t k = t.thread;
  if (t.branch) e.push_back(entry("New thread on " + *t.branch, "", on_one(MenuCommand::NewThreadOnBranch, k)));
  MenuAction rename = on_one(MenuCommand::RenameThread, k);
  rename.flag = true;
  e.push_back(entry("Rename thread", "", std::move(rename)));
  e.push_back(entry("Mark unread", "", on_one(MenuCommand::MarkUnread, k)));
  e.push_back(entry("Copy Path", "", on_one(MenuCommand::CopyThreadPath, k)));
  MenuAction id = on_one(MenuCommand::CopyThreadId, k);
  id.text = t.thread_id;
  e.push_back(entry("Copy Thread ID", "", std::move(id)));
  if (t.project) e.push_back(entry("Project settings", "", on_one(MenuCommand::ProjectSettings, k)));
  e.push_back(danger("Delete", "trash", on_one(MenuCommand::DeleteThreads, k)));
  return m;
}

Menu draft_context_menu(const DraftMenuFacts& d, const std::optional<std::string>& scratch) {
  Menu m;
  m.min_width = 160;
  MenuEntry copy;
  copy.kind = Kind::Submenu;
  copy.label = "Copy";
  copy.icon = "copy";
  if (d.folder) copy.children.push_back(copy_entry(MenuCommand::CopyPath, "Path", "folder", d.folder));
  if (d.branch) copy.children.push_back(copy_entry(MenuCommand::CopyBranch, "Branch", "git-branch", d.branch));
  copy.enabled = d.folder || d.branch;
  m.entries.push_back(std::move(copy));
  const bool real_project = d.project && !(scratch && same_path(*scratch, d.project->path));
  if (real_project)
    m.entries.push_back(entry("Project settings", "settings", on_one(MenuCommand::ProjectSettings, d.thread)));
  m.entries.push_back(separator());
  m.entries.push_back(danger("Discard draft", "trash", on_one(MenuCommand::DiscardDraft, d.thread)));
  return m;
}

}  // namespace qc
