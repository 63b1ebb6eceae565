#include "ui/sidebar/sidebar_model.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHostInfo>
#include <QQmlEngine>

#include <algorithm>

#include "actions/actions.h"
#include "clock/clock.h"
#include "paths/home_paths.h"
#include "process/desktop_opener.h"
#include "session/thread_commands.h"
#include "toolkit/key_map.h"
#include "ui/sidebar/sidebar_text.h"
#include "ui/sidebar/legacy_project_menu.h"
#include "ui/sidebar/subagent_row_view.h"
#include "ui/sidebar/subagent_rows.h"
#include "workspace/confirm_prompts.h"
#include "workspace/project_order.h"
#include "workspace/snooze_presets.h"
#include "workspace/thread_order.h"
#include "workspace/thread_status.h"
#include "workspace/workspace_paths.h"
#include "workspace/workspace_utils.h"
#include "toolkit/qstrings.h"
#include "workspace/workspace_thread_actions.h"

namespace qc::sidebar {

namespace {
using toolkit::qs;


std::string status_label(int code, std::int64_t working_seconds) {
  switch (code) {
    case kApproval: return "Approval";
    case kInput: return "Input";
    case kWorking: return "Working " + working_duration_label(working_seconds);
    case kWaiting: return "Waiting";
    case kLimited: return "Limited";
    case kFailed: return "Failed";
    case kWoke: return "Woke";
    case kDone: return "Done";
    default: return {};
  }
}

std::string_view provider_name(Provider p) {
  switch (p) {
    case Provider::Claude: return "Claude";
    case Provider::Pi: return "Pi";
    case Provider::Jcode: return "jcode";
  }
  return "";
}

int color_index(const std::string& name) { return int(stable_str_hash(name) % 6); }

bool blank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

std::string trim_unicode(const QString& text) { return text.trimmed().toStdString(); }

}  // namespace

SidebarServices SidebarServices::defaults() {
  SidebarServices s;
  s.now = [] { return std::chrono::steady_clock::now(); };
  s.wall_ms = [] {
    return std::uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count());
  };
  s.working_section = [] { return settings_store::working_section(); };
  s.compact_threads = [] { return settings_store::compact_threads(); };
  s.twelve_hour = [] { return clock::twelve_hour(); };
  s.sidebar_order = [] { return settings_store::sidebar_order(); };
  s.open_url = [](const std::string& url) {
    // Only a checked web address gets here, so it can never read as an option.
    process::xdg_open(url);
  };
  s.grouped = [] { return settings_store::grouped_sidebar(); };
  s.project_grouping = [](const std::string& path) { return settings_store::project_grouping_for(path); };
  s.confirm_archive = [] { return settings_store::confirm_archive(); };
  s.global_grouping = [] { return settings_store::project_grouping_override("").project_grouping; };
  s.grouping_override = [](const std::string& path) { return settings_store::project_grouping_override(path).override_for; };
  s.copy_text = [](const std::string& text) {
    if (auto* clipboard = QGuiApplication::clipboard()) clipboard->setText(QString::fromStdString(text));
  };
  s.machine_name = QHostInfo::localHostName().toStdString();
  return s;
}

SidebarModel::SidebarModel(Workspace& workspace, SidebarServices services, QObject* parent)
    : QObject(parent), workspace_(workspace), workspace_alive_(&workspace), services_(std::move(services)), rows_(this) {
  // The workspace hands the focus on (a thread leaving the list) in the order shown here.
  workspace_.set_listed_threads([this] { return navigation_sections(sections()); });
  // The saved view state arrives with the workspace's restore, which may come after the sidebar.
  connect(&workspace_, &Workspace::readyChanged, this, &SidebarModel::restore_state);
  if (workspace_.is_ready()) restore_state();
  connect(&workspace_, &Workspace::changed, this, &SidebarModel::follow_workspace);
  last_active_ = workspace_.active();
  rebuild_timer_.setSingleShot(true);
  rebuild_timer_.setInterval(16);  // at most one rebuild a frame, however many sessions changed
  connect(&rebuild_timer_, &QTimer::timeout, this, &SidebarModel::rebuild);
  connect(&workspace_, &Workspace::changed, this, &SidebarModel::schedule);
  connect(&workspace_, &Workspace::redraw, this, &SidebarModel::schedule);
  // The settings the rows are made from; any other change leaves the list alone.
  workspace_.follow_settings(
      this,
      {"project_order", "thread_order", "visible_threads", "working_section", "compact_threads", "legacy_sidebar",
       "group_by_project", "project_grouping", "project_grouping_overrides"},
      [this](const QStringList& keys) {
        if (keys.contains(QLatin1String("legacy_sidebar")) || keys.contains(QLatin1String("group_by_project")))
          emit stateChanged();  // `grouped`
        schedule();
      });
  if (services_.tick_interval_ms > 0) {
    connect(&tick_timer_, &QTimer::timeout, this, &SidebarModel::tick);
    tick_timer_.start(services_.tick_interval_ms);
  }
  for (auto* table : {&search_actions_, &scope_actions_, &rename_actions_})
    QQmlEngine::setObjectOwnership(table, QQmlEngine::CppOwnership);
  search_actions_.on<actions::SelectPrevious>([this] { stepSearchSelection(-1); });
  search_actions_.on<actions::SelectNext>([this] { stepSearchSelection(1); });
  search_actions_.on<actions::Dismiss>([this] { dismissSearch(); });
  scope_actions_.on<actions::SelectPrevious>([this] { stepScopeSelection(-1); });
  scope_actions_.on<actions::SelectNext>([this] { stepScopeSelection(1); });
  scope_actions_.on<actions::Dismiss>([this] { dismissScopePicker(); });
  rename_actions_.on<actions::Dismiss>([this] { cancelRename(); });
  rebuild();
}

SidebarModel::~SidebarModel() {
  // A workspace going first takes its hook with it.
  if (workspace_alive_) workspace_.set_listed_threads(nullptr);
}

void SidebarModel::restore_state() {
  if (!workspace_.is_ready()) return;
  // As the workspace once did: the shelves as saved, the folded projects added, a scope only when
  // it names a project.
  const AppState& saved = workspace_.restored_state();
  SidebarState read;
  read.restore(saved, workspace_);
  state_.working_expanded = read.working_expanded;
  state_.snoozed_expanded = read.snoozed_expanded;
  state_.settled_expanded = read.settled_expanded;
  state_.collapsed_projects.insert(read.collapsed_projects.begin(), read.collapsed_projects.end());
  if (read.project_scope) state_.project_scope = read.project_scope;
  changed_state();
}

// Focusing another thread ends the multi-selection; a removed project takes its scope with it.
void SidebarModel::follow_workspace() {
  bool changed = false;
  if (workspace_.active() != last_active_) {
    last_active_ = workspace_.active();
    if (!state_.selection.empty()) {
      state_.selection.clear();
      changed = true;
    }
  }
  if (state_.drop_gone_scope(workspace_)) changed = true;
  if (changed) emit stateChanged();
}

void SidebarModel::clear_selection() {
  if (state_.selection.empty()) return;
  set_selection({});
  rebuild();
}

void SidebarModel::toggle_project_filter(std::size_t project) {
  if (project >= workspace_.projects().size()) return;  // the list shrank since the menu was built
  const Project& p = workspace_.projects()[project];
  const auto& scope = state_.project_scope;
  const bool same = scope && same_path(scope->first, p.path) && scope->second == p.environment;
  if (same)
    state_.project_scope.reset();
  else
    state_.project_scope = std::make_pair(p.path, p.environment);
  state_.selection.clear();
  changed_state();
}

void SidebarModel::schedule() {
  if (!rebuild_timer_.isActive()) rebuild_timer_.start();
}

void SidebarModel::changed_state() {
  emit stateChanged();
  rebuild();
}

void SidebarModel::watch_sessions() {
  const auto all = workspace_.threads();
  for (Session* s : all) {
    if (!watched_.insert(s).second) continue;
    connect(s, &Session::changed, this, &SidebarModel::schedule);
    connect(s, &QObject::destroyed, this, [this](QObject* gone) {
      watched_.erase(static_cast<const Session*>(gone));
      schedule();
    });
  }
  // Marks on threads that left the workspace go with them.
  const std::set<Session*> live(all.begin(), all.end());
  std::erase_if(state_.selection, [this](std::uint64_t key) { return !workspace_.thread_by_key(key); });
  if (anchor_ && !workspace_.thread_by_key(anchor_)) anchor_ = 0;
  if (renaming_ && !live.count(renaming_)) renaming_ = nullptr;
  if (context_menu_ && !live.count(context_menu_)) context_menu_ = nullptr;
}

Session* SidebarModel::find(const QString& id) const { return workspace_.find_thread(id.toStdString()); }

std::vector<Session*> SidebarModel::selected_threads() const { return workspace_.threads_by_keys(state_.selection); }

Session* SidebarModel::selection_anchor() const { return anchor_ ? workspace_.thread_by_key(anchor_) : nullptr; }

bool SidebarModel::is_selected(const Session* s) const {
  const std::uint64_t key = workspace_.thread_key(s);
  return key && std::find(state_.selection.begin(), state_.selection.end(), key) != state_.selection.end();
}

void SidebarModel::set_selection(std::vector<std::uint64_t> keys) { state_.selection = std::move(keys); }

SidebarSections SidebarModel::navigation_sections(const Sections& s) const {
  auto nav = [this](const std::vector<SidebarEntry>& list) {
    std::vector<NavEntry> out;
    for (const auto& e : list) out.push_back({e.project, workspace_.thread_key(e.thread)});
    return out;
  };
  return {nav(s.pinned), nav(s.inbox), nav(s.working), nav(s.snoozed), nav(s.settled)};
}

std::size_t SidebarModel::terminals(const Session& s) const {
  return services_.terminal_processes ? services_.terminal_processes(s) : 0;
}

bool SidebarModel::armed(const Session& s) const {
  const auto& c = workspace_.thread_actions().settle_confirm();
  return c && c->first == &s && services_.now &&
         std::chrono::duration_cast<std::chrono::seconds>(services_.now() - c->second).count() < 3;
}

Sections SidebarModel::sections() const {
  SectionInput in;
  in.projects = &workspace_.projects();
  in.scope = state_.project_scope;
  in.working_section = services_.working_section && services_.working_section();
  in.now_ms = services_.wall_ms ? services_.wall_ms() : 0;
  in.draft = services_.draft;
  return build_sections(in);
}

bool SidebarModel::searching() const { return !search_query(search_text_.toStdString()).empty(); }

std::vector<SearchHit> SidebarModel::hits() const {
  const auto query = search_query(search_text_.toStdString());
  if (query.empty()) return {};
  return search_hits(sections(), query);
}

std::vector<Session*> SidebarModel::thread_order() const { return thread_order(sections()); }

std::vector<Session*> SidebarModel::thread_order(const Sections& s) const {
  if (grouped() && !searching()) return legacy_thread_order(legacy_groups());
  NavigationInput in;
  in.sections = navigation_sections(s);
  in.search_text = searching() ? "query" : "";
  if (searching())
    for (const auto& h : search_hits(s, search_query(search_text_.toStdString())))
      in.search_results.push_back({h.entry.project, workspace_.thread_key(h.entry.thread)});
  in.working_expanded = state_.working_expanded;
  in.snoozed_expanded = state_.snoozed_expanded;
  in.settled_expanded = state_.settled_expanded;
  in.settled_limit = settled_limit_;
  if (workspace_.active()) in.active = workspace_.thread_key(workspace_.active());
  std::vector<Session*> out;
  for (const NavEntry& e : sidebar_thread_order(in))
    if (Session* t = workspace_.thread_by_key(e.thread)) out.push_back(t);
  return out;
}

int SidebarModel::place_of(const Session* s, const std::vector<Session*>& order) const {
  for (std::size_t i = 0; i < std::min<std::size_t>(9, order.size()); ++i)
    if (order[i] == s) return int(i);
  return -1;
}

SidebarRow SidebarModel::thread_row(const SidebarEntry& e, RowForm form, int place, std::uint64_t now_ms) const {
  const Session& s = *e.thread;
  const Project& p = workspace_.projects()[e.project];
  SidebarRow row;
  row.kind = RowKind::Thread;
  row.key = "thread:" + qs(s.id);
  row.thread = e.thread;
  row.project = e.project;
  row.form = form;
  row.place = place;
  ThreadRowView r;
  r.form = form;
  r.place = place;
  r.hints = shortcut_hints_;
  r.thread_id = qs(s.id);
  r.title = qs(s.title);
  r.project_name = qs(p.name);
  // The badge of a project is the same for all its rows: made once per name.
  auto badge = badges_.find(p.name);
  if (badge == badges_.end()) badge = badges_.emplace(p.name, std::make_pair(qs(initials(p.name)), color_index(p.name))).first;
  r.monogram = badge->second.first;
  r.color_index = badge->second.second;
  const bool active = workspace_.active() == e.thread;
  r.selected = active;
  r.multi_selected = is_selected(e.thread);
  const std::size_t terminal_count = terminals(s);
  r.status = sidebar_status_code(s, now_ms, terminal_count);
  std::int64_t working = 0;
  if (s.turn_started && services_.now)
    working = std::chrono::duration_cast<std::chrono::seconds>(services_.now() - *s.turn_started).count();
  r.status_label = qs(status_label(r.status, working));
  r.quiet = is_thread_quiet(s, r.status, active || r.multi_selected);
  r.armed = form == RowForm::Full && armed(s);
  if (!active && services_.draft)
    if (auto d = services_.draft(s)) r.unsent_draft = !blank(d->text) || d->attachments > 0;
  r.pinned = s.pinned;
  r.title_pending = s.regenerating_title;
  // The status already says whether a request is open; a long thread is not walked again for it.
  r.snooze_offered = r.status != kApproval && r.status != kInput && !s.turn_started;
  r.renaming = renaming_ == e.thread;
  r.context_menu = context_menu_ == e.thread;
  if (s.worktree) {
    r.branch = qs(s.worktree->branch);
  } else if (p.git && p.git->branch) {
    r.branch = qs(*p.git->branch);
  }
  r.branch = qs(truncate_middle(r.branch.toStdString(), 32));
  r.remote = p.environment.has_value();
  r.machine = qs(p.environment ? *p.environment : services_.machine_name);
  r.worktree_marker = s.worktree || s.worktree_plan;
  if (s.worktree)
    r.worktree_tooltip = qs("Worktree: " + tilde_path(s.worktree->root.string()) + " (" + s.worktree->branch + ")");
  if (s.pull_request) {
    r.pr_number = s.pull_request->number;
    r.pr_state = qs(s.pull_request->state);
  }
  r.terminals = int(terminal_count);
  r.provider = qs(std::string(provider_name(s.provider)));
  switch (form) {
    case RowForm::CompactSnoozed:
      r.drop_mode = 3;
      r.trailing = qs(s.snoozed_until ? time_until(*s.snoozed_until, now_ms) : "now");
      break;
    case RowForm::CompactSettled:
      r.drop_mode = 2;
      r.badge = s.woke;
      if (!r.badge) r.trailing = qs(compact_age(s.settled_at.value_or(s.updated), now_ms));
      break;
    default:
      r.drop_mode = s.pinned ? 0 : 1;
      r.badge = r.status != kNoStatus;
      if (!r.badge) r.trailing = qs(compact_age(std::max(s.last_message, s.created), now_ms));
  }
  // A compact row outside the Snoozed shelf shows a woke thread's Woke mark before any other status.
  if ((form == RowForm::Compact || form == RowForm::CompactSettled) && s.woke) {
    r.badge = true;
    r.status = kWoke;
    r.status_label = "Woke";
  }
  dress_thread_row(r);
  row.view = std::move(r);
  return row;
}

SidebarRow SidebarModel::subagent_row(const Session& parent, const SubagentRow& a, std::size_t project) const {
  SidebarRow row;
  row.kind = RowKind::Subagent;
  row.key = QString("subagent:%1:%2").arg(qs(parent.id)).arg(a.key & 0xffffffffu);
  row.thread = const_cast<Session*>(&parent);
  row.project = project;
  SubagentRowView v = subagent_row_view(workspace_, a);
  v.row_key = row.key;
  row.view = std::move(v);
  return row;
}

void SidebarModel::append_thread(std::vector<SidebarRow>& out, const SidebarEntry& e, RowForm form, int place,
                                 std::uint64_t now_ms) const {
  out.push_back(thread_row(e, form, place, now_ms));
  if (form != RowForm::Full && form != RowForm::Compact) return;
  // The running subagents sit under their thread; finished ones are the subagents panel's.
  for (const SubagentRow& a : subagent_rows(*e.thread, subagent_session_key(e.thread->id), now_ms))
    if (a.state == SubagentState::Running) out.push_back(subagent_row(*e.thread, a, e.project));
}

std::optional<SubagentRow> SidebarModel::find_subagent(const SidebarRow& row, std::uint64_t now_ms) const {
  if (!row.thread || !watched_.count(row.thread)) return std::nullopt;
  const QString& key = row.as<SubagentRowView>().subagent_key;
  for (SubagentRow& a : subagent_rows(*row.thread, subagent_session_key(row.thread->id), now_ms))
    if (QString::number(a.key) == key) return std::move(a);
  return std::nullopt;
}

void SidebarModel::openSubagent(const QString& rowKey) {
  const SidebarRow* row = row_by_key(rowKey);
  if (!row || row->kind != RowKind::Subagent) return;
  const SubagentRowView& v = row->as<SubagentRowView>();
  if (!v.child_thread.isEmpty()) {
    Session* child = workspace_.find_thread(v.child_thread.toStdString());
    if (!child) return;
    if (auto p = workspace_.project_of(child)) workspace_.focus_thread(*p, child);
    return;
  }
  Session* thread = row->thread;
  const int item = v.item;
  focus(thread);
  emit revealItem(qs(thread->id), item);
}

void SidebarModel::stopSubagent(const QString& rowKey) {
  const SidebarRow* row = row_by_key(rowKey);
  if (!row || row->kind != RowKind::Subagent) return;
  const auto found = find_subagent(*row, services_.wall_ms ? services_.wall_ms() : 0);
  if (!found || !found->stop) return;
  if (found->stop->kind == StopTarget::Kind::Thread) workspace_.thread_actions().stop_subagent(found->stop->id);
  else row->thread->commands().stop_target(*found->stop);
  schedule();
}

const SidebarRow* SidebarModel::row_by_key(const QString& key) const {
  for (const SidebarRow& r : rows_.rows())
    if (r.key == key) return &r;
  return nullptr;
}

bool SidebarModel::grouped() const { return services_.grouped && services_.grouped(); }

std::vector<std::size_t> SidebarModel::project_display_order() const {
  std::vector<ProjectSortKey> keys;
  for (const Project& p : workspace_.projects()) {
    ProjectSortKey k{p.name, p.added, {}};
    for (const Session* s : p.threads) k.threads.push_back({s->items.size(), s->last_message});
    keys.push_back(std::move(k));
  }
  const ProjectOrder order = services_.sidebar_order ? services_.sidebar_order().project_order : ProjectOrder::LastMessage;
  return sorted_project_indices(keys, order);
}

std::vector<LegacyGroup> SidebarModel::legacy_groups() const {
  LegacyInput in;
  in.projects = &workspace_.projects();
  in.project_order = project_display_order();
  in.grouping = services_.project_grouping;
  if (services_.sidebar_order) {
    const auto order = services_.sidebar_order();
    in.thread_order = order.thread_order;
    in.visible_threads = order.visible_threads;
  }
  in.collapsed = &state_.collapsed_projects;
  in.expanded = &legacy_expanded_;
  in.active = workspace_.active();
  in.draft = services_.draft;
  return sidebar::legacy_groups(in);
}

bool SidebarModel::legacy_confirming(const Session& s) const {
  return legacy_archive_ && legacy_archive_->first == &s && services_.now &&
         std::chrono::duration_cast<std::chrono::seconds>(services_.now() - legacy_archive_->second).count() < 3;
}

SidebarRow SidebarModel::legacy_row(const SidebarEntry& e, int place, std::uint64_t now_ms) const {
  const Session& s = *e.thread;
  SidebarRow row;
  row.kind = RowKind::LegacyThread;
  row.key = "legacy-thread:" + qs(s.id);
  row.thread = e.thread;
  row.project = e.project;
  row.place = place;
  LegacyThreadView r;
  r.place = place;
  r.hints = shortcut_hints_;
  r.thread_id = qs(s.id);
  r.title = qs(s.title);
  r.selected = workspace_.active() == e.thread;
  r.multi_selected = is_selected(e.thread);
  const std::size_t terminal_count = terminals(s);
  r.status = sidebar_status_code(s, now_ms, terminal_count);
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
  r.renaming = renaming_ == e.thread;
  r.context_menu = context_menu_ == e.thread;
  r.title_pending = s.regenerating_title;
  dress_legacy_thread(r);
  row.view = std::move(r);
  return row;
}

void SidebarModel::append_legacy_rows(std::vector<SidebarRow>& out, std::uint64_t now_ms) const {
  const auto groups = legacy_groups();
  if (groups.empty()) {
    SidebarRow r;
    r.kind = RowKind::Empty;
    r.key = "empty";
    r.view = plain_note("No projects yet");
    out.push_back(std::move(r));
    return;
  }
  const auto order = legacy_thread_order(groups);
  for (std::size_t g = 0; g < groups.size(); ++g) {
    const LegacyGroup& group = groups[g];
    const Project& head = workspace_.projects()[group.projects.front()];
    SidebarRow h;
    h.kind = RowKind::LegacyGroup;
    h.key = QString("legacy-group:%1").arg(qs(head.path));
    h.project = group.projects.front();
    GroupRowView v;
    v.group = int(g);
    v.title = qs(head.name);
    v.monogram = qs(initials(head.name));
    v.color_index = color_index(head.name);
    if (group.projects.size() > 1) v.detail = QString("%1 projects").arg(qsizetype(group.projects.size()));
    v.open = !group.collapsed;
    if (group.collapsed) {
      std::vector<int> codes;
      for (const SidebarEntry& e : group.entries) codes.push_back(sidebar_status_code(*e.thread, now_ms, terminals(*e.thread)));
      if (auto light = legacy_group_light(codes)) {
        v.badge = true;
        v.led = light->led;
        v.pulse = light->glow;
      }
    }
    v.remote = head.environment.has_value();
    if (head.environment) v.machine = qs(*head.environment);
    dress_group_row(v);
    h.view = std::move(v);
    out.push_back(std::move(h));
    for (const SidebarEntry& e : group.listed) out.push_back(legacy_row(e, place_of(e.thread, order), now_ms));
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

void SidebarModel::toggleGroup(int group) {
  const auto groups = legacy_groups();
  if (group < 0 || std::size_t(group) >= groups.size()) return;
  const std::string& path = workspace_.projects()[groups[std::size_t(group)].projects.front()].path;
  auto& set = state_.collapsed_projects;
  bool removed = false;
  for (auto it = set.begin(); it != set.end();)
    if (legacy_path_in({*it}, path)) {
      it = set.erase(it);
      removed = true;
    } else {
      ++it;
    }
  if (!removed) set.insert(path);
  rebuild();
}

void SidebarModel::toggleGroupMore(int group) {
  const auto groups = legacy_groups();
  if (group < 0 || std::size_t(group) >= groups.size()) return;
  const std::string& path = workspace_.projects()[groups[std::size_t(group)].projects.front()].path;
  if (!legacy_expanded_.erase(path)) legacy_expanded_.insert(path);
  rebuild();
}

QList<ProjectChoice> SidebarModel::groupNewThread(int group) {
  const auto groups = legacy_groups();
  if (group < 0 || std::size_t(group) >= groups.size()) return {};
  const auto& projects = groups[std::size_t(group)].projects;
  if (projects.size() == 1) {
    newThreadInProject(int(projects.front()));
    return {};
  }
  QList<ProjectChoice> out;
  for (std::size_t i : projects) out.push_back({int(i), qs(project_label(workspace_.projects()[i]))});
  return out;
}

void SidebarModel::newThreadInProject(int project) {
  if (project < 0 || std::size_t(project) >= workspace_.projects().size()) return;
  if (Session* s = workspace_.new_thread(std::size_t(project))) emit focusComposer(qs(s->id));
  rebuild();
}

QList<ProjectMenuEntryView> SidebarModel::projectMenu(int group) const {
  const auto groups = legacy_groups();
  if (group < 0 || std::size_t(group) >= groups.size()) return {};
  QList<ProjectMenuEntryView> out;
  for (const ProjectMenuEntry& e : legacy_project_menu(workspace_.projects(), groups[std::size_t(group)].projects))
    out.push_back(project_menu_entry_view(e));
  return out;
}

void SidebarModel::runProjectCommand(int command, int project) {
  if (project < 0 || std::size_t(project) >= workspace_.projects().size()) return;
  const Project& p = workspace_.projects()[std::size_t(project)];
  const bool remote = p.environment.has_value();
  switch (ProjectCommand(command)) {
    case ProjectCommand::Rename:
      if (!remote) emit renameProjectRequested(project);
      break;
    case ProjectCommand::Grouping:
      if (!remote) emit projectGroupingRequested(project);
      break;
    case ProjectCommand::CopyPath:
      if (services_.copy_text) services_.copy_text(p.path);
      if (services_.toast) services_.toast({"success", "Path copied", p.path});
      break;
    case ProjectCommand::Settings: emit projectSettingsRequested(project); break;
    case ProjectCommand::Remove:
      if (!remote) emit removeProjectRequested(project);
      break;
  }
}

GroupingDialog SidebarModel::groupingDialog(int project) const {
  const auto global = services_.global_grouping ? services_.global_grouping() : ProjectGrouping::Repository;
  if (project < 0 || std::size_t(project) >= workspace_.projects().size()) return grouping_dialog(nullptr, {}, global);
  const Project& p = workspace_.projects()[std::size_t(project)];
  return grouping_dialog(&p, services_.grouping_override ? services_.grouping_override(p.path) : std::nullopt, global);
}

void SidebarModel::saveProjectGrouping(int project, int choice) {
  if (project < 0 || std::size_t(project) >= workspace_.projects().size()) return;
  saveProjectGroupingFor(qs(workspace_.projects()[std::size_t(project)].path), choice);
}

void SidebarModel::saveProjectGroupingFor(const QString& path, int choice) {
  if (choice > 2 || path.isEmpty()) return;
  if (services_.set_grouping_override)
    services_.set_grouping_override(path.toStdString(), choice < 0 ? std::nullopt : std::optional(ProjectGrouping(choice)));
  rebuild();
}

RenameDialog SidebarModel::renameDialog(int project) const {
  if (project < 0 || std::size_t(project) >= workspace_.projects().size()) return {};
  return rename_dialog(workspace_.projects()[std::size_t(project)]);
}

void SidebarModel::saveProjectName(int project, const QString& text) {
  if (project < 0 || std::size_t(project) >= workspace_.projects().size()) return;
  const Project& p = workspace_.projects()[std::size_t(project)];
  saveProjectNameFor(qs(p.path), qs(p.environment.value_or("")), p.environment.has_value(), text);
}

void SidebarModel::saveProjectNameFor(const QString& path, const QString& host, bool remote, const QString& text) {
  const std::string title = text.trimmed().toStdString();
  if (title.empty()) return;
  const std::optional<std::string> environment = remote ? std::optional(host.toStdString()) : std::nullopt;
  const auto& projects = workspace_.projects();
  for (std::size_t i = 0; i < projects.size(); ++i)
    if (same_path(projects[i].path, path.toStdString()) && projects[i].environment == environment) {
      workspace_.rename_project(i, title);
      break;
    }
  rebuild();  // a project gone meanwhile keeps nothing of the rename
}

void SidebarModel::legacyArchive(const QString& id) {
  Session* s = find(id);
  if (!s || s->status == SessionStatus::Working || s->turn_started) return;
  if (services_.confirm_archive && services_.confirm_archive() && services_.now) {
    legacy_archive_ = std::make_pair(s, services_.now());
  } else {
    workspace_.thread_actions().settle_threads({s});
  }
  rebuild();
}

void SidebarModel::legacyConfirmArchive(const QString& id) {
  Session* s = find(id);
  // A "Confirm" still on screen settles, also once its 3 s lapsed before the row was drawn again.
  if (!s || !legacy_archive_ || legacy_archive_->first != s) return;
  legacy_archive_.reset();
  workspace_.thread_actions().settle_threads({s});
  rebuild();
}

std::vector<SidebarRow> SidebarModel::build_rows() const {
  std::vector<SidebarRow> out;
  out.reserve(rows_.rows().size() + 16);  // rows are large; most rebuilds keep their number
  const std::uint64_t now_ms = services_.wall_ms ? services_.wall_ms() : 0;
  const Sections sec = sections();
  const auto query = search_query(search_text_.toStdString());
  if (!query.empty()) {
    const auto found = search_hits(sec, query);
    const std::size_t highlighted = found.empty() ? 0 : std::min(search_selection_, found.size() - 1);
    for (std::size_t i = 0; i < found.size(); ++i) {
      const Session& s = *found[i].entry.thread;
      const Project& p = workspace_.projects()[found[i].entry.project];
      SidebarRow r;
      r.kind = RowKind::SearchHit;
      r.key = "hit:" + qs(s.id);
      r.thread = found[i].entry.thread;
      r.project = found[i].entry.project;
      HitRowView v;
      v.thread_id = qs(s.id);
      v.title = qs(s.title);
      v.monogram = qs(initials(p.name));
      v.color_index = color_index(p.name);
      v.trailing = qs(compact_age(s.updated, now_ms));
      v.detail = qs(found[i].snippet.value_or(""));
      v.index = int(i);
      v.highlighted = i == highlighted;
      dress_hit_row(v);
      r.view = std::move(v);
      out.push_back(std::move(r));
    }
    if (found.empty()) {
      SidebarRow r;
      r.kind = RowKind::NoHits;
      r.key = "no-hits";
      r.view = plain_note("No threads found");
      out.push_back(std::move(r));
    }
    return out;
  }
  if (grouped()) {
    append_legacy_rows(out, now_ms);
    return out;
  }

  const auto order = thread_order(sec);
  const bool compact = services_.compact_threads && services_.compact_threads();
  for (const SidebarEntry& e : sec.drafts) {
    const Session& s = *e.thread;
    const Project& p = workspace_.projects()[e.project];
    const auto d = thread_draft(s, services_.draft).value_or(DraftContents{});
    SidebarRow r;
    r.kind = RowKind::Draft;
    r.key = "draft:" + qs(s.id);
    r.thread = e.thread;
    r.project = e.project;
    DraftRowView v;
    v.thread_id = qs(s.id);
    v.project_name = qs(p.name);
    v.monogram = qs(initials(p.name));
    v.color_index = color_index(p.name);
    v.text = qs(draft_preview(d.text, d.attachments));
    v.selected = workspace_.active() == e.thread;
    dress_draft_row(v);
    r.view = std::move(v);
    out.push_back(std::move(r));
  }
  if (!sec.drafts.empty()) {
    SidebarRow r;
    r.kind = RowKind::Divider;
    r.key = "divider";
    out.push_back(std::move(r));
  }
  const RowForm plain = compact ? RowForm::Compact : RowForm::Full;
  for (const auto* list : {&sec.pinned, &sec.inbox})
    for (const SidebarEntry& e : *list) append_thread(out, e, plain, place_of(e.thread, order), now_ms);

  struct Shelf {
    const char* id;
    const char* label;
    const std::vector<SidebarEntry>* entries;
    bool open;
    bool accent;
    RowForm form;
  };
  const Shelf shelves[] = {
      {"working-shelf", "Working", &sec.working, state_.working_expanded, false, plain},
      {"snoozed-shelf", "Snoozed", &sec.snoozed, state_.snoozed_expanded, true, RowForm::CompactSnoozed},
      {"settled-shelf", "Settled", &sec.settled, state_.settled_expanded, false, RowForm::CompactSettled},
  };
  const bool all_empty = sec.empty();
  bool first_shelf = true;
  for (const Shelf& shelf : shelves) {
    const bool settled = shelf.entries == &sec.settled;
    if (settled ? all_empty : shelf.entries->empty()) continue;
    SidebarRow h;
    h.kind = RowKind::Shelf;
    h.key = shelf.id;
    ShelfRowView v;
    v.key = h.key;
    v.text = shelf.open ? shelf.label : QString("%1 (%2)").arg(shelf.label).arg(qsizetype(shelf.entries->size()));
    v.open = shelf.open;
    v.accent = shelf.accent;
    v.drop_mode = settled ? 2 : 3;
    v.first = first_shelf;
    first_shelf = false;
    dress_shelf_row(v);
    h.view = std::move(v);
    out.push_back(std::move(h));
    std::size_t shown = 0, hidden = 0;
    for (const SidebarEntry& e : *shelf.entries) {
      const bool active = workspace_.active() == e.thread;
      if (!shelf.open && !active) continue;
      if (shelf.open && settled && !active) {
        if (shown >= settled_limit_) {
          ++hidden;
          continue;
        }
        ++shown;
      }
      append_thread(out, e, shelf.form, place_of(e.thread, order), now_ms);
    }
    if (hidden > 0) {
      SidebarRow more;
      more.kind = RowKind::ShowMore;
      more.key = "settled-more";
      more.view = settled_more_note(QString("Show %1 more").arg(qsizetype(std::min<std::size_t>(hidden, 25))));
      out.push_back(std::move(more));
    }
  }
  if (all_empty) {
    SidebarRow r;
    r.kind = RowKind::Empty;
    r.key = "empty";
    if (workspace_.projects().empty()) {
      r.view = plain_note("No projects yet", true);
    } else if (state_.project_scope) {
      const auto found = workspace_.find_project(state_.project_scope->first);
      r.view = plain_note(found ? qs("No threads in " + workspace_.projects()[*found].name + " yet") : "No threads yet");
    } else {
      r.view = plain_note("No threads yet");
    }
    out.push_back(std::move(r));
  }
  return out;
}

void SidebarModel::rebuild() {
  rebuild_timer_.stop();
  watch_sessions();
  rows_.apply(build_rows());
}

SidebarRow SidebarModel::remake(const SidebarRow& row, std::uint64_t now_ms) const {
  SidebarRow r = row;
  if (!row.thread || !watched_.count(row.thread)) return r;
  if (row.kind == RowKind::Thread) {
    r = thread_row({row.project, row.thread}, row.form, row.place, now_ms);
  } else if (row.kind == RowKind::SearchHit) {
    HitRowView v = row.as<HitRowView>();
    v.trailing = qs(compact_age(row.thread->updated, now_ms));
    r.view = std::move(v);
  } else if (row.kind == RowKind::Subagent) {
    if (auto a = find_subagent(row, now_ms)) r = subagent_row(*row.thread, *a, row.project);
  } else if (row.kind == RowKind::LegacyThread) {
    r = legacy_row({row.project, row.thread}, row.place, now_ms);
  }
  return r;
}

void SidebarModel::tick() {
  if (rebuild_timer_.isActive()) rebuild();
  const std::uint64_t now_ms = services_.wall_ms ? services_.wall_ms() : 0;
  const int last = std::min<int>(visible_last_, int(rows_.rows().size()) - 1);
  for (int i = std::max(0, visible_first_); i <= last; ++i)
    rows_.replace(std::size_t(i), remake(rows_.rows()[std::size_t(i)], now_ms));
}

void SidebarModel::setVisibleRange(int first, int last) {
  visible_first_ = first;
  visible_last_ = last;
}

// ---- the list body ----

void SidebarModel::focus(Session* s) {
  auto project = workspace_.project_of(s);
  if (!project) return;
  if (!state_.selection.empty()) state_.selection.clear();
  workspace_.focus_thread(*project, s);
  last_active_ = workspace_.active();
  emit focusComposer(qs(s->id));
  rebuild();
}

void SidebarModel::clickRow(const QString& id, int modifiers, int clicks) {
  Session* k = find(id);
  if (!k) return;
  const std::uint64_t key = workspace_.thread_key(k);
  const auto mods = Qt::KeyboardModifiers(modifiers);
  if (mods & (Qt::ControlModifier | Qt::MetaModifier)) {
    std::vector<std::uint64_t> keys = state_.selection;
    if (auto it = std::find(keys.begin(), keys.end(), key); it != keys.end())
      keys.erase(it);
    else
      keys.push_back(key);
    anchor_ = key;
    set_selection(std::move(keys));
    rebuild();
    return;
  }
  if (mods & Qt::ShiftModifier) {
    Session* from = selection_anchor();
    if (!from) from = workspace_.active();
    const auto order = thread_order();
    const auto a = std::find(order.begin(), order.end(), from);
    const auto c = std::find(order.begin(), order.end(), k);
    if (from && a != order.end() && c != order.end()) {
      std::vector<std::uint64_t> keys;
      for (auto it = std::min(a, c); it != std::max(a, c) + 1; ++it) keys.push_back(workspace_.thread_key(*it));
      set_selection(std::move(keys));
      rebuild();
      return;
    }
  }
  if (!state_.selection.empty()) set_selection({});
  anchor_ = key;
  if (clicks > 1 && rename_router_)
    rename_router_(*k);
  else if (clicks > 1)
    startRename(id);
  else
    focus(k);
}

void SidebarModel::activateRow(const QString& id) {
  Session* k = find(id);
  if (!k) return;
  anchor_ = workspace_.thread_key(k);
  focus(k);
}

void SidebarModel::toggleShelf(const QString& shelf) {
  if (shelf == "working-shelf") state_.working_expanded = !state_.working_expanded;
  if (shelf == "snoozed-shelf") state_.snoozed_expanded = !state_.snoozed_expanded;
  if (shelf == "settled-shelf") state_.settled_expanded = !state_.settled_expanded;
  if (!state_.settled_expanded) settled_limit_ = 10;
  rebuild();
}

void SidebarModel::showMoreSettled() {
  settled_limit_ += 25;
  rebuild();
}

void SidebarModel::clickHit(int index) {
  const auto found = hits();
  if (index < 0 || std::size_t(index) >= found.size()) return;
  search_selection_ = std::size_t(index);
  emit stateChanged();
  focus(found[std::size_t(index)].entry.thread);
}

void SidebarModel::discardDraft(const QString& id) {
  Session* s = find(id);
  if (!s) return;
  workspace_.thread_actions().discard_draft(s);  // undoable; an active draft makes way for a new thread
  rebuild();
}

void SidebarModel::discardUnsent(const QString& id) {
  Session* s = find(id);
  if (s && services_.clear_draft) services_.clear_draft(*s);
  rebuild();
}

// ---- row actions ----

void SidebarModel::settle(const QString& id) {
  if (Session* s = find(id)) workspace_.thread_actions().settle_thread(s);
  rebuild();
}

// The rows act through the workspace's own thread actions, so what they do can be undone.
void SidebarModel::wake(const QString& id) {
  if (Session* s = find(id)) workspace_.thread_actions().wake_thread(s);
  rebuild();
}

void SidebarModel::unsettle(const QString& id) {
  if (Session* s = find(id)) workspace_.thread_actions().unsettle_thread(s);
  rebuild();
}

void SidebarModel::unpin(const QString& id) {
  Session* s = find(id);
  if (!s || !s->pinned) return;
  workspace_.thread_actions().unpin_thread(s);  // asks first when confirm_unpin is on
  rebuild();
}

void SidebarModel::dismissWoke(const QString& id) {
  Session* s = find(id);
  if (!s || !s->woke) return;
  s->commands().dismiss_woke();
  rebuild();
}

SnoozeMenu SidebarModel::snoozeMenu(const QString& id) const {
  SnoozeMenu menu;
  menu.custom = qs(std::string(kCustomSnoozeLabel));
  if (!find(id)) return menu;
  const auto now = std::chrono::system_clock::time_point(std::chrono::milliseconds(services_.wall_ms()));
  for (const SnoozePreset& p : snooze_presets(now, services_.twelve_hour && services_.twelve_hour()))
    menu.presets.push_back({qs(std::string(p.label)), qs(p.hint)});
  return menu;
}

void SidebarModel::snooze(const QString& id, int preset) {
  Session* s = find(id);
  if (!s) return;
  const std::uint64_t now_ms = services_.wall_ms();
  const auto now = std::chrono::system_clock::time_point(std::chrono::milliseconds(now_ms));
  const auto presets = snooze_presets(now, services_.twelve_hour && services_.twelve_hour());
  if (preset < 0 || std::size_t(preset) >= presets.size()) return;
  const auto target = std::chrono::duration_cast<std::chrono::milliseconds>(
                          presets[std::size_t(preset)].target.time_since_epoch())
                          .count();
  // The row's thread alone, whatever is selected.
  workspace_.thread_actions().snooze_thread({s}, std::uint64_t(target));
  rebuild();
}

void SidebarModel::customSnooze(const QString& id) {
  if (find(id)) emit customSnoozeRequested({id});
}

HoverFacts SidebarModel::hoverFacts(const QString& id) const {
  Session* s = find(id);
  if (!s) return {};
  const auto index = workspace_.project_of(s);
  if (!index) return {};
  const Project& p = workspace_.projects()[*index];
  HoverFacts f;
  f.title = qs(s->title);
  f.project_name = qs(p.name);
  f.monogram = qs(initials(p.name));
  f.color_index = color_index(p.name);
  f.remote = p.environment.has_value();
  f.environment = qs(p.environment ? *p.environment : services_.machine_name);
  if (s->worktree)
    f.branch = qs(s->worktree->branch);
  else if (p.git && p.git->branch)
    f.branch = qs(*p.git->branch);
  const auto& model = s->active_model ? s->active_model : s->model;
  if (model) f.model = qs(*model + " · " + std::string(provider_name(s->provider)));
  if (std::size_t n = terminals(*s)) f.terminals = qs(terminal_processes_text(n));
  const int code = sidebar_status_code(*s, services_.wall_ms(), terminals(*s));
  f.failed = code == kFailed;
  if (code == kFailed) f.trouble = "Error occurred";
  if (code == kLimited) f.trouble = "Usage limit reached";
  if (s->pull_request) f.pr = pull_request_view(s->pull_request->number, qs(s->pull_request->state));
  dress_hover_facts(f);
  return f;
}

void SidebarModel::rightPressed(const QString& id) {
  Session* s = find(id);
  if (!s) return;
  context_menu_ = s;
  emit stateChanged();
  rebuild();  // its row keeps the hover card away
  emit contextMenuRequested(id);
}

void SidebarModel::pointerLeft(const QString& id) {
  if (context_menu_ && find(id) == context_menu_) {
    context_menu_ = nullptr;
    emit stateChanged();
    rebuild();
  }
}

void SidebarModel::openPullRequest(const QString& id) {
  Session* s = find(id);
  if (!s || !s->pull_request || !is_web_address(s->pull_request->url) || !services_.open_url) return;
  services_.open_url(s->pull_request->url);
}

// ---- inline rename ----

void SidebarModel::startRename(const QString& id) {
  renaming_ = find(id);
  emit stateChanged();
  rebuild();
}

void SidebarModel::finishRename(const QString& text) {
  Session* s = std::exchange(renaming_, nullptr);
  emit stateChanged();
  if (!s) return;
  const std::string title = trim_unicode(text);
  if (title != s->title) workspace_.thread_actions().rename_thread(s, title);  // refuses an empty title itself
  rebuild();
}

void SidebarModel::cancelRename() {
  renaming_ = nullptr;
  emit stateChanged();
  rebuild();
}

QString SidebarModel::new_thread_tooltip() const {
  std::string text =
      toolkit::with_shortcut("New thread", toolkit::shortcut_label<actions::NewThread>(services_.key_map));
  if (project_count() > 1)
    text += "\n" + toolkit::with_shortcut("New thread in current project: Shift+click",
                                          toolkit::shortcut_label<actions::NewThreadLocal>(services_.key_map));
  return qs(text);
}

QString SidebarModel::group_new_thread_tooltip() const {
  return qs(toolkit::with_shortcut("New thread", toolkit::shortcut_label<actions::NewThread>(services_.key_map)));
}

QString SidebarModel::renaming_id() const { return renaming_ ? qs(renaming_->id) : QString(); }
QString SidebarModel::context_menu_id() const { return context_menu_ ? qs(context_menu_->id) : QString(); }

// ---- dragging ----

bool SidebarModel::dropChanges(const QString& dragged, int mode, const QString& target) const {
  Session* s = find(dragged);
  if (!s || dragged == target) return false;
  const bool snoozed = s->snoozed_until && *s->snoozed_until > services_.wall_ms();
  switch (mode) {
    case 0: return !s->pinned || s->settled || snoozed;
    case 1: return s->pinned || s->settled || snoozed;
    case 2: return !s->settled;
    default: return false;
  }
}

void SidebarModel::dropThread(const QString& dragged, int mode) {
  if (Session* s = find(dragged)) drop_on_section(workspace_, s, mode);
  rebuild();
}

// ---- header ----

void SidebarModel::set_search_text(const QString& text) {
  if (text == search_text_) return;
  search_text_ = text;
  search_selection_ = 0;
  changed_state();
}

void SidebarModel::stepSearchSelection(int step) {
  const auto n = hits().size();
  if (n == 0) return;
  const long long c = (long long)std::min(search_selection_, n - 1) + step;
  search_selection_ = std::size_t(((c % (long long)n) + (long long)n) % (long long)n);
  changed_state();
}

void SidebarModel::openHighlightedHit() {
  const auto found = hits();
  if (found.empty()) return;
  focus(found[std::min(search_selection_, found.size() - 1)].entry.thread);
}

void SidebarModel::dismissSearch() {
  search_text_.clear();
  search_selection_ = 0;
  changed_state();
}

SidebarHeaderView SidebarModel::header() const {
  SidebarHeaderView h;
  h.list_name = searching() ? "thread-search-results" : grouped() ? "legacy-threads" : "threads";
  h.search_placeholder = search_text_.isEmpty();
  h.clear_shown = !search_text_.isEmpty();
  h.project_buttons = has_projects();
  std::optional<std::size_t> found;
  if (state_.project_scope) found = workspace_.find_project(state_.project_scope->first);
  h.scoped = found.has_value();
  h.unscoped = !h.scoped;
  if (found) {
    const Project& p = workspace_.projects()[*found];
    h.scope_monogram = qs(initials(p.name));
    h.scope_color_index = color_index(p.name);
    h.scope_tooltip = qs("Filter threads by project: " + p.name);
  } else {
    h.scope_tooltip = "Filter threads by project";
  }
  h.picker_open = scope_picker_open_;
  h.scope_face = scope_picker_open_ ? tone(u"hover_veil") : Tone{};
  h.scope_hover_face = tone(u"hover_veil");
  h.scope_placeholder = scope_query_.isEmpty();
  h.no_scope_match = scope_choices().empty();
  h.new_thread_opacity = has_projects() ? 1 : 0.4;
  h.new_thread_tooltip = new_thread_tooltip();
  return h;
}

void SidebarModel::toggleScopePicker() {
  scope_picker_open_ = !scope_picker_open_;
  scope_query_.clear();
  search_selection_ = 0;
  emit stateChanged();
}

void SidebarModel::set_scope_query(const QString& text) {
  if (text == scope_query_) return;
  scope_query_ = text;
  search_selection_ = 0;
  emit stateChanged();
}

std::vector<int> SidebarModel::scope_choices() const {
  const auto query = scope_picker_open_ ? search_query(scope_query_.toStdString()) : std::u32string();
  std::vector<int> out;
  if (query.empty()) out.push_back(-1);
  std::vector<ProjectSortKey> keys;
  for (const Project& p : workspace_.projects()) {
    ProjectSortKey k{p.name, p.added, {}};
    for (const Session* s : p.threads) k.threads.push_back({s->items.size(), s->last_message});
    keys.push_back(std::move(k));
  }
  const ProjectOrder order = services_.sidebar_order ? services_.sidebar_order().project_order : ProjectOrder::LastMessage;
  for (std::size_t i : sorted_project_indices(keys, order))
    if (query.empty() || folded_contains(workspace_.projects()[i].name, query)) out.push_back(int(i));
  return out;
}

QList<ScopeChoice> SidebarModel::scope_choice_views() const {
  QList<ScopeChoice> out;
  const auto choices = scope_choices();
  const std::size_t highlighted = choices.empty() ? 0 : std::min<std::size_t>(search_selection_, choices.size() - 1);
  const bool any_remote = std::any_of(workspace_.projects().begin(), workspace_.projects().end(),
                                      [](const Project& p) { return p.environment.has_value(); });
  for (std::size_t i = 0; i < choices.size(); ++i) {
    ScopeChoice c;
    c.project = choices[i];
    c.highlighted = i == highlighted;
    if (choices[i] < 0) {
      c.label = "All projects";
    } else {
      const Project& p = workspace_.projects()[std::size_t(choices[i])];
      c.label = qs(p.name);
      c.monogram = qs(initials(p.name));
      c.color_index = color_index(p.name);
      if (any_remote) c.pill = qs(p.environment ? *p.environment : "Local");
    }
    dress_scope_choice(c, any_remote);
    out.push_back(std::move(c));
  }
  return out;
}

void SidebarModel::stepScopeSelection(int step) {
  const long long n = (long long)scope_choices().size();
  if (n == 0) {
    search_selection_ = 0;
  } else {
    search_selection_ = std::size_t((((long long)search_selection_ + step) % n + n) % n);
  }
  emit stateChanged();
}

void SidebarModel::selectScopeChoice(int index) {
  const auto choices = scope_choices();
  if (choices.empty()) return;
  const int picked = choices[std::size_t(std::clamp<int>(index, 0, int(choices.size()) - 1))];
  if (picked < 0) {
    state_.project_scope.reset();
  } else {
    const Project& p = workspace_.projects()[std::size_t(picked)];
    state_.project_scope = std::make_pair(p.path, p.environment);
  }
  scope_picker_open_ = false;
  scope_query_.clear();
  set_selection({});
  changed_state();
}

void SidebarModel::dismissScopePicker() {
  scope_picker_open_ = false;
  scope_query_.clear();
  emit stateChanged();
}

void SidebarModel::newThread(bool direct) {
  NewThreadInput in;
  in.project_count = workspace_.projects().size();
  in.force = direct;
  in.has_active = workspace_.active() != nullptr;
  in.focus_index = workspace_.focus_index();
  if (state_.project_scope) in.scope_project = workspace_.find_project(state_.project_scope->first);
  const auto decision = open_thread_or_palette(in);
  if (decision.kind == NewThreadDecision::Kind::StartThread) {
    if (Session* s = workspace_.new_thread(decision.project)) emit focusComposer(qs(s->id));
    rebuild();
  } else {
    emit newThreadRequested(direct);
  }
}

void SidebarModel::addProject() { emit addProjectRequested(); }
void SidebarModel::openProjectSettings(int project) {
  scope_picker_open_ = false;
  emit stateChanged();
  emit projectSettingsRequested(project);
}
void SidebarModel::openSettingsFromScopeChoice() {
  dismissScopePicker();
  emit settingsRequested();
}

// ---- options menu ----

namespace {
struct OptionItem {
  const char* type;
  const char* label;
  int setting;  // 0 project order, 1 thread order
  int value;
};
const OptionItem kOptions[] = {
    {"label", "Sort projects", -1, 0},
    {"check", "Last user message", 0, int(ProjectOrder::LastMessage)},
    {"check", "Created at", 0, int(ProjectOrder::Added)},
    {"check", "Manual", 0, int(ProjectOrder::Manual)},
    {"separator", "", -1, 0},
    {"label", "Sort threads", -1, 0},
    {"check", "Last user message", 1, int(ThreadOrder::LastMessage)},
    {"check", "Created at", 1, int(ThreadOrder::Created)},
    {"separator", "", -1, 0},
    {"label", "Visible threads", -1, 0},
    {"stepper", "", -1, 0},
};
}  // namespace

QList<OptionEntry> SidebarModel::optionsMenu() const {
  QList<OptionEntry> out;
  const auto order = services_.sidebar_order();
  for (const OptionItem& o : kOptions) {
    const std::string_view type = o.type;
    OptionEntry e;
    e.label = QString::fromLatin1(o.label);
    e.caption = type == "label";
    e.choice = type == "check";
    e.separator = type == "separator";
    e.stepper = type == "stepper";
    e.height = e.separator ? 9 : e.stepper ? 32 : 28;
    if (o.setting == 0) e.checked = int(order.project_order) == o.value;
    if (o.setting == 1) e.checked = int(order.thread_order) == o.value;
    if (e.stepper) e.value = QString::number(order.visible_threads);
    out.push_back(std::move(e));
  }
  return out;
}

void SidebarModel::chooseOption(int index) {
  if (index < 0 || index >= int(std::size(kOptions))) return;
  const OptionItem& o = kOptions[index];
  if (o.setting == 0 && services_.set_project_order) services_.set_project_order(ProjectOrder(o.value));
  if (o.setting == 1 && services_.set_thread_order) services_.set_thread_order(ThreadOrder(o.value));
  changed_state();
}

void SidebarModel::stepVisibleThreads(int step) {
  if (services_.step_visible_threads) services_.step_visible_threads(step);
  changed_state();
}

// ---- keys ----

void SidebarModel::selectAdjacent(int delta) {
  const auto order = thread_order();
  std::vector<NavEntry> nav;
  for (Session* s : order) nav.push_back({0, workspace_.thread_key(s)});
  std::optional<std::uint64_t> active;
  if (workspace_.active()) active = workspace_.thread_key(workspace_.active());
  if (auto next = adjacent_thread(nav, active, delta))
    if (Session* s = workspace_.thread_by_key(next->thread)) focus(s);
}

void SidebarModel::openByPlace(int place) {
  const auto order = thread_order();
  if (place >= 0 && place < 9 && std::size_t(place) < order.size()) focus(order[std::size_t(place)]);
}

void SidebarModel::set_shortcut_hints(bool on) {
  if (on == shortcut_hints_) return;
  shortcut_hints_ = on;
  emit stateChanged();
  rebuild();  // the first nine rows show their keys
}

quint64 SidebarModel::threadKey(const QString& id) const {
  Session* s = find(id);
  return s ? workspace_.thread_key(s) : 0;
}

void SidebarModel::startRenameByKey(quint64 key) {
  if (Session* s = workspace_.thread_by_key(key)) startRename(QString::fromStdString(s->id));
}

QList<quint64> SidebarModel::selectedKeys() const {
  QList<quint64> keys;
  for (Session* s : selected_threads()) keys.push_back(workspace_.thread_key(s));
  return keys;
}

}  // namespace qc::sidebar
