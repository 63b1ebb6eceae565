#include "ui/sidebar/header_model.h"

#include <QQmlEngine>

#include <algorithm>

#include "actions/actions.h"
#include "toolkit/key_map.h"
#include "toolkit/qstrings.h"
#include "ui/sidebar/sidebar_model.h"
#include "ui/sidebar/sidebar_text.h"
#include "workspace/thread_order.h"
#include "workspace/workspace_utils.h"
#include "workspace/workspace_environments.h"

namespace qc::sidebar {

using toolkit::qs;

HeaderModel::HeaderModel(SidebarModel& sidebar) : QObject(&sidebar), sidebar_(sidebar) {
  for (auto* table : {&search_actions_, &scope_actions_})
    QQmlEngine::setObjectOwnership(table, QQmlEngine::CppOwnership);
  search_actions_.on<actions::SelectPrevious>([this] { stepSearchSelection(-1); });
  search_actions_.on<actions::SelectNext>([this] { stepSearchSelection(1); });
  search_actions_.on<actions::Dismiss>([this] { dismissSearch(); });
  scope_actions_.on<actions::SelectPrevious>([this] { stepScopeSelection(-1); });
  scope_actions_.on<actions::SelectNext>([this] { stepScopeSelection(1); });
  scope_actions_.on<actions::Dismiss>([this] { dismissScopePicker(); });
}

// ---- search ----

bool HeaderModel::searching() const { return !search_query(search_text_.toStdString()).empty(); }

std::vector<SearchHit> HeaderModel::hits() const {
  if (!searching()) return {};
  return hits(sidebar_.sections());
}

std::vector<SearchHit> HeaderModel::hits(const Sections& sections, std::vector<Session*>* unread) const {
  const auto query = search_query(search_text_.toStdString());
  if (query.empty()) return {};
  // Threads not read yet are never read here: the list asks for them on the jobs.
  std::vector<Session*> ignored;
  return search_hits(sections, query, unread ? unread : &ignored,
                     [this](const Session& s, const std::u32string& q) { return sidebar_.content_match(s, q); });
}

void HeaderModel::set_search_text(const QString& text) {
  if (text == search_text_) return;
  search_text_ = text;
  search_selection_ = 0;
  sidebar_.changed_state();
}

void HeaderModel::stepSearchSelection(int step) {
  const auto n = hits().size();
  if (n == 0) return;
  const long long c = (long long)std::min(search_selection_, n - 1) + step;
  search_selection_ = std::size_t(((c % (long long)n) + (long long)n) % (long long)n);
  sidebar_.changed_state();
}

void HeaderModel::openHighlightedHit() {
  const auto found = hits();
  if (found.empty()) return;
  sidebar_.focus(found[std::min(search_selection_, found.size() - 1)].entry.thread);
}

void HeaderModel::dismissSearch() {
  search_text_.clear();
  search_selection_ = 0;
  sidebar_.changed_state();
}

void HeaderModel::clickHit(int index) {
  const auto found = hits();
  if (index < 0 || std::size_t(index) >= found.size()) return;
  search_selection_ = std::size_t(index);
  emit sidebar_.stateChanged();
  sidebar_.focus(found[std::size_t(index)].entry.thread);
}

// ---- the look ----

SidebarHeaderView HeaderModel::look() const {
  const Workspace& ws = sidebar_.workspace_;
  const bool has_projects = !ws.projects().empty();
  SidebarHeaderView h;
  h.list_name = searching() ? "thread-search-results" : sidebar_.grouped() ? "legacy-threads" : "threads";
  h.search_placeholder = search_text_.isEmpty();
  h.clear_shown = !search_text_.isEmpty();
  h.project_buttons = has_projects;
  std::optional<std::size_t> found;
  if (const auto& scope = sidebar_.state_.project_scope) found = ws.find_project(scope->first);
  h.scoped = found.has_value();
  h.unscoped = !h.scoped;
  if (found) {
    const Project& p = ws.projects()[*found];
    h.scope_monogram = qs(initials(p.name));
    h.scope_color_index = project_color_index(p.name);
    h.scope_tooltip = qs("Filter threads by project: " + p.name);
  } else {
    h.scope_tooltip = "Filter threads by project";
  }
  h.picker_open = scope_picker_open_;
  h.scope_face = scope_picker_open_ ? tone(u"hover_veil") : Tone{};
  h.scope_hover_face = tone(u"hover_veil");
  h.scope_placeholder = scope_query_.isEmpty();
  h.no_scope_match = scope_choices().empty();
  h.new_thread_opacity = has_projects ? 1 : 0.4;
  h.new_thread_tooltip = new_thread_tooltip();
  return h;
}

QString HeaderModel::new_thread_tooltip() const {
  const toolkit::KeyMap* keys = sidebar_.services_.key_map;
  std::string text = toolkit::with_shortcut("New thread", toolkit::shortcut_label<actions::NewThread>(keys));
  if (sidebar_.workspace_.projects().size() > 1)
    text += "\n" + toolkit::with_shortcut("New thread in current project: Shift+click",
                                          toolkit::shortcut_label<actions::NewThreadLocal>(keys));
  return qs(text);
}

// ---- project scope ----

void HeaderModel::toggleScopePicker() {
  scope_picker_open_ = !scope_picker_open_;
  scope_query_.clear();
  search_selection_ = 0;
  emit sidebar_.stateChanged();
}

void HeaderModel::set_scope_query(const QString& text) {
  if (text == scope_query_) return;
  scope_query_ = text;
  search_selection_ = 0;
  emit sidebar_.stateChanged();
}

std::vector<int> HeaderModel::scope_choices() const {
  const auto query = scope_picker_open_ ? search_query(scope_query_.toStdString()) : std::u32string();
  std::vector<int> out;
  if (query.empty()) out.push_back(-1);
  for (std::size_t i : sidebar_.project_display_order())
    if (query.empty() || folded_contains(sidebar_.workspace_.projects()[i].name, query)) out.push_back(int(i));
  return out;
}

QList<ScopeChoice> HeaderModel::scope_choice_views() const {
  const auto& projects = sidebar_.workspace_.projects();
  QList<ScopeChoice> out;
  const auto choices = scope_choices();
  const std::size_t highlighted = choices.empty() ? 0 : std::min<std::size_t>(search_selection_, choices.size() - 1);
  const bool any_remote =
      std::any_of(projects.begin(), projects.end(), [](const Project& p) { return p.environment.has_value(); });
  for (std::size_t i = 0; i < choices.size(); ++i) {
    ScopeChoice c;
    c.project = choices[i];
    c.highlighted = i == highlighted;
    if (choices[i] < 0) {
      c.label = "All projects";
    } else {
      const Project& p = projects[std::size_t(choices[i])];
      c.label = qs(p.name);
      c.monogram = qs(initials(p.name));
      c.color_index = project_color_index(p.name);
      if (any_remote)
        c.pill = qs(p.environment ? sidebar_.workspace_.environments().environment_label(*p.environment) : "Local");
    }
    dress_scope_choice(c, any_remote);
    out.push_back(std::move(c));
  }
  return out;
}

void HeaderModel::stepScopeSelection(int step) {
  const long long n = (long long)scope_choices().size();
  if (n == 0) {
    search_selection_ = 0;
  } else {
    search_selection_ = std::size_t((((long long)search_selection_ + step) % n + n) % n);
  }
  emit sidebar_.stateChanged();
}

void HeaderModel::selectScopeChoice(int index) {
  const auto choices = scope_choices();
  if (choices.empty()) return;
  const int picked = choices[std::size_t(std::clamp<int>(index, 0, int(choices.size()) - 1))];
  if (picked < 0) {
    sidebar_.state_.project_scope.reset();
  } else {
    const Project& p = sidebar_.workspace_.projects()[std::size_t(picked)];
    sidebar_.state_.project_scope = std::make_pair(p.path, p.environment);
  }
  scope_picker_open_ = false;
  scope_query_.clear();
  sidebar_.set_selection({});
  sidebar_.changed_state();
}

void HeaderModel::dismissScopePicker() {
  scope_picker_open_ = false;
  scope_query_.clear();
  emit sidebar_.stateChanged();
}

void HeaderModel::openProjectSettings(int project) {
  scope_picker_open_ = false;
  emit sidebar_.stateChanged();
  emit sidebar_.projectSettingsRequested(project);
}

void HeaderModel::openSettingsFromScopeChoice() {
  dismissScopePicker();
  emit sidebar_.settingsRequested();
}

// ---- buttons ----

void HeaderModel::newThread(bool direct) {
  Workspace& ws = sidebar_.workspace_;
  NewThreadInput in;
  in.project_count = ws.projects().size();
  in.force = direct;
  in.has_active = ws.active() != nullptr;
  in.focus_index = ws.focus_index();
  if (const auto& scope = sidebar_.state_.project_scope) in.scope_project = ws.find_project(scope->first);
  const auto decision = open_thread_or_palette(in);
  if (decision.kind == NewThreadDecision::Kind::StartThread) {
    if (Session* s = ws.new_thread(decision.project)) emit sidebar_.focusComposer(qs(s->id));
    sidebar_.rebuild();
  } else {
    emit sidebar_.newThreadRequested(direct);
  }
}

void HeaderModel::addProject() { emit sidebar_.addProjectRequested(); }

}  // namespace qc::sidebar
