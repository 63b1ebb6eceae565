#pragma once
// The sidebar's view model over the workspace: the list body (sections, shelves, search hits,
// empty states) as an incremental list model, the selection and the clicks on rows, the
// keyboard's order of the threads and its number hints, and the view state. Its parts are view
// models of their own, each handed to the QML that draws it: the header (search, project scope,
// new thread), the options menu, the rows' actions, inline rename, the hover cards, dropping a
// thread, the grouped list, and the project menus with their dialogs. QML only lays these out
// and forwards input here.

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include "ui/sidebar/search_loads.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <string>
#include <utility>
#include <vector>

#include "ui/sidebar/grouped_list.h"
#include "ui/sidebar/header_model.h"
#include "ui/sidebar/hover_cards.h"
#include "ui/sidebar/options_menu.h"
#include "ui/sidebar/project_menus.h"
#include "ui/sidebar/row_actions.h"
#include "ui/sidebar/row_rename.h"
#include "ui/sidebar/sidebar_rows.h"
#include "ui/sidebar/sidebar_sections.h"
#include "ui/sidebar/sidebar_services.h"
#include "ui/sidebar/sidebar_state.h"
#include "ui/sidebar/subagent_rows.h"
#include "ui/sidebar/thread_drops.h"
#include "workspace/workspace.h"

namespace qc::sidebar {

class SidebarModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the sidebar feature")
  Q_PROPERTY(qc::sidebar::SidebarRows* rows READ rows_object CONSTANT)
  // The parts, each the model of the QML that draws it.
  Q_PROPERTY(qc::sidebar::HeaderModel* header READ header_object CONSTANT)
  Q_PROPERTY(qc::sidebar::OptionsMenu* options READ options_object CONSTANT)
  Q_PROPERTY(qc::sidebar::RowActions* rowActions READ row_actions_object CONSTANT)
  Q_PROPERTY(qc::sidebar::RowRename* rename READ rename_object CONSTANT)
  Q_PROPERTY(qc::sidebar::HoverCards* hover READ hover_object CONSTANT)
  Q_PROPERTY(qc::sidebar::ThreadDrops* drops READ drops_object CONSTANT)
  Q_PROPERTY(qc::sidebar::GroupedList* groups READ groups_object CONSTANT)
  Q_PROPERTY(qc::sidebar::ProjectMenus* projects READ projects_object CONSTANT)
  Q_PROPERTY(bool shortcutHints READ shortcut_hints WRITE set_shortcut_hints NOTIFY stateChanged)
  Q_PROPERTY(bool grouped READ grouped NOTIFY stateChanged)

 public:
  using Clock = std::chrono::steady_clock;

  SidebarModel(Workspace& workspace, SidebarServices services, QObject* parent = nullptr);
  ~SidebarModel() override;

  SidebarRows& rows() { return rows_; }
  SidebarRows* rows_object() { return &rows_; }
  HeaderModel& header() { return header_; }
  OptionsMenu& options() { return options_; }
  RowActions& row_actions() { return row_actions_; }
  RowRename& rename() { return rename_; }
  HoverCards& hover() { return hover_; }
  ThreadDrops& drops() { return drops_; }
  GroupedList& groups() { return groups_; }
  ProjectMenus& projects() { return projects_; }
  const HeaderModel& header() const { return header_; }
  const GroupedList& groups() const { return groups_; }

  // Builds the rows now (otherwise a change is drawn at the next frame's rebuild).
  Q_INVOKABLE void rebuild();
  // Whether a change waits for the next frame's rebuild.
  bool rebuild_pending() const { return rebuild_timer_.isActive(); }
  // The shared tick: time texts and the settle confirmation of the rows in sight.
  Q_INVOKABLE void tick();
  // The rows the list shows, inclusive; the tick redraws only these.
  Q_INVOKABLE void setVisibleRange(int first, int last);

  // ---- queries ----
  Sections sections() const;
  // The keyboard order: next and previous thread, Ctrl+1..9, Shift ranges.
  std::vector<Session*> thread_order() const;
  std::vector<Session*> thread_order(const Sections& sections) const;
  // The view state (scope, folded projects, shelves, selection), saved with the window's own.
  SidebarState& state() { return state_; }
  const SidebarState& state() const { return state_; }
  // The multi-selection ends when another thread is focused or an action on it ran; the anchor
  // of a Shift range is kept apart.
  std::vector<Session*> selected_threads() const;
  void clear_selection();
  // Scopes the list to the project, or back to all projects when it is scoped to it already.
  void toggle_project_filter(std::size_t project);
  // Back to every project, with no thread selected.
  void show_all_projects();
  Session* selection_anchor() const;
  bool armed(const Session& s) const;
  std::size_t settled_limit() const { return settled_limit_; }
  // The grouped list (legacy_sidebar or group_by_project) in place of the sections.
  bool grouped() const;

  // ---- the list body ----
  // Row clicks with the modifiers (Qt::KeyboardModifiers) and the click count.
  Q_INVOKABLE void clickRow(const QString& id, int modifiers, int clicks);
  Q_INVOKABLE void activateRow(const QString& id);
  Q_INVOKABLE void toggleShelf(const QString& shelf);
  Q_INVOKABLE void showMoreSettled();

  // ---- keys of the workspace that belong to the sidebar ----
  Q_INVOKABLE void selectAdjacent(int delta);
  Q_INVOKABLE void openByPlace(int place);
  // The menus' key of a thread and of the selected threads, for the window's row menu.
  Q_INVOKABLE quint64 threadKey(const QString& id) const;
  Q_INVOKABLE QList<quint64> selectedKeys() const;

  bool shortcut_hints() const { return shortcut_hints_; }
  void set_shortcut_hints(bool on);

 signals:
  void stateChanged();
  // Asks of the window, from the list and its parts: the views of other parts act on these.
  void focusComposer(const QString& threadId);
  void focusSearch();
  void customSnoozeRequested(const QStringList& threadIds);
  void newThreadRequested(bool direct);
  void addProjectRequested();
  void projectSettingsRequested(int project);
  void settingsRequested();
  void contextMenuRequested(const QString& threadId);
  // Removal is the window's (prompt_remove_project).
  void removeProjectRequested(int project);
  // The chat view shows the thread's timeline item (a subagent's call).
  void revealItem(const QString& threadId, int itemIndex);

 private:
  // The parts read the list's state and act through it.
  friend class HeaderModel;
  friend class OptionsMenu;
  friend class RowActions;
  friend class RowRename;
  friend class HoverCards;
  friend class ThreadDrops;
  friend class GroupedList;
  friend class ProjectMenus;

  HeaderModel* header_object() { return &header_; }
  OptionsMenu* options_object() { return &options_; }
  RowActions* row_actions_object() { return &row_actions_; }
  RowRename* rename_object() { return &rename_; }
  HoverCards* hover_object() { return &hover_; }
  ThreadDrops* drops_object() { return &drops_; }
  GroupedList* groups_object() { return &groups_; }
  ProjectMenus* projects_object() { return &projects_; }

  Session* find(const QString& id) const;
  void restore_state();
  void follow_workspace();
  bool is_selected(const Session* s) const;
  void set_selection(std::vector<std::uint64_t> keys);
  // The sections by the workspace's keys, as the keyboard order and the workspace's neighbour
  // choice read them.
  SidebarSections navigation_sections(const Sections& sections) const;
  // The projects' indices in the order the settings sort them.
  std::vector<std::size_t> project_display_order() const;
  void schedule();
  void changed_state();
  void watch_sessions();
  void focus(Session* s);
  // What every row of a project shows of it (name, badge, branch, machine), made again only once
  // it changed: with many threads each rebuild converted the same few texts for every row.
  struct ProjectTexts {
    bool made = false;
    std::string name;
    QString name_text;
    QString monogram;
    int color_index = 0;
    std::optional<std::string> branch;  // the project's own, for threads outside a worktree
    QString branch_text;
    std::string machine;
    QString machine_text;
  };
  const ProjectTexts& project_texts(std::size_t project) const;
  // A thread's id, row key and title as texts, made again only once they changed.
  struct ThreadTexts {
    std::string id;
    QString id_text;
    QString key;
    std::string title;
    QString title_text;
  };
  const ThreadTexts& thread_texts(const Session& s) const;
  SidebarRow thread_row(const SidebarEntry& e, RowForm form, int place, std::uint64_t now_ms) const;
  void fill_thread_row(SidebarRow& row, const SidebarEntry& e, RowForm form, int place, std::uint64_t now_ms) const;
  SidebarRow remake(const SidebarRow& row, std::uint64_t now_ms) const;
  // Into `room` (emptied first), which may hold the room of an earlier list.
  std::vector<SidebarRow> build_rows(std::vector<SidebarRow> room = {}) const;
  void append_thread(std::vector<SidebarRow>& out, const SidebarEntry& e, RowForm form, int place,
                     std::uint64_t now_ms) const;
  SidebarRow subagent_row(const Session& parent, const SubagentRow& a, std::size_t project) const;
  std::optional<SubagentRow> find_subagent(const SidebarRow& row, std::uint64_t now_ms) const;
  const SidebarRow* row_by_key(const QString& key) const;
  int place_of(const Session* s, const std::vector<Session*>& order) const;
  std::size_t terminals(const Session& s) const;
  // The facts a row reads of a thread's items, walked again only once the thread changed (or,
  // for a thread the sidebar does not follow yet, each time).
  const ItemFacts& item_facts_of(const Session& s) const;
  // A thread's message snippet for a search query, scanned again only once the thread changed or
  // the query did: each read that comes in during a search rebuilds the rows.
  std::optional<std::string> content_match(const Session& s, const std::u32string& query) const;
  std::uint64_t wall_ms() const { return services_.wall_ms ? services_.wall_ms() : 0; }

  Workspace& workspace_;
  QPointer<Workspace> workspace_alive_;
  SidebarServices services_;
  SidebarState state_;
  const Session* last_active_ = nullptr;  // compared only
  SidebarRows rows_;
  HeaderModel header_;
  OptionsMenu options_;
  RowActions row_actions_;
  RowRename rename_;
  HoverCards hover_;
  ThreadDrops drops_;
  GroupedList groups_;
  ProjectMenus projects_;
  QTimer rebuild_timer_;
  // What the search still reads; the rows ask for it as they are made.
  mutable SearchLoads search_loads_;
  QTimer tick_timer_;
  std::set<const Session*> watched_;
  struct KeptFacts {
    ItemFacts facts;
    bool stale = true;
  };
  mutable std::unordered_map<const Session*, KeptFacts> facts_;
  struct KeptMatch {
    std::u32string query;
    const void* items = nullptr;  // the list it was read from, and its length
    std::size_t size = 0;
    bool stale = false;
    std::optional<std::string> snippet;
  };
  mutable std::unordered_map<const Session*, KeptMatch> matches_;
  mutable std::vector<ProjectTexts> project_texts_;  // by project index
  mutable std::unordered_map<const Session*, ThreadTexts> thread_texts_;
  mutable std::map<Provider, QString> provider_texts_;

  std::uint64_t anchor_ = 0;  // the workspace's key of the Shift anchor; 0 for none
  std::size_t settled_limit_ = 10;
  bool shortcut_hints_ = false;
  int visible_first_ = 0;
  int visible_last_ = -1;
};

}  // namespace qc::sidebar
