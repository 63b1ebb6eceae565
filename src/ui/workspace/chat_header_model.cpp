#include "ui/workspace/chat_header_model.h"

#include <QtQml/QQmlEngine>

#include "actions/actions.h"
#include "toolkit/key_map.h"

#include "ui/workspace/frame_model.h"
#include "ui/workspace/thread_commands.h"
#include "workspace/snooze_presets.h"
#include "workspace/thread_status.h"

#include "workspace/workspace_thread_actions.h"
#include "workspace/workspace_utils.h"

namespace qc::ui {
namespace {

std::uint64_t now_ms() {
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count());
}

bool same_folder(const std::filesystem::path& a, const std::filesystem::path& b) {
  return a.lexically_normal() == b.lexically_normal();
}

}  // namespace

ChatHeaderModel::ChatHeaderModel(QObject* parent) : QObject(parent) {
  click_timer_.setSingleShot(true);
  click_timer_.setInterval(500);
  connect(&click_timer_, &QTimer::timeout, this, &ChatHeaderModel::openThreadMenu);
  QQmlEngine::setObjectOwnership(&rename_actions_, QQmlEngine::CppOwnership);
  rename_actions_.on<actions::Dismiss>([this] {
    if (!frame_) return false;
    cancelRename();
    return true;
  });
}

void ChatHeaderModel::set_frame(QObject* object) {
  auto* frame = qobject_cast<FrameModel*>(object);
  if (frame == frame_) return;
  for (const auto& c : frame_changed_) disconnect(c);
  frame_changed_.clear();
  frame_ = frame;
  if (frame) {
    // The title, the toggles and the live light follow the active thread, the panels and the sizes.
    for (auto signal : {&FrameModel::activeThreadChanged, &FrameModel::surfaceChanged, &FrameModel::layoutChanged,
                        &FrameModel::headerMenuChanged, &FrameModel::titleChanged})
      frame_changed_.push_back(connect(frame, signal, this, &ChatHeaderModel::follow_frame));
  }
  notify();
}

ChatHeaderModel::Look ChatHeaderModel::look() const {
  Look l;
  l.show_sidebar_button = show_sidebar_button();
  l.breadcrumb_shown = breadcrumb_shown();
  l.project_name = project_name();
  l.project_initials = project_initials();
  l.project_color = project_color();
  l.breadcrumb_tooltip = breadcrumb_tooltip();
  l.parent_shown = parent_shown();
  l.parent_title = parent_title();
  l.parent_tooltip = parent_tooltip();
  l.title_form = title_form();
  l.title = title();
  l.details_selected = details_selected();
  l.terminal_available = terminal_available();
  l.terminal_selected = terminal_selected();
  l.right_panel_selected = right_panel_selected();
  l.live_on = live_on();
  l.live_pulse = live_pulse();
  l.menu_open = menu_open();
  l.sidebar_tooltip = sidebar_tooltip();
  l.details_tooltip = details_tooltip();
  l.terminal_tooltip = terminal_tooltip();
  l.right_panel_tooltip = right_panel_tooltip();
  return l;
}

void ChatHeaderModel::follow_frame() {
  Look now = look();
  if (shown_ && *shown_ == now) return;
  shown_ = std::move(now);
  emit changed();
}

void ChatHeaderModel::notify() {
  shown_ = look();
  emit changed();
}

void ChatHeaderModel::start_rename(Session* thread) {
  Workspace* ws = workspace();
  if (!thread || !ws) return;
  if (ws->active() != thread)
    if (const auto project = ws->project_of(thread)) ws->focus_thread(*project, thread);
  rename_key_ = ws->thread_key(thread);
  notify();
}

void ChatHeaderModel::commitRename(const QString& text) {
  Workspace* ws = workspace();
  if (!rename_key_ || !ws) return;
  Session* s = ws->thread_by_key(*rename_key_);
  rename_key_.reset();
  if (s) ws->thread_actions().rename_thread(s, text.toStdString());
  notify();
}

void ChatHeaderModel::cancelRename() {
  if (!rename_key_) return;
  rename_key_.reset();
  notify();
}

QObject* ChatHeaderModel::frame_object() const { return frame_.data(); }
Workspace* ChatHeaderModel::workspace() const { return frame_ ? frame_->workspace() : nullptr; }

Session* ChatHeaderModel::active() const { return workspace() ? workspace()->active() : nullptr; }

Session* ChatHeaderModel::parent_thread() const {
  Session* a = active();
  if (!a || !a->delegation) return nullptr;
  Session* p = workspace()->find_thread(a->delegation->parent);
  if (!p || !workspace()->project_of(p) || workspace()->projects()[*workspace()->project_of(p)].environment)
    return nullptr;
  return p;
}

std::optional<std::size_t> ChatHeaderModel::breadcrumb_project() const {
  Session* a = active();
  if (!a) return std::nullopt;
  const std::optional<std::size_t> p = workspace()->project_of(a);
  if (!p) return std::nullopt;
  const auto& scratch = workspace()->services().scratch_dir;
  if (scratch) {
    if (const auto dir = scratch(); dir && same_folder(*dir, workspace()->projects()[*p].path)) return std::nullopt;
  }
  return p;
}

bool ChatHeaderModel::show_sidebar_button() const { return frame_ && !frame_->sidebar_open(); }
bool ChatHeaderModel::breadcrumb_shown() const { return breadcrumb_project().has_value(); }

QString ChatHeaderModel::project_name() const {
  const auto p = breadcrumb_project();
  return p ? QString::fromStdString(workspace()->projects()[*p].name) : QString();
}

QString ChatHeaderModel::project_initials() const {
  if (!breadcrumb_shown()) return {};
  // The same monogram as the project's badge in the sidebar.
  const auto p = breadcrumb_project();
  return p ? QString::fromStdString(initials(workspace()->projects()[*p].name)) : QStringLiteral("?");
}

int ChatHeaderModel::project_color() const {
  // The badge colour follows the name, so a project keeps it from run to run.
  const auto p = breadcrumb_project();
  return p ? static_cast<int>(stable_str_hash(workspace()->projects()[*p].name) % 6) : 0;
}

QString ChatHeaderModel::breadcrumb_tooltip() const { return QStringLiteral("New thread in %1").arg(project_name()); }

bool ChatHeaderModel::parent_shown() const { return parent_thread() != nullptr; }

QString ChatHeaderModel::parent_title() const {
  Session* p = parent_thread();
  return p ? QString::fromStdString(p->title) : QString();
}

QString ChatHeaderModel::parent_tooltip() const { return QStringLiteral("Subagent of %1").arg(parent_title()); }

QString ChatHeaderModel::title_form() const {
  Session* a = active();
  if (!a) return QStringLiteral("none");
  if (rename_key_ == workspace()->thread_key(a)) return QStringLiteral("rename");
  return is_unstarted_draft(*a) ? QStringLiteral("plain") : QStringLiteral("button");
}

QString ChatHeaderModel::title() const {
  Session* a = active();
  return a ? QString::fromStdString(a->title) : QString();
}

bool ChatHeaderModel::details_selected() const { return frame_ && frame_->panel_shown(kProjectPanelId); }

bool ChatHeaderModel::terminal_available() const {
  if (!frame_) return false;
  for (const auto& s : frame_->surfaces())
    if (s.id == kTerminalSurfaceId) return s.available;
  return false;
}

bool ChatHeaderModel::terminal_selected() const {
  if (!frame_) return false;
  return frame_->panel_shown(kTerminalDrawerId) || frame_->current_surface() == kTerminalSurfaceId;
}

bool ChatHeaderModel::right_panel_selected() const { return frame_ && frame_->current_surface().has_value(); }

template <typename A>
QString ChatHeaderModel::toggle_tooltip(const char* text) const {
  const std::string key = toolkit::shortcut_label<A>(frame_ ? frame_->key_map() : nullptr);
  return QString::fromStdString(toolkit::with_shortcut(text, key));
}

QString ChatHeaderModel::sidebar_tooltip() const {
  return toggle_tooltip<actions::ToggleSidebar>("Toggle main sidebar");
}

QString ChatHeaderModel::details_tooltip() const {
  return toggle_tooltip<actions::ToggleProjectPanel>("Toggle thread details");
}

QString ChatHeaderModel::terminal_tooltip() const {
  if (!terminal_available()) return QStringLiteral("Terminal drawer is unavailable");
  return toggle_tooltip<actions::ToggleTerminal>("Toggle terminal drawer");
}

QString ChatHeaderModel::right_panel_tooltip() const {
  return toggle_tooltip<actions::ToggleRightPanel>("Toggle right panel");
}

LiveState ChatHeaderModel::light() const { return frame_ ? frame_->live_light() : LiveState{}; }

void ChatHeaderModel::toggleSidebar() {
  if (frame_) frame_->trigger<actions::ToggleSidebar>();
}

void ChatHeaderModel::toggleProjectPanel() {
  if (frame_) frame_->trigger<actions::ToggleProjectPanel>();
}

void ChatHeaderModel::toggleTerminal() {
  if (frame_) frame_->trigger<actions::ToggleTerminal>();
}

void ChatHeaderModel::toggleRightPanel() {
  if (frame_) frame_->trigger<actions::ToggleRightPanel>();
}

bool ChatHeaderModel::live_on() const { return light().on; }
bool ChatHeaderModel::live_pulse() const { return light().on && light().pulse; }
bool ChatHeaderModel::menu_open() const { return frame_ && frame_->header_menu(); }

void ChatHeaderModel::clickBreadcrumb() {
  if (const auto p = breadcrumb_project()) workspace()->new_thread(*p);
}

void ChatHeaderModel::clickParent() {
  Session* p = parent_thread();
  if (!p) return;
  workspace()->focus_thread(*workspace()->project_of(p), p);
}

void ChatHeaderModel::titleClicked(int click_count, int modifiers, bool from_keyboard) {
  if (from_keyboard) {
    openThreadMenu();
    return;
  }
  constexpr int kHeld = Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier;
  if (click_count >= 2 && (modifiers & kHeld) == 0) {
    click_timer_.stop();
    if (Session* a = active()) {
      frame_->closeHeaderMenu();
      start_rename(a);
    }
    return;
  }
  click_timer_.start();  // a second click within the delay replaces this one
}

void ChatHeaderModel::chevronClicked() {
  click_timer_.stop();
  openThreadMenu();
}

void ChatHeaderModel::setTitleBounds(qreal x, qreal y, qreal w, qreal h) { title_bounds_ = QRectF(x, y, w, h); }

void ChatHeaderModel::openThreadMenu() {
  Session* a = active();
  if (!a || is_unstarted_draft(*a)) return;
  const Menu menu = thread_context_menu(thread_menu_facts(*workspace(), *a, now_ms()), false, std::nullopt,
                                        snooze_presets());
  frame_->open_header_menu(menu, QPointF(title_bounds_.x(), title_bounds_.y() + title_bounds_.height() + 4));
}

void ChatHeaderModel::contextMenuAt(qreal x, qreal y) {
  Session* a = active();
  if (!a) return;
  if (is_unstarted_draft(*a)) {
    if (!workspace()->project_of(a)) return;  // a draft no project holds has no menu
    Menu menu;
    MenuEntry settings;
    settings.label = "Project settings";
    settings.icon = "settings";
    settings.action.command = MenuCommand::ProjectSettings;
    settings.action.threads = {workspace()->thread_key(a)};
    menu.entries.push_back(settings);
    frame_->open_header_menu(std::move(menu), QPointF(x, y));
    return;
  }
  const Menu menu = thread_context_menu(thread_menu_facts(*workspace(), *a, now_ms()), false, std::nullopt,
                                        snooze_presets());
  frame_->open_header_menu(menu, QPointF(x, y));
}

}  // namespace qc::ui
