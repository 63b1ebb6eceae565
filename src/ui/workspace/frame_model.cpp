#include "ui/workspace/frame_model.h"

#include <QtGui/QClipboard>
#include <QtGui/QDesktopServices>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickWindow>

#include <algorithm>
#include <cmath>

#include "actions/actions.h"
#include "settings/settings_service.h"
#include "store/settings_store.h"
#include "toolkit/key_map.h"
#include "ui/workspace/chat_header_model.h"
#include "ui/workspace/frame_rules.h"
#include "ui/workspace/window_actions.h"
#include "workspace/thread_status.h"
#include "workspace/workspace_housekeeping.h"
#include "workspace/workspace_thread_actions.h"
#include "workspace/workspace_undo.h"

namespace qc::ui {

FrameSettings frame_settings_from_store() {
  return {settings_store::confirm_archive(), settings_store::confirm_delete(), settings_store::confirm_unpin()};
}

FrameModel::FrameModel(WindowServices services, QObject* parent)
    : QObject(parent), services_(std::move(services)), workspace_(services_.workspace),
      header_(std::make_unique<ChatHeaderModel>()) {
  QQmlEngine::setObjectOwnership(header_.get(), QQmlEngine::CppOwnership);
  header_->set_frame(this);
  if (!services_.open_url) services_.open_url = [](const QUrl& url) { QDesktopServices::openUrl(url); };
  if (!services_.clipboard)
    services_.clipboard = [](const QString& text) {
      if (QClipboard* c = QGuiApplication::clipboard()) c->setText(text);
    };
  hint_timer_.setSingleShot(true);
  hint_timer_.setInterval(200);
  connect(&hint_timer_, &QTimer::timeout, this, [this] {
    number_hints_shown_ = true;
    emit layoutChanged();
  });
  QQmlEngine::setObjectOwnership(&confirm_, QQmlEngine::CppOwnership);
  QQmlEngine::setObjectOwnership(&dialog_, QQmlEngine::CppOwnership);
  // A dialog notes who has the keys before its view takes them, and gives them back when it closes.
  connect(&confirm_, &ConfirmDialogModel::opening, this, [this] { note_keys_before(confirm_keys_); });
  connect(&dialog_, &FrameDialogModel::opening, this, [this] { note_keys_before(dialog_keys_); });
  connect(&confirm_, &ConfirmDialogModel::changed, this,
          [this] { follow_dialog_keys(confirm_.is_open(), confirm_keys_); });
  connect(&dialog_, &FrameDialogModel::changed, this, [this] { follow_dialog_keys(dialog_.is_open(), dialog_keys_); });
  QQmlEngine::setObjectOwnership(&actions_, QQmlEngine::CppOwnership);
  for (PanelList& list : lists_) QQmlEngine::setObjectOwnership(&list, QQmlEngine::CppOwnership);
  // The window's own state is the frame's: the views over the workspace are not redrawn for it.
  connect(&state_, &WindowState::changed, this, [this] {
    refresh();
    emit layoutChanged();
  });
  // The chat header renames a thread unless a feature renamed it in place.
  fallbacks_.push_back({RenameThread::static_type_id(), [this](const toolkit::Action* action) {
                          if (!action || !workspace_) return false;
                          const auto& rename = static_cast<const RenameThread&>(*action);
                          header_->start_rename(workspace_->thread_by_key(rename.thread));
                          return true;
                        }});
  if (!workspace_) return;
  Workspace* ws = workspace_;
  // Every question of the workspace is asked in this frame's one dialog.
  QPointer<FrameModel> self(this);
  ws->set_confirm([self](ConfirmRequest r) {
    if (!self) {
      if (r.declined) r.declined();
      return;
    }
    self->confirm_.open(r.text, r.destructive, std::move(r.confirmed), std::move(r.declined), r.buttons);
  });
  ws->set_window_state_writer([self](AppState& state) {
    if (!self) return;
    self->state_.write(state);
    for (const auto& write : self->state_writers_) write(state);
  });
  ws->housekeeping().set_running_times_shown([self] {
    if (!self) return false;
    for (const auto& panel : self->panels_) {
      if (!panel->shows_running_times || !self->panel_shown(panel->id)) continue;
      if (panel->slot != Slot::SidebarColumn || self->state_.sidebar_open()) return true;
    }
    return false;
  });
  const auto workspace_changed = [this] {
    refresh();
    emit activeThreadChanged();
    follow_active_title();
  };
  connect(ws, &Workspace::changed, this, workspace_changed);
  connect(ws, &Workspace::redraw, this, workspace_changed);
  // The saved sizes arrive with the restored state, which may come after the window opened.
  auto restore = [this] {
    if (!workspace_ || !workspace_->is_ready()) return;
    state_.restore(workspace_->restored_state());
    width_checked_ = false;
    set_viewport_width(viewport_w_);
  };
  connect(ws, &Workspace::readyChanged, this, restore);
  restore();
  follow_active_title();
}

FrameModel::~FrameModel() {
  if (workspace_) {
    workspace_->set_confirm({});
    workspace_->set_window_state_writer({});
    workspace_->housekeeping().set_running_times_shown(nullptr);
  }
}

ChatHeaderModel* FrameModel::header_object() const { return header_.get(); }

void FrameModel::add_feature(std::unique_ptr<Feature> feature) {
  feature->attach(*this);
  features_.push_back(std::move(feature));
  refresh();
}

// ---- FeatureHost ----

void FrameModel::add_panel(Panel panel) {
  panels_.push_back(std::make_unique<Panel>(std::move(panel)));
  refresh();
}

void FrameModel::add_commands(CommandSource source) { commands_.push_back(std::move(source)); }

std::vector<QUrl> FrameModel::opening_components() const {
  std::vector<QUrl> urls;
  for (const Slot slot : {Slot::SidebarColumn, Slot::MainCard, Slot::RightPanel})
    for (const auto& panel : panels_)
      if (panel->slot == slot && !panel->component.isEmpty() && !panel->surface &&
          std::find(urls.begin(), urls.end(), panel->component) == urls.end())
        urls.push_back(panel->component);
  return urls;
}

void FrameModel::hold_thread_views(bool held) {
  if (held == thread_views_held_) return;
  thread_views_held_ = held;
  refresh();
  if (!held) keys_to_new_active();
}

std::vector<CommandRow> FrameModel::commands() const {
  std::vector<CommandRow> rows;
  for (const CommandSource& source : commands_) {
    auto more = source();
    std::move(more.begin(), more.end(), std::back_inserter(rows));
  }
  return rows;
}

void FrameModel::on_action(toolkit::ActionTypeId action, std::function<bool(const toolkit::Action*)> handler) {
  // The table keeps one handler a type: it asks every feature's, in the order they registered.
  if (!actions_.handles(action))
    actions_.add(action, std::function<bool(const toolkit::Action&)>(
                             [this](const toolkit::Action& pressed) { return trigger(pressed); }));
  handlers_.push_back({action, std::move(handler)});
}

void FrameModel::bind_key(std::string keystroke, std::shared_ptr<const toolkit::Action> action, std::string context) {
  if (!services_.key_map) return;
  if (auto error = services_.key_map->add_bindings({{std::move(keystroke), std::move(action), std::move(context)}}))
    toast("error", "Couldn't bind a key", *error);
}

void FrameModel::follow_settings(std::vector<std::string> keys, std::function<void(const QStringList&)> fn) {
  if (!services_.settings) return;
  QStringList names;
  for (const std::string& k : keys) names << QString::fromStdString(k);
  services_.settings->follow(this, std::move(names), std::move(fn));
}

void FrameModel::on_frame_change(FrameChange which, QObject* receiver, std::function<void()> fn) {
  if (which & FrameChange::ActiveThread) connect(this, &FrameModel::activeThreadChanged, receiver, fn);
  if (which & FrameChange::Surface) connect(this, &FrameModel::surfaceChanged, receiver, fn);
  if (which & FrameChange::Layout) connect(this, &FrameModel::layoutChanged, receiver, fn);
}

bool FrameModel::trigger(const toolkit::Action& action) {
  for (const std::vector<Handler>* list : {&handlers_, &fallbacks_})
    for (const Handler& h : *list)
      if (h.action == action.type_id() && h.run(&action)) return true;
  return false;
}

bool FrameModel::trigger(toolkit::ActionTypeId action) {
  for (const std::vector<Handler>* list : {&handlers_, &fallbacks_})
    for (const Handler& h : *list)
      if (h.action == action && h.run(nullptr)) return true;
  return false;
}

void FrameModel::refresh() {
  sync_panels();
  emit surfaceChanged();
  note_right_panel_width();
}

void FrameModel::follow_active_title() {
  Session* active = workspace_ ? workspace_->active() : nullptr;
  if (active != titled_) {
    disconnect(title_conn_);
    titled_ = active;
    // Only the title is compared on each of the thread's changes: a streaming reply costs no more.
    if (active) title_conn_ = connect(active, &Session::changed, this, [this] { follow_active_title(); });
  }
  std::optional<std::string> title = active ? std::optional<std::string>(active->title) : std::nullopt;
  if (title == shown_title_) return;
  shown_title_ = std::move(title);
  emit titleChanged();
}

void FrameModel::note_right_panel_width() {
  const qreal w = right_panel_width();
  if (w == right_w_) return;
  right_w_ = w;
  emit rightPanelWidthChanged();
  emit layoutChanged();
}

const Panel* FrameModel::find_panel(std::string_view id) const {
  for (const auto& panel : panels_)
    if (panel->id == id) return panel.get();
  return nullptr;
}

bool FrameModel::panel_shown(std::string_view id) const {
  const Panel* panel = find_panel(id);
  return panel && lists_[std::size_t(panel->slot)].is_shown(*panel);
}

QObject* FrameModel::panel_model(std::string_view id, Session* thread) const {
  const Panel* panel = find_panel(id);
  if (!panel) return nullptr;
  if (panel->per_thread && !thread) thread = workspace_ ? workspace_->active() : nullptr;
  return lists_[std::size_t(panel->slot)].model_of(*panel, panel->per_thread ? thread : nullptr);
}

// Which panels show now, slot by slot; the lists make the ones that show for the first time.
void FrameModel::sync_panels() {
  if (syncing_) return;  // a panel made here may announce a change of its own
  syncing_ = true;
  const std::vector<const Panel*> holders_before = focus_holders();
  Session* active = workspace_ ? workspace_->active() : nullptr;
  const auto surface = current_surface();
  std::array<std::vector<PanelList::Wanted>, kSlotCount> wanted;
  bool surface_shown = false;
  for (const auto& panel : panels_) {
    if (panel->slot != Slot::RightPanel || !panel->surface) continue;
    if (surface != panel->id) continue;
    wanted[std::size_t(Slot::RightPanel)].push_back({panel.get(), panel->per_thread ? active : nullptr});
    surface_shown = true;
  }
  for (const auto& panel : panels_) {
    if (panel->slot == Slot::RightPanel && panel->surface) continue;
    if (panel->slot == Slot::RightPanel && surface_shown) continue;  // the surface stands in front
    if (panel->per_thread && !active) continue;
    if (panel->slot == Slot::MainCard && panel->per_thread) {
      if (thread_views_held_) continue;
      if (panel->shown && !panel->shown(active)) continue;
    } else if (panel->shown && !panel->shown(active)) {
      continue;
    }
    wanted[std::size_t(panel->slot)].push_back({panel.get(), panel->per_thread ? active : nullptr});
  }
  QPointer<Workspace> ws = workspace_;
  const auto alive = [ws](const Session* s) {
    if (!ws) return false;
    const auto all = ws->threads();
    return std::find(all.begin(), all.end(), s) != all.end();
  };
  for (std::size_t i = 0; i < kSlotCount; ++i) lists_[i].sync(wanted[i], alive);
  if (workspace_) state_.prune_surfaces([ws](std::uint64_t key) { return ws && ws->thread_by_key(key); });
  syncing_ = false;
  const std::vector<const Panel*> holders_after = focus_holders();
  const bool one_went = std::any_of(holders_before.begin(), holders_before.end(), [&](const Panel* p) {
    return std::find(holders_after.begin(), holders_after.end(), p) == holders_after.end();
  });
  // After the views followed the change: the main view is visible again by then.
  // Only keys the hidden panel held go back: a view that took them meanwhile keeps them.
  if (one_went) QMetaObject::invokeMethod(this, &FrameModel::keys_left_nowhere, Qt::QueuedConnection);
  const std::string active_id = active ? active->id : std::string();
  if (active_id != synced_active_) {
    synced_active_ = active_id;
    if (active) QMetaObject::invokeMethod(this, &FrameModel::keys_to_new_active, Qt::QueuedConnection);
  }
}

void FrameModel::keys_to_new_active() {
  for (const Panel* holder : focus_holders())
    if (holder->slot == Slot::Overlay || holder->slot == Slot::Page) return;
  focusMain();
}

std::vector<const Panel*> FrameModel::focus_holders() const {
  std::vector<const Panel*> out;
  for (const auto& panel : panels_) {
    const bool holds = panel->slot == Slot::Overlay || panel->slot == Slot::Page ||
                       (panel->slot == Slot::RightPanel && panel->surface);
    if (holds && lists_[std::size_t(panel->slot)].is_shown(*panel)) out.push_back(panel.get());
  }
  return out;
}

// ---- layout ----

void FrameModel::set_viewport_width(qreal w) {
  viewport_w_ = w;
  // A width saved in a wider window is brought inside this one as soon as the window has a size.
  if (w > 0 && !width_checked_) {
    width_checked_ = true;
    const QSignalBlocker quiet(&state_);
    state_.set_sidebar_width(clamp_sidebar_width(state_.sidebar_width(), static_cast<float>(w)));
  }
  refresh();  // the project panel shows from a width on
  emit layoutChanged();
}

void FrameModel::set_viewport_height(qreal h) {
  viewport_h_ = h;
  emit layoutChanged();
}

qreal FrameModel::sidebar_width() const {
  return viewport_w_ > 0 ? clamp_sidebar_width(state_.sidebar_width(), static_cast<float>(viewport_w_))
                         : state_.sidebar_width();
}

bool FrameModel::drawer_shown() const {
  const PanelList& list = lists_[std::size_t(Slot::BottomDrawer)];
  for (const auto& panel : panels_)
    if (panel->slot == Slot::BottomDrawer && list.is_shown(*panel)) return true;
  return false;
}

bool FrameModel::page_shown() const {
  const PanelList& list = lists_[std::size_t(Slot::Page)];
  for (const auto& panel : panels_)
    if (panel->slot == Slot::Page && list.is_shown(*panel)) return true;
  return false;
}

bool FrameModel::right_panel_shown() const {
  const PanelList& list = lists_[std::size_t(Slot::RightPanel)];
  for (const auto& panel : panels_)
    if (panel->slot == Slot::RightPanel && list.is_shown(*panel)) return true;
  return false;
}

qreal FrameModel::drawer_height() const { return fit_drawer_height(state_.drawer_height()); }

qreal FrameModel::fit_drawer_height(qreal wanted) const {
  for (const auto& panel : panels_)
    if (panel->slot == Slot::BottomDrawer && panel->height) return panel->height(wanted, std::max<qreal>(viewport_h_, 0));
  return wanted;
}

qreal FrameModel::chat_min_width() const {
  const auto surface = current_surface();
  if (!surface) return 0;
  const Panel* panel = find_panel(*surface);
  return panel && panel->surface && panel->surface->wide ? kWideSurfaceChatMinWidth : 0;
}

void FrameModel::set_body_width(qreal w) {
  if (w == body_w_) return;
  body_w_ = w;
  emit bodyWidthChanged();
  note_right_panel_width();
}

qreal FrameModel::right_panel_width() const {
  const PanelList& list = lists_[std::size_t(Slot::RightPanel)];
  for (const auto& panel : panels_)
    if (panel->slot == Slot::RightPanel && panel->width && list.is_shown(*panel)) return panel->width(body_w_);
  return kRightPanelWidth;
}

bool FrameModel::has_active_thread() const { return workspace_ && workspace_->active(); }

QString FrameModel::window_title_text() const {
  Session* a = workspace_ ? workspace_->active() : nullptr;
  return QString::fromStdString(window_title(a ? std::optional<std::string>(a->title) : std::nullopt));
}

void FrameModel::toggleSidebar() { state_.set_sidebar_open(!state_.sidebar_open()); }

void FrameModel::clickBrand() { trigger(ShowAllProjects()); }

void FrameModel::openSettingsPage() { trigger<actions::OpenSettings>(); }

void FrameModel::openUsagePage() { trigger<actions::OpenUsage>(); }

void FrameModel::startSidebarResize() {
  sidebar_resizing_ = true;
  emit layoutChanged();
}

void FrameModel::resetSidebarWidth() {
  sidebar_resizing_ = false;
  state_.set_sidebar_width(kSidebarDefaultWidth);
}

void FrameModel::startDrawerResize(qreal pointer_y) {
  drawer_drag_ = DrawerDrag{static_cast<float>(drawer_height()), static_cast<float>(pointer_y)};
  emit layoutChanged();
}

void FrameModel::pointerMoved(qreal x, qreal y) {
  if (sidebar_resizing_)
    state_.set_sidebar_width(clamp_sidebar_width(static_cast<float>(x), static_cast<float>(viewport_w_)));
  if (drawer_drag_)
    state_.set_drawer_height(
        static_cast<float>(fit_drawer_height(drawer_drag_->start_height + (drawer_drag_->start_y - y))));
}

void FrameModel::pointerReleased() {
  if (!sidebar_resizing_ && !drawer_drag_) return;
  sidebar_resizing_ = false;
  drawer_drag_.reset();
  emit layoutChanged();
}

void FrameModel::emptyStateNewThread() {
  if (!workspace_) return;
  if (!workspace_->projects().empty()) {
    workspace_->new_thread(workspace_->focus_index());
    return;
  }
  // No remote environments are known on this machine yet: the palette asks for a project.
  trigger(OpenPalette("new-project"));
}

// ---- surfaces ----

std::uint64_t FrameModel::surface_key() const {
  Session* a = workspace_ ? workspace_->active() : nullptr;
  return a ? workspace_->thread_key(a) : 0;
}

std::vector<FrameModel::SurfaceInfo> FrameModel::surfaces() const {
  std::vector<SurfaceInfo> out;
  Session* a = workspace_ ? workspace_->active() : nullptr;
  for (const auto& panel : panels_)
    if (panel->slot == Slot::RightPanel && panel->surface && !panel->surface->key.empty())
      out.push_back({panel->id, *panel->surface, !panel->available || panel->available(a)});
  return out;
}

std::optional<std::string> FrameModel::current_surface() const { return state_.surface(surface_key()); }

std::optional<std::string> FrameModel::surface_of(const Session& thread) const {
  return workspace_ ? state_.surface(workspace_->thread_key(&thread)) : std::nullopt;
}

QString FrameModel::surface_text() const { return QString::fromStdString(current_surface().value_or("")); }

void FrameModel::set_surface(std::optional<std::string> surface) {
  if (surface) {
    const Panel* panel = find_panel(*surface);
    Session* a = workspace_ ? workspace_->active() : nullptr;
    if (!panel || !panel->surface || (panel->available && !panel->available(a))) return;
  }
  state_.set_surface(surface_key(), std::move(surface));
}

void FrameModel::set_surface_of(const Session& thread, std::optional<std::string> surface) {
  if (!workspace_) return;
  if (surface && !find_panel(*surface)) return;
  state_.set_surface(workspace_->thread_key(&thread), std::move(surface));
}

void FrameModel::toggle_surface(const std::string& surface) {
  if (current_surface() == surface)
    set_surface(std::nullopt);
  else
    set_surface(surface);
}

void FrameModel::toggle_right_panel() {
  if (current_surface())
    set_surface(std::nullopt);
  else
    set_surface(std::string(kPickerSurface));
}

LiveState FrameModel::live_light() const {
  LiveState light;
  Session* a = workspace_ ? workspace_->active() : nullptr;
  if (!a) return light;
  const auto shown = current_surface();
  for (const auto& panel : panels_) {
    if (!panel->live || shown == panel->id) continue;
    const LiveState s = panel->live(*a);
    light.on = light.on || s.on;
    light.pulse = light.pulse || s.pulse;
  }
  return light;
}

// ---- keys and focus ----

void FrameModel::attachRoot(QQuickItem* root) {
  if (!root || root_ == root) return;
  root_ = root;
  // A focused item destroyed or hidden (a removed row, a closed field) leaves the keys on the window
  // itself, where they would miss every key context: the active thread's main view takes them.
  auto follow = [this](QQuickWindow* window) {
    if (!window) return;
    window->installEventFilter(this);
    connect(window, &QQuickWindow::activeFocusItemChanged, this, &FrameModel::keys_left_nowhere,
            Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
    // Nothing holds the keys when the window first shows: typing at once must reach the composer.
    connect(window, &QWindow::visibleChanged, this, &FrameModel::keys_left_nowhere,
            Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
    connect(window, &QWindow::activeChanged, this, &FrameModel::keys_left_nowhere,
            Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
    QMetaObject::invokeMethod(this, &FrameModel::keys_left_nowhere, Qt::QueuedConnection);
  };
  // The root is made before it is put in the window.
  follow(root->window());
  connect(root, &QQuickItem::windowChanged, this, follow);
}

void FrameModel::keys_left_nowhere() {
  QQuickWindow* window = root_ ? root_->window() : nullptr;
  if (!window) return;
  // An inactive window keeps its focused item for its return: the keys are not lost, and the
  // view that had them gets them back when the window is activated again.
  if (!window->isActive()) return;
  QQuickItem* f = keys_holder();
  if (!f || !f->isVisible() || !f->isEnabled() || emptied_loader(f)) keys_to_front();
}

bool FrameModel::emptied_loader(const QQuickItem* f) {
  // A loader is a focus scope: the field it made (a row's rename) going leaves the keys on the
  // loader itself, which has nothing to give them to.
  return f->inherits("QQuickLoader") && !f->property("item").value<QObject*>();
}

QQuickItem* FrameModel::keys_holder() const {
  QQuickWindow* window = root_ ? root_->window() : nullptr;
  if (!window || !window->contentItem()) return nullptr;
  QQuickItem* content = window->contentItem();
  QQuickItem* f = window->activeFocusItem();
  // Inactive, the window has no active focus item: the one its focus scopes keep is the holder.
  if (!f)
    for (f = content; f && f->isFocusScope() && f->scopedFocusItem();) f = f->scopedFocusItem();
  if (!f || f == content || f == content->parentItem()) return nullptr;
  return f;
}

QQuickItem* FrameModel::panel_item(Slot slot) const {
  if (!root_) return nullptr;
  const auto find = [](QQuickItem* under, const QString& name, const auto& self) -> QQuickItem* {
    for (QQuickItem* child : under->childItems()) {
      if (child->objectName() == name) return child;
      if (QQuickItem* found = self(child, name, self)) return found;
    }
    return nullptr;
  };
  for (const Panel* panel : focus_holders())
    if (panel->slot == slot)
      if (QQuickItem* item = find(root_, QString::fromStdString(panel->id), find); item && item->isVisible())
        return item;
  return nullptr;
}

void FrameModel::keys_to_front() {
  // An open dialog holds the keys itself.
  if (confirm_.is_open() || dialog_.is_open()) return;
  if (QQuickItem* front = panel_item(Slot::Overlay)) {
    front->forceActiveFocus();
    return;
  }
  focusMain();
}

void FrameModel::note_keys_before(DialogKeys& keys) {
  // A question that follows another at once gives the keys back to what had them before the first.
  if (!keys.returning) keys.before = keys_holder();
}

void FrameModel::follow_dialog_keys(bool open, DialogKeys& keys) {
  if (open == keys.open) return;
  keys.open = open;
  if (open) return;
  keys.returning = true;
  // After the dialog's view let go of them.
  QMetaObject::invokeMethod(this, [this, &keys] { give_keys_back(keys); }, Qt::QueuedConnection);
}

void FrameModel::give_keys_back(DialogKeys& keys) {
  if (!keys.returning || keys.open) return;
  keys.returning = false;
  QQuickItem* before = keys.before;
  keys.before = nullptr;
  if (confirm_.is_open() || dialog_.is_open()) return;
  if (before && before->isVisible() && before->isEnabled()) {
    before->forceActiveFocus();
    return;
  }
  keys_to_front();
}

void FrameModel::focusMain() {
  Session* a = workspace_ ? workspace_->active() : nullptr;
  // No view behind a page takes keys: the page keeps them.
  if (QQuickItem* page = panel_item(Slot::Page)) {
    page->forceActiveFocus();
    return;
  }
  if (a) {
    trigger(FocusMainView(a->id));
    return;
  }
  if (root_) root_->forceActiveFocus();
}

void FrameModel::toast(std::string kind, std::string title, std::string message) {
  show_toast(WorkspaceToast{std::move(kind), std::move(title), std::move(message)});
}

void FrameModel::show_toast(WorkspaceToast toast) {
  if (workspace_ && workspace_->services().toast) workspace_->services().toast(std::move(toast));
}

void FrameModel::copy(const std::optional<std::string>& text, const char* notice) {
  if (!text) return;
  if (services_.clipboard) services_.clipboard(QString::fromStdString(*text));
  toast("success", notice, *text);
}

// ---- the threads in the keyboard's order ----

std::vector<NavEntry> FrameModel::thread_order() const {
  if (thread_order_) return thread_order_();
  std::vector<NavEntry> order;
  if (!workspace_) return order;
  for (std::size_t p = 0; p < workspace_->projects().size(); ++p)
    for (Session* s : workspace_->projects()[p].threads)
      if (!s->archived && !is_unstarted_draft(*s)) order.push_back({p, workspace_->thread_key(s)});
  return order;
}

void FrameModel::focus_entry(const NavEntry& entry) {
  if (!workspace_) return;
  if (Session* s = workspace_->thread_by_key(entry.thread)) {
    const auto p = workspace_->project_of(s);
    if (p) workspace_->focus_thread(*p, s);
  }
}

bool FrameModel::numberKey(int key, int modifiers) {
  constexpr int kHeld = Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier;
  if ((modifiers & kHeld) != Qt::ControlModifier || key < Qt::Key_1 || key > Qt::Key_9) return false;
  // An overlay (the palette) takes its own digits.
  const PanelList& overlays = lists_[std::size_t(Slot::Overlay)];
  for (const auto& panel : panels_)
    if (panel->slot == Slot::Overlay && overlays.is_shown(*panel)) return false;
  const std::vector<NavEntry> order = thread_order();
  const auto n = static_cast<std::size_t>(key - Qt::Key_1);
  // Past the end of the order the key is not the frame's: it goes on.
  if (n >= order.size()) return false;
  // The jump ends the hints, though Control is still held.
  hint_timer_.stop();
  number_hints_shown_ = false;
  focus_entry(order[n]);
  emit layoutChanged();
  return true;
}

void FrameModel::modifiersChanged(int modifiers) {
  const bool ctrl_alone = (modifiers & Qt::ControlModifier) && !(modifiers & (Qt::AltModifier | Qt::ShiftModifier));
  if (ctrl_alone) {
    if (!hint_timer_.isActive() && !number_hints_shown_) hint_timer_.start();
    return;
  }
  hint_timer_.stop();
  if (number_hints_shown_) {
    number_hints_shown_ = false;
    emit layoutChanged();
  }
}

bool FrameModel::eventFilter(QObject* watched, QEvent* event) {
  // A dialog of the window's root view, or a field that keeps its keys, hides the release of Ctrl
  // from the frame's items: the hints would stay up with no key held.
  if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
    modifiersChanged(int(static_cast<QKeyEvent*>(event)->modifiers()));
  return QObject::eventFilter(watched, event);
}

const toolkit::KeyMap* FrameModel::key_map() const {
  return services_.key_map ? services_.key_map : toolkit::engine_key_map(this);
}

std::optional<std::string> FrameModel::shortcut_label(toolkit::ActionTypeId action, std::string_view context) const {
  const toolkit::KeyMap* keys = key_map();
  if (!keys) return std::nullopt;
  std::string label = keys->shortcut_label(action, context);
  if (label.empty()) return std::nullopt;
  return label;
}

QString FrameModel::undo_button_text() const {
  const auto key = shortcut_label<actions::UndoThreadAction>("Workspace");
  return key ? QString::fromStdString(*key + " to undo") : QStringLiteral("Undo");
}

QString FrameModel::undo_label() const {
  const auto label = workspace_ ? workspace_->undo().undo_bar_label() : std::nullopt;
  return label ? QString::fromStdString(*label) : QString();
}

void FrameModel::undoThreadAction() {
  if (workspace_) workspace_->undo().undo_thread_action();
}

}  // namespace qc::ui
