#pragma once
// The view model of the workspace frame: which regions show, the sidebar's width and its drag,
// the terminal height drag, the right panel's surface, the empty state, the header menu and the
// frame's dialogs (confirmations, custom snooze). QML binds to it and forwards input; the rules
// are in frame_rules.h and the workspace.

#include <QtCore/QObject>
#include <QtCore/QPointF>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>
#include <QtQml/qqml.h>
#include <QtQuick/QQuickItem>

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "toolkit/action_table.h"
#include "toolkit/key_map.h"
#include "ui/sidebar/subagent_rows.h"
#include "ui/palette/command_palette.h"
#include "ui/sidebar/sidebar_model.h"
#include "ui/workspace/confirm_dialog.h"
#include "ui/workspace/custom_snooze.h"
#include "ui/workspace/floating_device.h"
#include "ui/workspace/menu_list_model.h"
#include "workspace/thread_order.h"
#include "workspace/workspace.h"

namespace qc::ui {

// The settings the frame's commands read; the store's by default, a test's own otherwise.
struct FrameSettings {
  bool confirm_archive = true;
  bool confirm_delete = true;
  bool confirm_unpin = true;
  bool show_costs = true;
};
FrameSettings frame_settings_from_store();

// Menus and dialogs go with deleteLater: the view may still be inside a handler of the old one.
struct LaterDelete {
  void operator()(QObject* o) const {
    if (o) o->deleteLater();
  }
};

class FrameModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QObject* workspace READ workspace_object WRITE set_workspace NOTIFY workspaceChanged)
  Q_PROPERTY(qreal viewportWidth READ viewport_width WRITE set_viewport_width NOTIFY changed)
  Q_PROPERTY(qreal viewportHeight READ viewport_height WRITE set_viewport_height NOTIFY changed)
  Q_PROPERTY(bool sidebarOpen READ sidebar_open NOTIFY changed)
  Q_PROPERTY(qreal sidebarWidth READ sidebar_width NOTIFY changed)
  Q_PROPERTY(bool sidebarResizing READ sidebar_resizing NOTIFY changed)
  Q_PROPERTY(qreal terminalHeight READ terminal_height NOTIFY changed)
  Q_PROPERTY(bool terminalResizing READ terminal_resizing NOTIFY changed)
  Q_PROPERTY(bool settingsOpen READ settings_open NOTIFY changed)
  Q_PROPERTY(QString settingsPage READ settings_page NOTIFY changed)
  Q_PROPERTY(bool projectPanelOpen READ project_panel_open NOTIFY changed)
  Q_PROPERTY(bool projectPanelShown READ project_panel_shown NOTIFY changed)
  Q_PROPERTY(int surface READ surface_value NOTIFY changed)  // -1: none
  Q_PROPERTY(qreal chatMinWidth READ chat_min_width NOTIFY changed)
  Q_PROPERTY(bool hasActiveThread READ has_active_thread NOTIFY changed)
  Q_PROPERTY(QString activeTitle READ active_title NOTIFY changed)
  Q_PROPERTY(QString windowTitle READ window_title_text NOTIFY changed)
  Q_PROPERTY(QString projectName READ project_name NOTIFY changed)
  Q_PROPERTY(QString projectPath READ project_path NOTIFY changed)
  Q_PROPERTY(bool projectIsGit READ project_is_git NOTIFY changed)
  Q_PROPERTY(QString projectBranch READ project_branch NOTIFY changed)
  Q_PROPERTY(QString projectChanges READ project_changes NOTIFY changed)
  // "none" (no repository), "worktree", "menu" (a local folder's branch switcher) or "plain".
  Q_PROPERTY(QString branchForm READ branch_form NOTIFY changed)
  Q_PROPERTY(QString panelFolder READ panel_folder NOTIFY changed)
  Q_PROPERTY(bool environmentRemote READ environment_remote NOTIFY changed)
  Q_PROPERTY(QString environmentLabel READ environment_label NOTIFY changed)
  Q_PROPERTY(bool editorFound READ editor_found NOTIFY changed)
  Q_PROPERTY(QString openEditorLabel READ open_editor_label NOTIFY changed)
  Q_PROPERTY(QString pullRequestLabel READ pull_request_label NOTIFY changed)  // empty: no row
  Q_PROPERTY(QString pullRequestState READ pull_request_state NOTIFY changed)
  Q_PROPERTY(QString threadCost READ thread_cost NOTIFY changed)  // empty: no row
  Q_PROPERTY(bool canOpenTerminal READ can_open_terminal NOTIFY changed)
  Q_PROPERTY(QVariantList surfaceRows READ surface_rows NOTIFY changed)
  Q_PROPERTY(QVariantList subagentRows READ subagent_rows NOTIFY changed)
  Q_PROPERTY(int subagentsRunning READ subagents_running NOTIFY changed)
  Q_PROPERTY(QString workingPill READ working_pill_text NOTIFY changed)
  Q_PROPERTY(QString finishedTitle READ finished_title_text NOTIFY changed)
  Q_PROPERTY(bool paletteOpen READ palette_open NOTIFY changed)
  Q_PROPERTY(QObject* palette READ palette_object NOTIFY paletteChanged)
  Q_PROPERTY(QObject* headerMenu READ header_menu NOTIFY headerMenuChanged)
  Q_PROPERTY(qreal headerMenuX READ header_menu_x NOTIFY headerMenuChanged)
  Q_PROPERTY(qreal headerMenuY READ header_menu_y NOTIFY headerMenuChanged)
  Q_PROPERTY(QObject* confirmDialog READ confirm_dialog CONSTANT)
  Q_PROPERTY(QObject* snoozeDialog READ snooze_dialog NOTIFY snoozeDialogChanged)
  Q_PROPERTY(QObject* deviceFloat READ device_float_object CONSTANT)
  Q_PROPERTY(bool terminalDrawerOpen READ terminal_drawer_open NOTIFY changed)
  Q_PROPERTY(bool numberHintsShown READ number_hints_shown NOTIFY changed)
  Q_PROPERTY(bool renaming READ renaming NOTIFY changed)
  // The undo bar's text ("Settled 3 threads"); empty hides the bar.
  Q_PROPERTY(QString undoLabel READ undo_label NOTIFY changed)
  // Its button: "Ctrl+Z to undo", the key as bound.
  Q_PROPERTY(QString undoButtonText READ undo_button_text NOTIFY changed)
  // The workspace's actions, on the workspace's root item (`Actions.table`).
  Q_PROPERTY(QObject* actions READ actions CONSTANT)
  Q_PROPERTY(bool renameFromSidebar READ rename_from_sidebar NOTIFY changed)
  // The sidebar whose requests the frame answers (frame_sidebar.cpp); none in a bare frame.
  Q_PROPERTY(QObject* sidebar READ sidebar_object WRITE set_sidebar NOTIFY sidebarChanged)
  // The project folder the settings page is scoped to; empty for the whole program.
  Q_PROPERTY(QString settingsProject READ settings_project NOTIFY changed)

 public:
  explicit FrameModel(QObject* parent = nullptr);
  ~FrameModel() override;

  Workspace* workspace() const { return workspace_; }
  QObject* workspace_object() const { return workspace_; }
  void set_workspace(QObject* workspace);
  void set_settings(std::function<FrameSettings()> settings) { settings_ = std::move(settings); }
  // The clipboard; the application's by default.
  void set_clipboard(std::function<void(const QString&)> clipboard) { clipboard_ = std::move(clipboard); }
  // The key map the frame's views label their shortcuts from: the one given, else its engine's.
  void set_key_map(const toolkit::KeyMap* keys) { key_map_ = keys; }
  const toolkit::KeyMap* key_map() const;

  qreal viewport_width() const { return viewport_w_; }
  void set_viewport_width(qreal w);
  qreal viewport_height() const { return viewport_h_; }
  void set_viewport_height(qreal h);

  bool sidebar_open() const;
  qreal sidebar_width() const;
  bool sidebar_resizing() const { return sidebar_resizing_; }
  qreal terminal_height() const;
  bool terminal_resizing() const { return terminal_drag_.has_value(); }
  bool settings_open() const { return settings_open_; }
  QString settings_page() const { return settings_page_; }
  bool project_panel_open() const { return project_panel_open_; }
  bool project_panel_shown() const;
  std::optional<Surface> current_surface() const;
  int surface_value() const;
  qreal chat_min_width() const;
  bool has_active_thread() const;
  QString active_title() const;
  QString window_title_text() const;
  QString project_name() const;
  QString project_path() const;
  bool can_open_terminal() const;
  bool project_is_git() const;
  QString project_branch() const;
  QString project_changes() const;  // "+12 \u221240"
  QString branch_form() const;
  QString panel_folder() const;     // "~/src/app"
  bool environment_remote() const;
  QString environment_label() const;  // this machine's name, or the linked environment's
  bool editor_found() const;
  QString open_editor_label() const;  // "Open in Zed"
  // The preferred editor on the panel's folder; the menu lists every detected editor.
  Q_INVOKABLE void openEditor();
  Menu editor_menu() const;
  Q_INVOKABLE void openEditorMenu(qreal x, qreal y);
  const Project* focused_project() const;
  QString pull_request_label() const;  // "Pull request #12"
  QString pull_request_state() const;  // "Merged", "Closed" or "Open"
  QString thread_cost() const;         // "$0.1250"
  // Opens the active thread's pull request in the browser; only an http(s) address is handed on.
  Q_INVOKABLE bool openPullRequest();
  void set_url_opener(std::function<void(const QUrl&)> open) { open_url_ = std::move(open); }
  QVariantList surface_rows() const;
  QVariantList subagent_rows() const;
  int subagents_running() const;
  QString working_pill_text() const;
  // A row of the subagents panel, by its key: a delegated child opens its thread, any other shows
  // its call in the active thread's transcript (`revealItem`); the stop control stops its target.
  Q_INVOKABLE void openSubagent(const QString& key);
  Q_INVOKABLE void stopSubagent(const QString& key);
  QString finished_title_text() const;
  bool palette_open() const { return palette_ != nullptr; }
  palette::CommandPalette* command_palette() const { return palette_.get(); }
  QObject* palette_object() const { return palette_.get(); }
  // What the palette's commands reach besides the workspace (the settings store's by default).
  void set_palette_services(palette::PaletteServices services) { palette_services_ = std::move(services); }
  // Opens a fresh palette on the page, in place of one still open.
  void open_palette(palette::PalettePage page);
  QObject* header_menu() const { return header_menu_.get(); }
  MenuListModel* header_menu_model() const { return header_menu_.get(); }
  qreal header_menu_x() const { return header_menu_pos_.x(); }
  qreal header_menu_y() const { return header_menu_pos_.y(); }
  ConfirmDialogModel* confirm_dialog_model() { return &confirm_; }
  QObject* confirm_dialog() { return &confirm_; }
  CustomSnoozeModel* snooze_dialog_model() const { return snooze_.get(); }
  FloatingDevice& device_float() { return device_float_; }
  QObject* device_float_object() { return &device_float_; }
  QObject* snooze_dialog() const { return snooze_.get(); }
  bool terminal_drawer_open() const { return terminal_drawer_open_; }
  bool renaming() const { return rename_key_.has_value(); }
  bool rename_from_sidebar() const { return rename_from_sidebar_; }
  std::optional<std::uint64_t> rename_key() const { return rename_key_; }

  // ---- pointer: the sidebar rail, the terminal drawer's edge ----
  Q_INVOKABLE void startSidebarResize();
  Q_INVOKABLE void resetSidebarWidth();
  Q_INVOKABLE void startTerminalResize(qreal pointer_y);
  Q_INVOKABLE void pointerMoved(qreal x, qreal y);
  Q_INVOKABLE void pointerReleased();

  // ---- the workspace's actions ----
  Q_INVOKABLE void toggleSidebar();
  Q_INVOKABLE void toggleProjectPanel();
  Q_INVOKABLE void toggleRightPanel();
  Q_INVOKABLE void toggleSurface(int surface);
  Q_INVOKABLE void setSurface(int surface);
  Q_INVOKABLE void closeRailSurface();
  // A key typed in the surface picker; true when the picker took it.
  Q_INVOKABLE bool surfacePickerKey(const QString& key, int modifiers);
  Q_INVOKABLE void emptyStateNewThread();
  Q_INVOKABLE void toggleTerminalDrawer();
  Q_INVOKABLE void toggleSettings();
  Q_INVOKABLE void openSettingsPage(const QString& page);
  // "main", "theme", "new-thread" or "new-project".
  Q_INVOKABLE void openPalette(const QString& page);
  Q_INVOKABLE void closePalette();
  Q_INVOKABLE void togglePalette();

  // ---- key-bound actions ----
  // The frame's handlers by action type; running one answers false when it passes the action on.
  toolkit::ActionTable* actions() { return &actions_; }
  Q_INVOKABLE void undoThreadAction() {
    if (workspace_) workspace_->undo_thread_action();
  }
  QString undo_label() const {
    const auto label = workspace_ ? workspace_->undo_bar_label() : std::nullopt;
    return label ? QString::fromStdString(*label) : QString();
  }
  QString undo_button_text() const;
  // The threads in the sidebar's order (the sidebar supplies it; without one, every listed thread
  // in project order).
  void set_thread_order(std::function<std::vector<NavEntry>()> order) { thread_order_ = std::move(order); }
  std::vector<NavEntry> thread_order() const;
  // Ctrl with 1 to 9 opens the thread at that place of the order; true when the key was taken.
  Q_INVOKABLE bool numberKey(int key, int modifiers);
  // The held modifiers changed: Ctrl alone for 200 ms shows the sidebar's number hints, any
  // other combination hides them at once.
  Q_INVOKABLE void modifiersChanged(int modifiers);
  bool number_hints_shown() const { return number_hints_shown_; }
  void set_hint_delay_ms(int ms) { hint_timer_.setInterval(ms); }
  // A new thread now, or the palette's choice of project (Ctrl+N, Ctrl+Shift+N).
  void start_thread_or_choose_project(bool always);

  // ---- menus and their commands ----
  // Opens `menu` as the frame's header menu at a window position (replacing one still open).
  void open_header_menu(Menu menu, QPointF at);
  void open_header_menu(Menu menu, QPointF at, MenuListModel::Choose on_choose);
  // The project panel's branch menu: "Switch branch", then the folder's local branches, the
  // current one checked; choosing one switches the folder to it.
  Menu branch_menu() const;
  Q_INVOKABLE void openBranchMenu(qreal x, qreal y);
  Q_INVOKABLE void closeHeaderMenu();
  // A right click on a sidebar row at a window position: a draft's menu, the thread's, or the
  // selection's when the row is one of the selected threads the sidebar lists (`selection`, in
  // selection order); `grouped` for the grouped list.
  Q_INVOKABLE void openRowMenu(quint64 thread, const QVariantList& selection, bool grouped, qreal x, qreal y);
  Menu row_menu(Session& thread, const std::vector<Session*>& selection, bool grouped) const;
  // Runs a chosen menu entry's command on the threads it captured.
  void run(const MenuAction& action);
  // Renaming in place (the header's field or the sidebar's).
  void start_rename(Session* session, bool from_sidebar);
  Q_INVOKABLE void commitRename(const QString& text);
  Q_INVOKABLE void cancelRename();
  Q_INVOKABLE void closeSnoozeDialog();
  // The sidebar's "Remove project": asked first (and then about the worktrees only its threads use).
  Q_INVOKABLE void removeProject(int project);

  // ---- the sidebar's requests ----
  QObject* sidebar_object() const;
  sidebar::SidebarModel* sidebar() const { return sidebar_; }
  void set_sidebar(QObject* sidebar);
  QString settings_project() const { return settings_project_; }
  // The settings page scoped to a project (the project menu and the scope picker pass "General").
  Q_INVOKABLE void openProjectSettings(int project, const QString& page);
  // The palette's new-project page, opened afresh.
  Q_INVOKABLE void addProject();
  // The custom snooze dialog for threads by id; unknown ids are skipped.
  Q_INVOKABLE void customSnooze(const QStringList& thread_ids);

 signals:
  void workspaceChanged();
  void changed();
  void headerMenuChanged();
  void snoozeDialogChanged();
  void paletteChanged();
  // The sidebar's rename field for this thread (the sidebar draws it).
  void sidebarRenameRequested(quint64 thread);
  // The chat view of that thread shows its timeline item (a subagent's call).
  void revealItem(const QString& threadId, int itemIndex);
  void sidebarChanged();

 private:
  struct PanelFacts {
    std::string folder;
    std::optional<git::GitFacts> git;
    bool worktree = false;
    bool remote = false;
  };
  PanelFacts panel_facts() const;
  std::uint64_t now_ms() const;
  std::vector<sidebar::SubagentRow> active_subagents() const;
  QVariant subagent_row_map(const sidebar::SubagentRow& row) const;
  void redraw_workspace();
  // The device panels follow the active thread, its surface and the settings view.
  void sync_devices();
  void toast(std::string kind, std::string title, std::string message = {});
  void copy(const std::optional<std::string>& text, const char* notice);
  std::vector<Session*> sessions_of(const MenuAction& action) const;
  void ask(const std::string& message, bool destructive, std::function<void()> action,
           const ConfirmButtons& buttons = {});
  void open_custom_snooze(std::vector<std::uint64_t> threads);

  void add_actions();
  void focus_entry(const NavEntry& entry);
  // Leaves the settings page, shows the sidebar and puts the keys into its search field.
  void focus_sidebar_search();
  void push_hints_to_sidebar();

  QPointer<sidebar::SidebarModel> sidebar_;
  std::vector<QMetaObject::Connection> sidebar_links_;
  QString settings_project_;

  QPointer<Workspace> workspace_;
  toolkit::ActionTable actions_;
  const toolkit::KeyMap* key_map_ = nullptr;
  std::function<std::vector<NavEntry>()> thread_order_;
  QMetaObject::Connection ws_changed_, ws_redraw_, ws_ready_, ws_snooze_, ws_settings_;
  std::function<FrameSettings()> settings_ = frame_settings_from_store;
  std::function<void(const QString&)> clipboard_;
  std::function<void(const QUrl&)> open_url_;
  qreal viewport_w_ = 0;
  qreal viewport_h_ = 0;
  bool width_checked_ = false;
  bool sidebar_resizing_ = false;
  struct TerminalDrag {
    float start_height;
    float start_y;
  };
  std::optional<TerminalDrag> terminal_drag_;
  bool settings_open_ = false;
  QString settings_page_;
  bool project_panel_open_ = true;
  bool terminal_drawer_open_ = false;
  std::unique_ptr<palette::CommandPalette, LaterDelete> palette_;
  palette::PaletteServices palette_services_ = palette::PaletteServices::defaults();
  std::unique_ptr<MenuListModel, LaterDelete> header_menu_;
  QPointF header_menu_pos_;
  ConfirmDialogModel confirm_;
  FloatingDevice device_float_;
  std::unique_ptr<CustomSnoozeModel, LaterDelete> snooze_;
  QTimer hint_timer_;
  bool number_hints_shown_ = false;
  std::optional<std::uint64_t> rename_key_;
  bool rename_from_sidebar_ = false;
};

}  // namespace qc::ui
