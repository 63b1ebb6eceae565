#pragma once
// The window's core: the frame's layout (the sidebar column and its rail, the right panel, the
// drawer under the chat, the page that replaces the workspace), the slots features put their
// panels in, the header's menu and the frame's dialogs, renaming, and the keyboard's walk through
// the threads. It is the `FeatureHost` every feature registers with; it names none of them.

#include <QtCore/QObject>
#include <QtCore/QPointF>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "toolkit/action_table.h"
#include "ui/workspace/confirm_dialog.h"
#include "ui/workspace/frame_dialog.h"
#include "ui/workspace/custom_snooze.h"
#include "ui/workspace/feature_host.h"
#include "ui/workspace/menu_list_model.h"
#include "ui/workspace/panel_list.h"
#include "ui/workspace/window_services.h"
#include "ui/workspace/window_state.h"
#include "workspace/thread_order.h"
#include "workspace/workspace.h"

namespace qc::ui {

class ChatHeaderModel;

// The settings the frame's commands read; the store's by default, a test's own otherwise.
struct FrameSettings {
  bool confirm_archive = true;
  bool confirm_delete = true;
  bool confirm_unpin = true;
};
FrameSettings frame_settings_from_store();

// Menus and dialogs go with deleteLater: the view may still be inside a handler of the old one.
struct LaterDelete {
  void operator()(QObject* o) const {
    if (o) o->deleteLater();
  }
};

class FrameModel : public QObject, public FeatureHost {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made with the window's services")
  Q_PROPERTY(QObject* workspace READ workspace_object CONSTANT)
  Q_PROPERTY(qreal viewportWidth READ viewport_width WRITE set_viewport_width NOTIFY changed)
  Q_PROPERTY(qreal viewportHeight READ viewport_height WRITE set_viewport_height NOTIFY changed)
  Q_PROPERTY(bool sidebarOpen READ sidebar_open NOTIFY changed)
  Q_PROPERTY(qreal sidebarWidth READ sidebar_width NOTIFY changed)
  Q_PROPERTY(bool sidebarResizing READ sidebar_resizing NOTIFY changed)
  Q_PROPERTY(qreal drawerHeight READ drawer_height NOTIFY changed)
  Q_PROPERTY(bool drawerResizing READ drawer_resizing NOTIFY changed)
  Q_PROPERTY(bool drawerShown READ drawer_shown NOTIFY changed)
  Q_PROPERTY(bool pageShown READ page_shown NOTIFY changed)
  Q_PROPERTY(bool rightPanelShown READ right_panel_shown NOTIFY changed)
  Q_PROPERTY(qreal chatMinWidth READ chat_min_width NOTIFY changed)
  // The chat column and the right panel together, as laid out; the shown panel's width.
  Q_PROPERTY(qreal bodyWidth READ body_width WRITE set_body_width NOTIFY bodyWidthChanged)
  Q_PROPERTY(qreal rightPanelWidth READ right_panel_width NOTIFY rightPanelWidthChanged)
  Q_PROPERTY(bool hasActiveThread READ has_active_thread NOTIFY changed)
  // The right panel's content waits with the threads' views (its room is kept).
  Q_PROPERTY(bool threadViewsHeld READ thread_views_held NOTIFY changed)
  Q_PROPERTY(QString windowTitle READ window_title_text NOTIFY changed)
  Q_PROPERTY(QString surface READ surface_text NOTIFY changed)  // empty: none
  Q_PROPERTY(bool numberHintsShown READ number_hints_shown NOTIFY changed)
  Q_PROPERTY(bool renaming READ renaming NOTIFY changed)
  Q_PROPERTY(bool renameFromSidebar READ rename_from_sidebar NOTIFY changed)
  // The undo bar's text ("Settled 3 threads"); empty hides the bar.
  Q_PROPERTY(QString undoLabel READ undo_label NOTIFY changed)
  // Its button: "Ctrl+Z to undo", the key as bound.
  Q_PROPERTY(QString undoButtonText READ undo_button_text NOTIFY changed)
  // The actions the features answer, on the window's root item (`Actions.table`).
  Q_PROPERTY(QObject* actions READ actions CONSTANT)
  Q_PROPERTY(QObject* headerMenu READ header_menu NOTIFY headerMenuChanged)
  Q_PROPERTY(qreal headerMenuX READ header_menu_x NOTIFY headerMenuChanged)
  Q_PROPERTY(qreal headerMenuY READ header_menu_y NOTIFY headerMenuChanged)
  Q_PROPERTY(QObject* confirmDialog READ confirm_dialog CONSTANT)
  Q_PROPERTY(QObject* frameDialog READ frame_dialog CONSTANT)
  Q_PROPERTY(QObject* snoozeDialog READ snooze_dialog NOTIFY snoozeDialogChanged)
  Q_PROPERTY(QObject* header READ header_object CONSTANT)
  // The panels of each slot that have been made.
  Q_PROPERTY(QObject* sidebarPanels READ sidebar_panels CONSTANT)
  Q_PROPERTY(QObject* mainPanels READ main_panels CONSTANT)
  Q_PROPERTY(QObject* rightPanels READ right_panels CONSTANT)
  Q_PROPERTY(QObject* drawerPanels READ drawer_panels CONSTANT)
  Q_PROPERTY(QObject* floatingPanels READ floating_panels CONSTANT)
  Q_PROPERTY(QObject* pagePanels READ page_panels CONSTANT)
  Q_PROPERTY(QObject* overlayPanels READ overlay_panels CONSTANT)

 public:
  FrameModel(WindowServices services, QObject* parent = nullptr);
  ~FrameModel() override;

  // Registers a feature (the frame keeps it); before the root view loads.
  void add_feature(std::unique_ptr<Feature> feature);
  // The registered feature of that type, or null.
  template <typename F>
  F* feature() const {
    for (const auto& f : features_)
      if (auto* found = dynamic_cast<F*>(f.get())) return found;
    return nullptr;
  }

  Workspace* workspace() const { return workspace_; }
  QObject* workspace_object() const { return workspace_; }
  WindowState& window_state() { return state_; }
  const WindowState& window_state() const { return state_; }
  void set_settings(std::function<FrameSettings()> settings) { settings_ = std::move(settings); }

  // ---- FeatureHost ----
  FrameModel& frame() override { return *this; }
  WindowServices& services() override { return services_; }
  void add_panel(Panel panel) override;
  void add_commands(CommandSource source) override;
  void on_action(toolkit::ActionTypeId action, std::function<bool()> handler) override;
  using FeatureHost::on_action;
  void bind_key(std::string keystroke, std::shared_ptr<const toolkit::Action> action, std::string context) override;
  void follow_settings(std::vector<std::string> keys, std::function<void(const QStringList&)> fn) override;
  bool trigger(toolkit::ActionTypeId action) override;
  using FeatureHost::trigger;
  void refresh() override;
  bool panel_shown(std::string_view id) const override;
  QObject* panel_model(std::string_view id, Session* thread = nullptr) const override;

  // The QML of the panels the window opens with: the sidebar column's, the main card's (the open
  // thread's view), then the right panel's that are not surfaces (the project panel).
  std::vector<QUrl> opening_components() const;
  // While held, the threads' main views (their chat panes) are not made: the window can draw its
  // frame first. Letting go makes the active thread's and gives it the keys.
  void hold_thread_views(bool held);
  bool thread_views_held() const { return thread_views_held_; }
  // Every palette command the features offer now.
  std::vector<CommandRow> commands() const;
  // The key map the window's labels come from: the program's, else the views' engine's.
  const toolkit::KeyMap* key_map() const;
  // The label of the key bound to an action ("Ctrl+Shift+M"), in a key context; none unbound.
  std::optional<std::string> shortcut_label(toolkit::ActionTypeId action, std::string_view context = {}) const;
  template <typename A>
  std::optional<std::string> shortcut_label(std::string_view context = {}) const {
    return shortcut_label(A::static_type_id(), context);
  }
  ChatHeaderModel& header() { return *header_; }
  QObject* header_object() const;

  // ---- layout ----
  qreal viewport_width() const { return viewport_w_; }
  void set_viewport_width(qreal w);
  qreal viewport_height() const { return viewport_h_; }
  void set_viewport_height(qreal h);
  bool sidebar_open() const { return state_.sidebar_open(); }
  qreal sidebar_width() const;
  bool sidebar_resizing() const { return sidebar_resizing_; }
  // The stored height, rounded, in [180, max(180, three quarters of the window)].
  qreal drawer_height() const;
  bool drawer_resizing() const { return drawer_drag_.has_value(); }
  bool drawer_shown() const;
  bool page_shown() const;
  void close_page() { emit pageCloseRequested(); }
  bool right_panel_shown() const;
  qreal chat_min_width() const;
  qreal body_width() const { return body_w_; }
  void set_body_width(qreal w);
  qreal right_panel_width() const;
  bool has_active_thread() const;
  QString window_title_text() const;

  Q_INVOKABLE void toggleSidebar();
  Q_INVOKABLE void startSidebarResize();
  Q_INVOKABLE void resetSidebarWidth();
  Q_INVOKABLE void startDrawerResize(qreal pointer_y);
  Q_INVOKABLE void pointerMoved(qreal x, qreal y);
  Q_INVOKABLE void pointerReleased();
  // Where the pointer is over the window: a row's menu opens there.
  Q_INVOKABLE void setPointer(qreal x, qreal y) { pointer_ = QPointF(x, y); }
  QPointF pointer() const { return pointer_; }
  // The empty state's "New thread": in the focused project, else the project palette.
  Q_INVOKABLE void emptyStateNewThread();

  // ---- the right panel's surfaces ----
  struct SurfaceInfo {
    std::string id;
    SurfaceEntry entry;
    bool available = true;
  };
  std::vector<SurfaceInfo> surfaces() const;
  // The active thread's surface (the window's own without a thread).
  std::optional<std::string> current_surface() const;
  QString surface_text() const;
  // A surface that cannot open for the active thread is not set.
  void set_surface(std::optional<std::string> surface);
  // Another thread's surface (a panel of that thread asks for it).
  void set_surface_of(const Session& thread, std::optional<std::string> surface);
  void toggle_surface(const std::string& surface);
  // The right panel's toggle: the surface picker, or nothing when a surface shows.
  void toggle_right_panel();
  // What the hidden surfaces tell the header's live light.
  LiveState live_light() const;

  // ---- menus and dialogs ----
  void open_header_menu(Menu menu, QPointF at);
  void open_header_menu(Menu menu, QPointF at, MenuListModel::Choose on_choose);
  Q_INVOKABLE void closeHeaderMenu();
  QObject* header_menu() const { return header_menu_.get(); }
  MenuListModel* header_menu_model() const { return header_menu_.get(); }
  qreal header_menu_x() const { return header_menu_pos_.x(); }
  qreal header_menu_y() const { return header_menu_pos_.y(); }
  // Asks in the frame's one confirmation dialog; `action` runs only while the workspace lives.
  void ask(const std::string& message, bool destructive, std::function<void()> action,
           const ConfirmButtons& buttons = {});
  ConfirmDialogModel* confirm_dialog_model() { return &confirm_; }
  // A feature's dialog with content and footer buttons of its own (the commit dialog).
  FrameDialogModel* frame_dialog_model() { return &dialog_; }
  QObject* frame_dialog() { return &dialog_; }
  QObject* confirm_dialog() { return &confirm_; }
  void open_custom_snooze(std::vector<std::uint64_t> threads);
  Q_INVOKABLE void closeSnoozeDialog();
  CustomSnoozeModel* snooze_dialog_model() const { return snooze_.get(); }
  QObject* snooze_dialog() const { return snooze_.get(); }
  // A right click on a sidebar row at a window position: a draft's menu, the thread's, or the
  // selection's when the row is one of the selected threads (`selection`, in selection order);
  // `grouped` for the grouped list.
  void open_row_menu(std::uint64_t thread, const std::vector<std::uint64_t>& selection, bool grouped, QPointF at);
  Menu row_menu(Session& thread, const std::vector<Session*>& selection, bool grouped) const;
  // Runs a chosen menu entry's command on the threads it captured (looked up again).
  void run(const MenuAction& action);
  QString undo_label() const;
  QString undo_button_text() const;
  toolkit::ActionTable* actions() { return &actions_; }
  Q_INVOKABLE void undoThreadAction();

  // ---- renaming in place (the header's field or the sidebar's) ----
  void start_rename(Session* session, bool from_sidebar);
  Q_INVOKABLE void commitRename(const QString& text);
  Q_INVOKABLE void cancelRename();
  bool renaming() const { return rename_key_.has_value(); }
  bool rename_from_sidebar() const { return rename_from_sidebar_; }
  std::optional<std::uint64_t> rename_key() const { return rename_key_; }

  // ---- the threads in the keyboard's order ----
  // The sidebar supplies it; without one, every listed thread in project order.
  void set_thread_order(std::function<std::vector<NavEntry>()> order) { thread_order_ = std::move(order); }
  std::vector<NavEntry> thread_order() const;
  void focus_entry(const NavEntry& entry);
  // Ctrl with 1 to 9 opens the thread at that place of the order; true when the key was taken
  // (there is a thread at that place).
  Q_INVOKABLE bool numberKey(int key, int modifiers);
  // The held modifiers changed: Ctrl alone for 200 ms shows the number hints, any other
  // combination hides them at once.
  Q_INVOKABLE void modifiersChanged(int modifiers);
  bool number_hints_shown() const { return number_hints_shown_; }
  void set_hint_delay_ms(int ms) { hint_timer_.setInterval(ms); }

  // ---- keys and focus ----
  // The window's root item: where the keys go when nothing holds them.
  Q_INVOKABLE void attachRoot(QQuickItem* root);
  // The active thread's main view takes the keys (a menu, dialog or the palette closed).
  Q_INVOKABLE void focusMain();
  // The same for a thread by id, when it is the one shown.
  void focus_main_of(const QString& thread_id);
  // A new thread now, or the palette's choice of project (Ctrl+N, Ctrl+Shift+N, the sidebar's).
  void start_thread_or_choose_project(bool always);
  // The view of that thread shows the timeline item, when it is the one shown.
  void reveal_item(const std::string& thread_id, std::size_t item);
  // Changes of the window's state reach every view over the workspace.
  void redraw_workspace();
  void toast(std::string kind, std::string title, std::string message = {});
  void copy(const std::optional<std::string>& text, const char* notice);

  QObject* sidebar_panels() { return &lists_[std::size_t(Slot::SidebarColumn)]; }
  QObject* main_panels() { return &lists_[std::size_t(Slot::MainCard)]; }
  QObject* right_panels() { return &lists_[std::size_t(Slot::RightPanel)]; }
  QObject* drawer_panels() { return &lists_[std::size_t(Slot::BottomDrawer)]; }
  QObject* floating_panels() { return &lists_[std::size_t(Slot::FloatingWindow)]; }
  QObject* page_panels() { return &lists_[std::size_t(Slot::Page)]; }
  QObject* overlay_panels() { return &lists_[std::size_t(Slot::Overlay)]; }
  PanelList& panels(Slot slot) { return lists_[std::size_t(slot)]; }

 signals:
  void changed();
  void bodyWidthChanged();
  void rightPanelWidthChanged();
  void headerMenuChanged();
  void snoozeDialogChanged();
  // The sidebar's rename field for this thread (the sidebar draws it).
  void sidebarRenameRequested(quint64 thread);
  // For the main view of that thread (the main-card feature answers).
  void mainFocusRequested(const QString& threadId);
  void itemRevealRequested(const QString& threadId, int itemIndex);
  // Text for the composer of that thread's chat ("Add to chat" of a terminal).
  void composerTextRequested(const QString& threadId, const QString& text);
  // Requests for whichever feature answers them: the palette on a page ("main", "theme",
  // "new-thread", "new-project"), the settings window on a page (for a project's folder, or the
  // whole program when empty).
  void paletteRequested(const QString& page);
  void settingsRequested(const QString& page, const QString& project);
  // The page in place of the workspace should close (the keys go to the sidebar's search).
  void pageCloseRequested();

 private:
  const Panel* find_panel(std::string_view id) const;
  // Announces the right panel's width when it is not the one last announced.
  void note_right_panel_width();
  std::uint64_t surface_key() const;
  void sync_panels();
  // Panels that hold the keys while they show (an overlay, a page, a surface of the right panel):
  // when one goes, the keys go back to the active thread's main view.
  std::vector<const Panel*> focus_holders() const;
  void keys_left_nowhere();
  // A thread switch: the new thread's main view takes the keys unless a page or overlay holds them.
  void keys_to_new_active();
  std::vector<Session*> sessions_of(const MenuAction& action) const;

  WindowServices services_;
  QPointer<Workspace> workspace_;
  WindowState state_;
  std::vector<std::unique_ptr<Feature>> features_;
  std::vector<std::unique_ptr<Panel>> panels_;
  std::array<PanelList, kSlotCount> lists_;
  std::vector<CommandSource> commands_;
  struct Handler {
    toolkit::ActionTypeId action;
    std::function<bool()> run;
  };
  std::vector<Handler> handlers_;
  toolkit::ActionTable actions_;
  QPointer<QQuickItem> root_;
  bool thread_views_held_ = false;
  // The active thread the panels were last synced for: its composer takes the keys when it changes.
  std::string synced_active_;
  std::function<FrameSettings()> settings_ = frame_settings_from_store;
  std::function<std::vector<NavEntry>()> thread_order_;
  std::unique_ptr<ChatHeaderModel> header_;

  qreal viewport_w_ = 0;
  qreal viewport_h_ = 0;
  qreal body_w_ = 0;
  qreal right_w_ = -1;  // the right panel's width last announced
  bool width_checked_ = false;
  bool sidebar_resizing_ = false;
  struct DrawerDrag {
    float start_height;
    float start_y;
  };
  std::optional<DrawerDrag> drawer_drag_;
  QPointF pointer_;
  bool syncing_ = false;

  std::unique_ptr<MenuListModel, LaterDelete> header_menu_;
  QPointF header_menu_pos_;
  ConfirmDialogModel confirm_;
  FrameDialogModel dialog_;
  std::unique_ptr<CustomSnoozeModel, LaterDelete> snooze_;
  QTimer hint_timer_;
  bool number_hints_shown_ = false;
  std::optional<std::uint64_t> rename_key_;
  bool rename_from_sidebar_ = false;
};

}  // namespace qc::ui
