#pragma once
// The sidebar's view model over the workspace: the list body (sections, shelves, search hits,
// empty states) as an incremental list model, the header's search and project scope, the
// selection, inline rename, the settle confirmation, dragging between sections, the options
// menu and the keys. QML only lays these out and forwards input here.

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/settings_enums.h"
#include "store/settings_store.h"
#include "toolkit/action_table.h"
#include "ui/sidebar/header_view.h"
#include "ui/sidebar/hover_facts.h"
#include "ui/sidebar/legacy_list.h"
#include "ui/sidebar/menu_entries.h"
#include "ui/sidebar/project_dialogs.h"
#include "ui/sidebar/sidebar_rows.h"
#include "ui/sidebar/sidebar_sections.h"
#include "ui/sidebar/sidebar_state.h"
#include "ui/sidebar/subagent_rows.h"
#include "workspace/workspace.h"

namespace qc::toolkit {
class KeyMap;
}

namespace qc::sidebar {

// What the sidebar uses of its surroundings; `defaults()` reads the settings store and the
// real clocks, tests give their own. The setting writers (`set_project_order`,
// `set_thread_order`, `step_visible_threads`, `set_grouping_override`) are the app's, through
// its settings service; without them a choice is not saved.
struct SidebarServices {
  std::function<std::chrono::steady_clock::time_point()> now;
  std::function<std::uint64_t()> wall_ms;
  std::function<bool()> working_section;
  std::function<bool()> compact_threads;
  std::function<bool()> twelve_hour;
  std::function<settings_store::SidebarOrder()> sidebar_order;
  std::function<void(ProjectOrder)> set_project_order;
  std::function<void(ThreadOrder)> set_thread_order;
  std::function<void(int step)> step_visible_threads;
  // The composer of a never-started thread, and clearing it (the chat view's); none without.
  DraftReader draft;
  std::function<void(Session&)> clear_draft;
  std::function<std::size_t(const Session&)> terminal_processes;
  // The desktop's opener for an address (xdg-open); only web addresses reach it.
  std::function<void(const std::string&)> open_url;
  std::function<void(WorkspaceToast)> toast;
  // The grouped list (legacy_sidebar or group_by_project), each project's grouping, and whether
  // its Archive asks for a second press.
  std::function<bool()> grouped;
  std::function<ProjectGrouping(const std::string& path)> project_grouping;
  std::function<bool()> confirm_archive;
  // The grouping dialog: the global rule, a project's own entry, and saving it (none removes it).
  std::function<ProjectGrouping()> global_grouping;
  std::function<std::optional<ProjectGrouping>(const std::string& path)> grouping_override;
  std::function<void(const std::string& path, std::optional<ProjectGrouping>)> set_grouping_override;
  std::function<void(const std::string&)> copy_text;
  std::string machine_name;
  // The key map the tooltips name shortcuts from; none names none.
  const toolkit::KeyMap* key_map = nullptr;
  // Period of the shared tick that redraws the time texts of the rows in sight; 0 leaves it off.
  int tick_interval_ms = 1000;

  static SidebarServices defaults();
};

class SidebarModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the sidebar feature")
  Q_PROPERTY(qc::sidebar::SidebarRows* rows READ rows_object CONSTANT)
  Q_PROPERTY(qc::sidebar::SidebarHeaderView header READ header NOTIFY stateChanged)
  Q_PROPERTY(QString searchText READ search_text WRITE set_search_text NOTIFY stateChanged)
  Q_PROPERTY(int searchSelection READ search_selection NOTIFY stateChanged)
  Q_PROPERTY(bool searching READ searching NOTIFY stateChanged)
  Q_PROPERTY(bool hasProjects READ has_projects NOTIFY stateChanged)
  Q_PROPERTY(int projectCount READ project_count NOTIFY stateChanged)
  Q_PROPERTY(bool scopePickerOpen READ scope_picker_open NOTIFY stateChanged)
  Q_PROPERTY(QString scopeQuery READ scope_query WRITE set_scope_query NOTIFY stateChanged)
  Q_PROPERTY(QList<qc::sidebar::ScopeChoice> scopeChoices READ scope_choice_views NOTIFY stateChanged)
  Q_PROPERTY(bool shortcutHints READ shortcut_hints WRITE set_shortcut_hints NOTIFY stateChanged)
  Q_PROPERTY(QString renamingId READ renaming_id NOTIFY stateChanged)
  Q_PROPERTY(QString contextMenuThread READ context_menu_id NOTIFY stateChanged)
  Q_PROPERTY(bool grouped READ grouped NOTIFY stateChanged)
  // The group headers' new-thread tooltip, naming the key as bound (the header's is in its view).
  Q_PROPERTY(QString groupNewThreadTooltip READ group_new_thread_tooltip CONSTANT)
  // The actions of the search field, the scope picker's field and a row's rename field.
  Q_PROPERTY(QObject* searchActions READ search_actions CONSTANT)
  Q_PROPERTY(QObject* scopeActions READ scope_actions CONSTANT)
  Q_PROPERTY(QObject* renameActions READ rename_actions CONSTANT)

 public:
  using Clock = std::chrono::steady_clock;

  SidebarModel(Workspace& workspace, SidebarServices services, QObject* parent = nullptr);
  ~SidebarModel() override;

  SidebarRows& rows() { return rows_; }
  SidebarRows* rows_object() { return &rows_; }

  // Builds the rows now (otherwise a change is drawn at the next frame's rebuild).
  Q_INVOKABLE void rebuild();
  // The shared tick: time texts and the settle confirmation of the rows in sight.
  Q_INVOKABLE void tick();
  // The rows the list shows, inclusive; the tick redraws only these.
  Q_INVOKABLE void setVisibleRange(int first, int last);

  // ---- queries ----
  Sections sections() const;
  std::vector<SearchHit> hits() const;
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
  Session* selection_anchor() const;
  bool armed(const Session& s) const;
  std::size_t settled_limit() const { return settled_limit_; }

  // ---- the list body ----
  // Row clicks with the modifiers (Qt::KeyboardModifiers) and the click count.
  Q_INVOKABLE void clickRow(const QString& id, int modifiers, int clicks);
  Q_INVOKABLE void activateRow(const QString& id);
  Q_INVOKABLE void toggleShelf(const QString& shelf);
  Q_INVOKABLE void showMoreSettled();
  Q_INVOKABLE void clickHit(int index);
  Q_INVOKABLE void discardDraft(const QString& id);
  // The unsent text of a started thread's composer goes; the thread stays.
  Q_INVOKABLE void discardUnsent(const QString& id);

  // ---- subagent rows ----
  // A delegated child opens its own thread; any other opens the parent at the subagent's call.
  Q_INVOKABLE void openSubagent(const QString& rowKey);
  Q_INVOKABLE void stopSubagent(const QString& rowKey);

  // ---- the grouped list ----
  bool grouped() const;
  std::vector<LegacyGroup> legacy_groups() const;
  // The header's click and the "Show more" / "Show less" row.
  Q_INVOKABLE void toggleGroup(int group);
  Q_INVOKABLE void toggleGroupMore(int group);
  // A group of one project starts its thread; a bigger one answers its projects for the menu,
  // and the choice comes back through newThreadInProject.
  Q_INVOKABLE QList<qc::sidebar::ProjectChoice> groupNewThread(int group);
  Q_INVOKABLE void newThreadInProject(int project);
  // Archive asks again when confirm_archive is on; Confirm settles within 3 s.
  Q_INVOKABLE void legacyArchive(const QString& id);
  Q_INVOKABLE void legacyConfirmArchive(const QString& id);
  bool legacy_confirming(const Session& s) const;

  // ---- the project menu of a group and its dialogs ----
  Q_INVOKABLE QList<qc::sidebar::ProjectMenuEntryView> projectMenu(int group) const;
  Q_INVOKABLE void runProjectCommand(int command, int project);
  Q_INVOKABLE qc::sidebar::GroupingDialog groupingDialog(int project) const;
  Q_INVOKABLE void saveProjectGrouping(int project, int choice);
  Q_INVOKABLE qc::sidebar::RenameDialog renameDialog(int project) const;
  Q_INVOKABLE void saveProjectName(int project, const QString& text);
  // The dialogs save to the project they were opened for, found again by its folder (and machine):
  // the list may have changed while they were open.
  Q_INVOKABLE void saveProjectGroupingFor(const QString& path, int choice);
  Q_INVOKABLE void saveProjectNameFor(const QString& path, const QString& host, bool remote, const QString& text);

  // ---- row actions ----
  Q_INVOKABLE void settle(const QString& id);
  Q_INVOKABLE void wake(const QString& id);
  Q_INVOKABLE void unsettle(const QString& id);
  Q_INVOKABLE void unpin(const QString& id);
  Q_INVOKABLE void dismissWoke(const QString& id);
  Q_INVOKABLE qc::sidebar::SnoozeMenu snoozeMenu(const QString& id) const;
  Q_INVOKABLE void snooze(const QString& id, int preset);
  Q_INVOKABLE void customSnooze(const QString& id);
  Q_INVOKABLE qc::sidebar::HoverFacts hoverFacts(const QString& id) const;
  Q_INVOKABLE void rightPressed(const QString& id);
  Q_INVOKABLE void pointerLeft(const QString& id);
  Q_INVOKABLE void openPullRequest(const QString& id);

  // ---- inline rename ----
  Q_INVOKABLE void startRename(const QString& id);
  Q_INVOKABLE void finishRename(const QString& text);
  Q_INVOKABLE void cancelRename();

  // ---- dragging ----
  // Whether dropping the thread on a target of this mode would change it (the highlight); a
  // thread row as the target (its id) never takes itself.
  Q_INVOKABLE bool dropChanges(const QString& dragged, int mode, const QString& target = {}) const;
  Q_INVOKABLE void dropThread(const QString& dragged, int mode);
  // The menus' key of a thread and of the selected threads, for the window's row menu.
  Q_INVOKABLE quint64 threadKey(const QString& id) const;
  Q_INVOKABLE QList<quint64> selectedKeys() const;
  // A rename the window's menu asked for, by the menus' key of the thread.
  Q_INVOKABLE void startRenameByKey(quint64 key);
  // Where a double click's rename goes: the window decides between this row and the chat header
  // (the header while the settings page is open or the sidebar is hidden). None: the row.
  void set_rename_router(std::function<void(Session&)> route) { rename_router_ = std::move(route); }

  // ---- header: search, scope, buttons ----
  Q_INVOKABLE void stepSearchSelection(int step);
  Q_INVOKABLE void openHighlightedHit();
  Q_INVOKABLE void dismissSearch();
  Q_INVOKABLE void toggleScopePicker();
  Q_INVOKABLE void stepScopeSelection(int step);
  Q_INVOKABLE void selectScopeChoice(int index);
  Q_INVOKABLE void dismissScopePicker();
  Q_INVOKABLE void newThread(bool direct);
  Q_INVOKABLE void addProject();
  Q_INVOKABLE void openProjectSettings(int project);
  // A right press on a project choice: the picker closes and the settings open on General.
  Q_INVOKABLE void openSettingsFromScopeChoice();

  // ---- options menu ----
  Q_INVOKABLE QList<qc::sidebar::OptionEntry> optionsMenu() const;
  Q_INVOKABLE void chooseOption(int index);
  Q_INVOKABLE void stepVisibleThreads(int step);

  // ---- keys of the workspace that belong to the sidebar ----
  Q_INVOKABLE void selectAdjacent(int delta);
  Q_INVOKABLE void openByPlace(int place);

  QString search_text() const { return search_text_; }
  void set_search_text(const QString& text);
  int search_selection() const { return int(search_selection_); }
  bool searching() const;
  bool has_projects() const { return !workspace_.projects().empty(); }
  int project_count() const { return int(workspace_.projects().size()); }
  SidebarHeaderView header() const;
  bool scope_picker_open() const { return scope_picker_open_; }
  QString scope_query() const { return scope_query_; }
  void set_scope_query(const QString& text);
  // Choices: -1 is all projects, else a project index.
  std::vector<int> scope_choices() const;
  QList<ScopeChoice> scope_choice_views() const;
  bool shortcut_hints() const { return shortcut_hints_; }
  void set_shortcut_hints(bool on);
  QString renaming_id() const;
  QString context_menu_id() const;
  QString new_thread_tooltip() const;
  QString group_new_thread_tooltip() const;
  toolkit::ActionTable* search_actions() { return &search_actions_; }
  toolkit::ActionTable* scope_actions() { return &scope_actions_; }
  toolkit::ActionTable* rename_actions() { return &rename_actions_; }

 signals:
  void stateChanged();
  // Asks of the window: the views of other parts act on these.
  void focusComposer(const QString& threadId);
  void focusSearch();
  void customSnoozeRequested(const QStringList& threadIds);
  void newThreadRequested(bool direct);
  void addProjectRequested();
  void projectSettingsRequested(int project);
  void settingsRequested();
  void contextMenuRequested(const QString& threadId);
  // The dialogs of the project menu; removal is the window's (prompt_remove_project).
  void renameProjectRequested(int project);
  void projectGroupingRequested(int project);
  void removeProjectRequested(int project);
  // The chat view shows the thread's timeline item (a subagent's call).
  void revealItem(const QString& threadId, int itemIndex);

 private:
  Session* find(const QString& id) const;
  void restore_state();
  void follow_workspace();
  bool is_selected(const Session* s) const;
  void set_selection(std::vector<std::uint64_t> keys);
  // The sections by the workspace's keys, as the keyboard order and the workspace's neighbour
  // choice read them.
  SidebarSections navigation_sections(const Sections& sections) const;
  void schedule();
  void changed_state();
  void watch_sessions();
  void focus(Session* s);
  SidebarRow thread_row(const SidebarEntry& e, RowForm form, int place, std::uint64_t now_ms) const;
  SidebarRow remake(const SidebarRow& row, std::uint64_t now_ms) const;
  std::vector<SidebarRow> build_rows() const;
  void append_thread(std::vector<SidebarRow>& out, const SidebarEntry& e, RowForm form, int place,
                     std::uint64_t now_ms) const;
  SidebarRow subagent_row(const Session& parent, const SubagentRow& a, std::size_t project) const;
  std::optional<SubagentRow> find_subagent(const SidebarRow& row, std::uint64_t now_ms) const;
  const SidebarRow* row_by_key(const QString& key) const;
  std::vector<std::size_t> project_display_order() const;
  void append_legacy_rows(std::vector<SidebarRow>& out, std::uint64_t now_ms) const;
  SidebarRow legacy_row(const SidebarEntry& e, int place, std::uint64_t now_ms) const;
  int place_of(const Session* s, const std::vector<Session*>& order) const;
  std::size_t terminals(const Session& s) const;

  Workspace& workspace_;
  QPointer<Workspace> workspace_alive_;
  SidebarServices services_;
  SidebarState state_;
  const Session* last_active_ = nullptr;  // compared only
  SidebarRows rows_;
  toolkit::ActionTable search_actions_;
  toolkit::ActionTable scope_actions_;
  toolkit::ActionTable rename_actions_;
  QTimer rebuild_timer_;
  QTimer tick_timer_;
  std::set<const Session*> watched_;
  mutable std::map<std::string, std::pair<QString, int>> badges_;  // monogram and colour by project name

  QString search_text_;
  std::size_t search_selection_ = 0;
  bool scope_picker_open_ = false;
  QString scope_query_;
  std::uint64_t anchor_ = 0;  // the workspace's key of the Shift anchor; 0 for none
  Session* renaming_ = nullptr;
  Session* context_menu_ = nullptr;
  std::size_t settled_limit_ = 10;
  std::set<std::string> legacy_expanded_;
  std::optional<std::pair<const Session*, Clock::time_point>> legacy_archive_;
  bool shortcut_hints_ = false;
  std::function<void(Session&)> rename_router_;
  int visible_first_ = 0;
  int visible_last_ = -1;
};

}  // namespace qc::sidebar
