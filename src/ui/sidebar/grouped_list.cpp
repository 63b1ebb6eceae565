#include "ui/sidebar/grouped_list.h"

#include <algorithm>

#include "actions/actions.h"
#include "toolkit/key_map.h"
#include "toolkit/qstrings.h"
#include "ui/sidebar/legacy_project_menu.h"
#include "ui/sidebar/sidebar_model.h"
#include "ui/sidebar/sidebar_text.h"
#include "workspace/project_labels.h"
#include "workspace/workspace_thread_actions.h"
#include "workspace/workspace_utils.h"
#include "workspace/workspace_environments.h"

namespace qc::sidebar {

using toolkit::qs;

GroupedList::GroupedList(SidebarModel& sidebar) : QObject(&sidebar), sidebar_(sidebar) {}

std::vector<LegacyGroup> GroupedList::legacy_groups() const {
  const SidebarServices& services = sidebar_.services_;
  LegacyInput in;
  in.projects = &sidebar_.workspace_.projects();
  in.project_order = sidebar_.project_display_order();
  in.grouping = services.project_grouping;
  if (services.sidebar_order) {
    const auto order = services.sidebar_order();
    in.thread_order = order.thread_order;
    in.visible_threads = order.visible_threads;
  }
  in.collapsed = &sidebar_.state_.collapsed_projects;
  in.expanded = &expanded_;
  in.active = sidebar_.workspace_.active();
  in.draft = services.draft;
  return sidebar::legacy_groups(in);
}

bool GroupedList::legacy_confirming(const Session& s) const {
  const auto& now = sidebar_.services_.now;
  return archive_ && archive_->first == &s && now &&
         std::chrono::duration_cast<std::chrono::seconds>(now() - archive_->second).count() < 3;
}

QString GroupedList::new_thread_tooltip() const {
  return qs(
      toolkit::with_shortcut("New thread", toolkit::shortcut_label<actions::NewThread>(sidebar_.services_.key_map)));
}

// ---- rows ----

SidebarRow GroupedList::thread_row(const SidebarEntry& e, int place, std::uint64_t now_ms) const {
  const Session& s = *e.thread;
  SidebarRow row;
  row.kind = RowKind::LegacyThread;
  row.key = "legacy-thread:" + qs(s.id);
  row.thread = e.thread;
  row.project = e.project;
  row.place = place;
  LegacyThreadView r;
  r.place = place;
  r.hints = sidebar_.shortcut_hints_;
  r.thread_id = qs(s.id);
  r.title = qs(s.title);
  r.selected = sidebar_.workspace_.active() == e.thread;
  r.multi_selected = sidebar_.is_selected(e.thread);
  const std::size_t terminal_count = sidebar_.terminals(s);
  r.status = sidebar_status_code(s, sidebar_.item_facts_of(s), now_ms, terminal_count);
  if (auto light = legacy_row_light(r.status)) {
    r.led = light->led;
    r.pulse = light->glow;
    r.badge = true;
  }
  r.armed = legacy_confirming(s);
  r.trailing = qs(time_ago(std::max(s.last_message, s.created), now_ms));
  r.worktree_marker = s.worktree.has_value();
  r.terminals = int(terminal_count);
  if (s.pull_request) {
    r.pr_number = s.pull_request->number;
    r.pr_state = qs(s.pull_request->state);
  }
  r.renaming = sidebar_.rename_.renaming() == e.thread;
  r.context_menu = sidebar_.hover_.context_menu() == e.thread;
  r.title_pending = s.regenerating_title;
  dress_legacy_thread(r);
  row.view = std::move(r);
  return row;
}

void GroupedList::append_rows(std::vector<SidebarRow>& out, std::uint64_t now_ms) const {
  const auto groups = legacy_groups();
  if (groups.empty()) {
    SidebarRow r;
    r.kind = RowKind::Empty;
    r.key = "empty";
    r.view = plain_note("No projects yet");
    out.push_back(std::move(r));
    return;
  }
  const auto& projects = sidebar_.workspace_.projects();
  const auto order = legacy_thread_order(groups);
  for (std::size_t g = 0; g < groups.size(); ++g) {
    const LegacyGroup& group = groups[g];
    const Project& head = projects[group.projects.front()];
    SidebarRow h;
    h.kind = RowKind::LegacyGroup;
    // A linked machine's folder may have the same path as one here: its key names the machine.
    h.key = head.environment ? QString("legacy-group:%1:%2").arg(qs(*head.environment), qs(head.path))
                             : QString("legacy-group:%1").arg(qs(head.path));
    h.project = group.projects.front();
    GroupRowView v;
    v.group = int(g);
    v.title = qs(head.name);
    v.monogram = qs(initials(head.name));
    v.color_index = project_color_index(head.name);
    if (group.projects.size() > 1) v.detail = QString("%1 projects").arg(qsizetype(group.projects.size()));
    v.open = !group.collapsed;
    if (group.collapsed) {
      std::vector<int> codes;
      for (const SidebarEntry& e : group.entries)
        codes.push_back(
            sidebar_status_code(*e.thread, sidebar_.item_facts_of(*e.thread), now_ms, sidebar_.terminals(*e.thread)));
      if (auto light = legacy_group_light(codes)) {
        v.badge = true;
        v.led = light->led;
        v.pulse = light->glow;
      }
    }
    v.remote = head.environment.has_value();
    if (head.environment) v.machine = qs(sidebar_.workspace_.environments().environment_label(*head.environment));
    dress_group_row(v);
    h.view = std::move(v);
    out.push_back(std::move(h));
    for (const SidebarEntry& e : group.listed) out.push_back(thread_row(e, sidebar_.place_of(e.thread, order), now_ms));
    if (group.collapsed) continue;
    if (group.entries.empty()) {
      SidebarRow none;
      none.kind = RowKind::LegacyNoThreads;
      none.key = QString("legacy-no-threads:%1").arg(qs(head.path));
      none.view = plain_note("No threads yet");
      out.push_back(std::move(none));
    } else if (group.expanded || group.listed.size() < group.entries.size()) {
      SidebarRow more;
      more.kind = RowKind::LegacyShowMore;
      more.key = QString("legacy-show-more:%1").arg(qs(head.path));
      more.view = group_more_note(int(g), group.expanded ? "Show less" : "Show more");
      out.push_back(std::move(more));
    }
  }
}

// ---- groups ----

void GroupedList::toggleGroup(int group) {
  const auto groups = legacy_groups();
  if (group < 0 || std::size_t(group) >= groups.size()) return;
  const std::string& path = sidebar_.workspace_.projects()[groups[std::size_t(group)].projects.front()].path;
  auto& set = sidebar_.state_.collapsed_projects;
  bool removed = false;
  for (auto it = set.begin(); it != set.end();)
    if (legacy_path_in({*it}, path)) {
      it = set.erase(it);
      removed = true;
    } else {
      ++it;
    }
  if (!removed) set.insert(path);
  sidebar_.rebuild();
}

void GroupedList::toggleGroupMore(int group) {
  const auto groups = legacy_groups();
  if (group < 0 || std::size_t(group) >= groups.size()) return;
  const std::string& path = sidebar_.workspace_.projects()[groups[std::size_t(group)].projects.front()].path;
  if (!expanded_.erase(path)) expanded_.insert(path);
  sidebar_.rebuild();
}

QList<ProjectChoice> GroupedList::groupNewThread(int group) {
  const auto groups = legacy_groups();
  if (group < 0 || std::size_t(group) >= groups.size()) return {};
  const auto& projects = groups[std::size_t(group)].projects;
  if (projects.size() == 1) {
    newThreadInProject(int(projects.front()));
    return {};
  }
  QList<ProjectChoice> out;
  for (std::size_t i : projects) out.push_back({int(i), qs(project_label(sidebar_.workspace_, sidebar_.workspace_.projects()[i]))});
  return out;
}

void GroupedList::newThreadInProject(int project) {
  Workspace& ws = sidebar_.workspace_;
  if (project < 0 || std::size_t(project) >= ws.projects().size()) return;
  if (Session* s = ws.new_thread(std::size_t(project))) emit sidebar_.focusComposer(qs(s->id));
  sidebar_.rebuild();
}

// ---- archive ----

void GroupedList::legacyArchive(const QString& id) {
  Session* s = sidebar_.find(id);
  if (!s || s->status == SessionStatus::Working || s->turn_started) return;
  const SidebarServices& services = sidebar_.services_;
  if (services.confirm_archive && services.confirm_archive() && services.now) {
    archive_ = std::make_pair(s, services.now());
  } else {
    sidebar_.workspace_.thread_actions().settle_threads({s});
  }
  sidebar_.rebuild();
}

void GroupedList::legacyConfirmArchive(const QString& id) {
  Session* s = sidebar_.find(id);
  // A "Confirm" still on screen settles, also once its 3 s lapsed before the row was drawn again.
  if (!s || !archive_ || archive_->first != s) return;
  archive_.reset();
  sidebar_.workspace_.thread_actions().settle_threads({s});
  sidebar_.rebuild();
}

}  // namespace qc::sidebar
