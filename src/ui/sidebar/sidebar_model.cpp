#include "ui/sidebar/sidebar_model.h"

#include <QQmlEngine>

#include <algorithm>

#include "toolkit/qstrings.h"
#include "ui/sidebar/sidebar_text.h"
#include "workspace/project_order.h"
#include "workspace/thread_order.h"
#include "workspace/workspace_paths.h"

namespace qc::sidebar {

using toolkit::qs;

SidebarModel::SidebarModel(Workspace& workspace, SidebarServices services, QObject* parent)
    : QObject(parent),
      workspace_(workspace),
      workspace_alive_(&workspace),
      services_(std::move(services)),
      rows_(this),
      header_(*this),
      options_(*this),
      row_actions_(*this),
      rename_(*this),
      hover_(*this),
      drops_(*this),
      groups_(*this),
      projects_(*this),
      search_loads_(search_load_width(), [this] { schedule(); }) {
  // The parts live as long as the model, whatever QML holds of them.
  for (QObject* part : std::initializer_list<QObject*>{&header_, &options_, &row_actions_, &rename_, &hover_, &drops_,
                                                       &groups_, &projects_})
    QQmlEngine::setObjectOwnership(part, QQmlEngine::CppOwnership);
  // The parts' views follow the one state change of the sidebar.
  connect(this, &SidebarModel::stateChanged, &header_, &HeaderModel::changed);
  connect(this, &SidebarModel::stateChanged, &rename_, &RowRename::changed);
  connect(this, &SidebarModel::stateChanged, &hover_, &HoverCards::changed);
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

void SidebarModel::show_all_projects() {
  if (!state_.project_scope && state_.selection.empty()) return;
  state_.project_scope.reset();
  state_.selection.clear();
  changed_state();
}

void SidebarModel::schedule() {
  // The quit's saving and stopping change every thread: rows made for them would never be seen.
  if (workspace_.quitting()) {
    rebuild_timer_.stop();
    return;
  }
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
    facts_.erase(s);  // read before it was followed
    matches_.erase(s);
    // Every change of a thread's items ends with its `changed`: its facts are read again then,
    // unless only replies' text changed, which they do not look at. A search does look at it.
    connect(s, &Session::changed, this, [this, s] {
      if (auto it = facts_.find(s); it != facts_.end() && !s->replies_only_update()) it->second.stale = true;
      if (auto it = matches_.find(s); it != matches_.end()) it->second.stale = true;
      schedule();
    });
    connect(s, &QObject::destroyed, this, [this](QObject* gone) {
      watched_.erase(static_cast<const Session*>(gone));
      facts_.erase(static_cast<const Session*>(gone));
      matches_.erase(static_cast<const Session*>(gone));
      thread_texts_.erase(static_cast<const Session*>(gone));
      schedule();
    });
  }
  // Marks on threads that left the workspace go with them.
  std::erase_if(state_.selection, [this](std::uint64_t key) { return !workspace_.thread_by_key(key); });
  if (anchor_ && !workspace_.thread_by_key(anchor_)) anchor_ = 0;
  rename_.drop_gone(all);
  hover_.drop_gone(all);
}

Session* SidebarModel::find(const QString& id) const { return workspace_.find_thread(id.toStdString()); }

std::vector<Session*> SidebarModel::selected_threads() const { return workspace_.threads_by_keys(state_.selection); }

Session* SidebarModel::selection_anchor() const { return anchor_ ? workspace_.thread_by_key(anchor_) : nullptr; }

bool SidebarModel::is_selected(const Session* s) const {
  if (state_.selection.empty()) return false;  // asked for every row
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

std::vector<std::size_t> SidebarModel::project_display_order() const {
  std::vector<ProjectSortKey> keys;
  for (const Project& p : workspace_.projects()) {
    ProjectSortKey k{p.name, p.added, {}};
    for (const Session* s : p.threads) k.threads.push_back({s->items.size(), s->last_message});
    keys.push_back(std::move(k));
  }
  const ProjectOrder order =
      services_.sidebar_order ? services_.sidebar_order().project_order : ProjectOrder::LastMessage;
  return sorted_project_indices(keys, order);
}

const ItemFacts& SidebarModel::item_facts_of(const Session& s) const {
  KeptFacts& kept = facts_[&s];
  // A thread whose items grew without a word (a test, a restore) is read again as well.
  if (kept.stale || kept.facts.size != s.items.size()) {
    kept.facts = item_facts(s.items);
    kept.stale = !watched_.count(&s);  // no `changed` would tell of the next change
  }
  return kept.facts;
}

std::optional<std::string> SidebarModel::content_match(const Session& s, const std::u32string& query) const {
  KeptMatch& kept = matches_[&s];
  if (kept.stale || kept.query != query || kept.items != s.items.data() || kept.size != s.items.size() ||
      !watched_.count(&s)) {
    kept.snippet = content_match_snippet(s.items, query);
    kept.query = query;
    kept.items = s.items.data();
    kept.size = s.items.size();
    kept.stale = false;
  }
  return kept.snippet;
}

std::size_t SidebarModel::terminals(const Session& s) const {
  return services_.terminal_processes ? services_.terminal_processes(s) : 0;
}

bool SidebarModel::armed(const Session& s) const {
  const auto& c = workspace_.thread_actions().settle_confirm();
  return c && c->first == &s && services_.now &&
         std::chrono::duration_cast<std::chrono::seconds>(services_.now() - c->second).count() < 3;
}

bool SidebarModel::grouped() const { return services_.grouped && services_.grouped(); }

Sections SidebarModel::sections() const {
  SectionInput in;
  in.projects = &workspace_.projects();
  in.scope = state_.project_scope;
  in.working_section = services_.working_section && services_.working_section();
  in.now_ms = wall_ms();
  in.draft = services_.draft;
  in.open_request = [this](const Session& s) { return item_facts_of(s).open_request(); };
  return build_sections(in);
}

std::vector<Session*> SidebarModel::thread_order() const { return thread_order(sections()); }

std::vector<Session*> SidebarModel::thread_order(const Sections& s) const {
  const bool searching = header_.searching();
  if (grouped() && !searching) return legacy_thread_order(groups_.legacy_groups());
  NavigationInput in;
  in.sections = navigation_sections(s);
  in.search_text = searching ? "query" : "";
  if (searching)
    for (const auto& h : header_.hits(s))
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

void SidebarModel::rebuild() {
  rebuild_timer_.stop();
  if (workspace_.quitting()) return;
  watch_sessions();
  rows_.apply(build_rows(rows_.take_spare()));
}

void SidebarModel::tick() {
  if (rebuild_timer_.isActive()) rebuild();
  const std::uint64_t now_ms = wall_ms();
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
  if (clicks > 1)
    rename_.rename_from_row(*k);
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

QList<quint64> SidebarModel::selectedKeys() const {
  QList<quint64> keys;
  for (Session* s : selected_threads()) keys.push_back(workspace_.thread_key(s));
  return keys;
}

}  // namespace qc::sidebar
