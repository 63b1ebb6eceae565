#pragma once
// The window's core: the frame's layout (the sidebar column and its rail, the right panel, the
// drawer under the chat, the page that replaces the workspace), the slots features put their
// panels in, the header, the frame's menu and dialogs, and the keyboard's walk through the
// threads. It is the `FeatureHost` every feature registers with and acts through; it names none
// of them.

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
  Q_PROPERTY(qreal viewportWidth READ viewport_width WRITE set_viewport_width NOTIFY layoutChanged)
  Q_PROPERTY(qreal viewportHeight READ viewport_height WRITE set_viewport_height NOTIFY layoutChanged)
  Q_PROPERTY(bool sidebarOpen READ sidebar_open NOTIFY layoutChanged)
  Q_PROPERTY(qreal sidebarWidth READ sidebar_width NOTIFY layoutChanged)
  Q_PROPERTY(bool sidebarResizing READ sidebar_resizing NOTIFY layoutChanged)
  Q_PROPERTY(qreal drawerHeight READ drawer_height NOTIFY layoutChanged)
  Q_PROPERTY(bool drawerResizing READ drawer_resizing NOTIFY layoutChanged)
  Q_PROPERTY(bool drawerShown READ drawer_shown NOTIFY surfaceChanged)
  Q_PROPERTY(bool pageShown READ page_shown NOTIFY surfaceChanged)
  Q_PROPERTY(bool rightPanelShown READ right_panel_shown NOTIFY surfaceChanged)
  Q_PROPERTY(qreal chatMinWidth READ chat_min_width NOTIFY surfaceChanged)
  // The chat column and the right panel together, as laid out; the shown panel's width.
  Q_PROPERTY(qreal bodyWidth READ body_width WRITE set_body_width NOTIFY bodyWidthChanged)
  Q_PROPERTY(qreal rightPanelWidth READ right_panel_width NOTIFY rightPanelWidthChanged)
  // The active thread, the title and the undo bar follow the active thread and the workspace.
  Q_PROPERTY(bool hasActiveThread READ has_active_thread NOTIFY activeThreadChanged)
  // The right panel's content waits with the threads' views (its room is kept).
  Q_PROPERTY(bool threadViewsHeld READ thread_views_held NOTIFY surfaceChanged)
  Q_PROPERTY(QString windowTitle READ window_title_text NOTIFY titleChanged)
  Q_PROPERTY(QString surface READ surface_text NOTIFY surfaceChanged)  // empty: none
  Q_PROPERTY(bool numberHintsShown READ number_hints_shown NOTIFY layoutChanged)
  // The undo bar's text ("Settled 3 threads"); empty hides the bar.
  Q_PROPERTY(QString undoLabel READ undo_label NOTIFY activeThreadChanged)
  // Its button: "Ctrl+Z to undo", the key as bound.
  Q_PROPERTY(QString undoButtonText READ undo_button_text NOTIFY activeThreadChanged)
  // The actions the features answer, on the window's root item (`Actions.table`).
  Q_PROPERTY(QObject* actions READ actions CONSTANT)
  Q_PROPERTY(qc::ui::MenuListModel* headerMenu READ header_menu_model NOTIFY headerMenuChanged)
  Q_PROPERTY(qreal headerMenuX READ header_menu_x NOTIFY headerMenuChanged)
  Q_PROPERTY(qreal headerMenuY READ header_menu_y NOTIFY headerMenuChanged)
  Q_PROPERTY(qc::ui::ConfirmDialogModel* confirmDialog READ confirm_dialog_model CONSTANT)
  Q_PROPERTY(qc::ui::FrameDialogModel* frameDialog READ frame_dialog_model CONSTANT)
  Q_PROPERTY(qc::ui::ChatHeaderModel* header READ header_object CONSTANT)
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
  WindowServices& services() override { return services_; }
  QObject& lifetime() override { return *this; }
  void add_panel(Panel panel) override;
  void add_commands(CommandSource source) override;
  void on_action(toolkit::ActionTypeId action, std::function<bool(const toolkit::Action*)> handler) override;
  using FeatureHost::on_action;
  void bind_key(std::string keystroke, std::shared_ptr<const toolkit::Action> action, std::string context) override;
  void follow_settings(std::vector<std::string> keys, std::function<void(const QStringList&)> fn) override;
  void on_frame_change(FrameChange which, QObject* receiver, std::function<void()> fn) override;
  void add_state_writer(std::function<void(AppState&)> write) override { state_writers_.push_back(std::move(write)); }
  bool trigger(const toolkit::Action& action) override;
  bool trigger(toolkit::ActionTypeId action) override;
  using FeatureHost::trigger;
  void refresh() override;
  bool panel_shown(std::string_view id) const override;
  QObject* panel_model(std::string_view id, Session* thread = nullptr) const override;
  // Every palette command the features offer now.
  std::vector<CommandRow> commands() const override;

  // The QML of the panels the window opens with: the sidebar column's, the main card's (the open
  // thread's view), then the right panel's that are not surfaces (the project panel).
  std::vector<QUrl> opening_components() const;
  // While held, the threads' main views (their chat panes) are not made: the window can draw its
  // frame first. Letting go makes the active thread's and gives it the keys.
  void hold_thread_views(bool held);
  bool thread_views_held() const { return thread_views_held_; }
  // The key map the window's labels come from: the program's, else the views' engine's.
  const toolkit::KeyMap* key_map() const override;
  std::optional<std::string> shortcut_label(toolkit::ActionTypeId action, std::string_view context = {}) const override;
  using FeatureHost::shortcut_label;
  ChatHeaderModel& header() { return *header_; }
  ChatHeaderModel* header_object() const;

  // ---- layout ----
  qreal viewport_width() const override { return viewport_w_; }
  void set_viewport_width(qreal w);
  qreal viewport_height() const { return viewport_h_; }
  void set_viewport_height(qreal h);
  bool sidebar_open() const override { return state_.sidebar_open(); }
  void set_sidebar_open(bool open) override { state_.set_sidebar_open(open); }
  qreal sidebar_width() const;
  bool sidebar_resizing() const { return sidebar_resizing_; }
  // The stored height as the drawer's panel shows it in this window.
  qreal drawer_height() const;
  bool drawer_resizing() const { return drawer_drag_.has_value(); }
  bool drawer_shown() const;
  bool page_shown() const override;
  bool right_panel_shown() const;
  qreal chat_min_width() const;
  qreal body_width() const override { return body_w_; }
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
  void start_drawer_resize(qreal pointer_y) override { startDrawerResize(pointer_y); }
  void move_pointer(qreal x, qreal y) override { pointerMoved(x, y); }
  void release_pointer() override { pointerReleased(); }
  // Where the pointer is over the window: a row's menu opens there.
  Q_INVOKABLE void setPointer(qreal x, qreal y) { pointer_ = QPointF(x, y); }
  QPointF pointer() const override { return pointer_; }
  // The empty state's "New thread": in the focused project, else the project palette.
  Q_INVOKABLE void emptyStateNewThread();
  // The sidebar column's brand (every project shown again), and its footer's two pages.
  Q_INVOKABLE void clickBrand();
  Q_INVOKABLE void openSettingsPage();
  Q_INVOKABLE void openUsagePage();

  // ---- the right panel's surfaces ----
  using SurfaceInfo = ui::SurfaceInfo;
  std::vector<SurfaceInfo> surfaces() const override;
  std::optional<std::string> current_surface() const override;
  std::optional<std::string> surface_of(const Session& thread) const override;
  QString surface_text() const;
  void set_surface(std::optional<std::string> surface) override;
  void set_surface_of(const Session& thread, std::optional<std::string> surface) override;
  void toggle_surface(const std::string& surface) override;
  void toggle_right_panel() override;
  // What the hidden surfaces tell the header's live light.
  LiveState live_light() const;

  // ---- menus and dialogs ----
  void open_header_menu(Menu menu, QPointF at);
  void open_header_menu(Menu menu, QPointF at, MenuListModel::Choose on_choose);
  void open_menu(Menu menu, QPointF at, MenuChoice choose) override { open_header_menu(std::move(menu), at, std::move(choose)); }
  Q_INVOKABLE void closeHeaderMenu();
  QObject* header_menu() const { return header_menu_.get(); }
  MenuListModel* header_menu_model() const { return header_menu_.get(); }
  qreal header_menu_x() const { return header_menu_pos_.x(); }
  qreal header_menu_y() const { return header_menu_pos_.y(); }
  bool run_thread_command(const MenuAction& action) override;
  // Asks in the frame's one confirmation dialog; `action` runs only while the workspace lives.
  void ask(const std::string& message, bool destructive, std::function<void()> yes,
           std::function<void()> no = {}) override;
  void ask(const std::string& message, bool destructive, std::function<void()> yes, const ConfirmButtons& buttons);
  ConfirmDialogModel* confirm_dialog_model() { return &confirm_; }
  // A feature's dialog with content and footer buttons of its own (the commit dialog).
  void show_dialog(QString title, int width, QUrl component, DialogContent* content) override;
  FrameDialogModel* frame_dialog_model() { return &dialog_; }
  QString undo_label() const;
  QString undo_button_text() const;
  toolkit::ActionTable* actions() { return &actions_; }
  Q_INVOKABLE void undoThreadAction();

  // ---- the threads in the keyboard's order ----
  void set_thread_order(std::function<std::vector<NavEntry>()> order) override { thread_order_ = std::move(order); }
  std::vector<NavEntry> thread_order() const override;
  void focus_entry(const NavEntry& entry) override;
  // Ctrl with 1 to 9 opens the thread at that place of the order; true when the key was taken
  // (there is a thread at that place).
  Q_INVOKABLE bool numberKey(int key, int modifiers);
  // The held modifiers changed: Ctrl alone for 200 ms shows the number hints, any other
  // combination hides them at once.
  Q_INVOKABLE void modifiersChanged(int modifiers);
  // Every key of the window tells the held modifiers, whatever item (or dialog) takes it.
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool number_hints_shown() const override { return number_hints_shown_; }
  void set_hint_delay_ms(int ms) { hint_timer_.setInterval(ms); }

  // ---- keys and focus ----
  // The window's root item: where the keys go when nothing holds them.
  Q_INVOKABLE void attachRoot(QQuickItem* root);
  // The active thread's main view takes the keys (a menu, dialog or the palette closed).
  Q_INVOKABLE void focusMain();
  void focus_main() override { focusMain(); }
  void toast(std::string kind, std::string title, std::string message = {}) override;
  void show_toast(WorkspaceToast toast) override;
  void copy(const std::optional<std::string>& text, const char* notice) override;

  QObject* sidebar_panels() { return &lists_[std::size_t(Slot::SidebarColumn)]; }
  QObject* main_panels() { return &lists_[std::size_t(Slot::MainCard)]; }
  QObject* right_panels() { return &lists_[std::size_t(Slot::RightPanel)]; }
  QObject* drawer_panels() { return &lists_[std::size_t(Slot::BottomDrawer)]; }
  QObject* floating_panels() { return &lists_[std::size_t(Slot::FloatingWindow)]; }
  QObject* page_panels() { return &lists_[std::size_t(Slot::Page)]; }
  QObject* overlay_panels() { return &lists_[std::size_t(Slot::Overlay)]; }
  PanelList& panels(Slot slot) { return lists_[std::size_t(slot)]; }

 signals:
  // The active thread changed, or the workspace under it (its title, the undo bar).
  void activeThreadChanged();
  // The active thread's title changed (a title made from its first message comes without any
  // change of the workspace).
  void titleChanged();
  // Which panels show, the right panel's surface, the held thread views.
  void surfaceChanged();
  // The window's sizes (the right panel's width too), the drags of its edges and the number hints.
  void layoutChanged();
  void bodyWidthChanged();
  void rightPanelWidthChanged();
  void headerMenuChanged();

 private:
  const Panel* find_panel(std::string_view id) const;
  qreal fit_drawer_height(qreal wanted) const;
  // Announces the right panel's width when it is not the one last announced.
  void note_right_panel_width();
  // Follows the active thread's own changes for its title; announces a title not announced yet.
  void follow_active_title();
  std::uint64_t surface_key() const;
  void sync_panels();
  // Panels that hold the keys while they show (an overlay, a page, a surface of the right panel):
  // when one goes, the keys go back to the active thread's main view.
  std::vector<const Panel*> focus_holders() const;
  void keys_left_nowhere();
  static bool emptied_loader(const QQuickItem* f);
  // A thread switch: the new thread's main view takes the keys unless a page or overlay holds them.
  void keys_to_new_active();
  // The view in front takes the keys: an overlay, else the page, else the active thread's main view.
  void keys_to_front();
  // The item of the panel shown in this slot that holds the keys (an overlay, the page), none when
  // no such panel shows.
  QQuickItem* panel_item(Slot slot) const;
  // The item that has the keys (or will have them when the window is active again); none when
  // they are on the window itself.
  QQuickItem* keys_holder() const;
  // A dialog of the frame takes the keys while it shows and gives them back to what had them.
  struct DialogKeys {
    bool open = false;
    bool returning = false;  // closed, the keys not given back yet
    QPointer<QQuickItem> before;
  };
  void note_keys_before(DialogKeys& keys);
  void follow_dialog_keys(bool open, DialogKeys& keys);
  void give_keys_back(DialogKeys& keys);

  WindowServices services_;
  QPointer<Workspace> workspace_;
  WindowState state_;
  std::vector<std::unique_ptr<Feature>> features_;
  std::vector<std::unique_ptr<Panel>> panels_;
  std::array<PanelList, kSlotCount> lists_;
  std::vector<CommandSource> commands_;
  std::vector<std::function<void(AppState&)>> state_writers_;
  struct Handler {
    toolkit::ActionTypeId action;
    std::function<bool(const toolkit::Action*)> run;
  };
  std::vector<Handler> handlers_;
  // The frame's own answers, asked after every feature's (the header's rename).
  std::vector<Handler> fallbacks_;
  toolkit::ActionTable actions_;
  QPointer<QQuickItem> root_;
  bool thread_views_held_ = false;
  // The active thread the panels were last synced for: its composer takes the keys when it changes.
  std::string synced_active_;
  QPointer<Session> titled_;
  QMetaObject::Connection title_conn_;
  std::optional<std::string> shown_title_;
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
  DialogKeys confirm_keys_;
  DialogKeys dialog_keys_;
  QTimer hint_timer_;
  bool number_hints_shown_ = false;
};

}  // namespace qc::ui
