#include "ui/workspace/frame_model.h"

#include <QtCore/QSysInfo>
#include <QtGui/QClipboard>
#include <QtGui/QDesktopServices>
#include <QtQml/QQmlEngine>
#include <QtGui/QGuiApplication>

#include <algorithm>
#include <filesystem>
#include <type_traits>

#include "actions/actions.h"
#include "paths/home_paths.h"
#include "store/settings_store.h"
#include "workspace/thread_status.h"
#include "workspace/workspace_paths.h"
#include "ui/sidebar/project_removal.h"
#include "ui/sidebar/subagent_row_view.h"
#include "ui/palette/palette_commands.h"
#include "ui/workspace/frame_rules.h"
#include "ui/workspace/thread_commands.h"
#include "workspace/confirm_prompts.h"
#include "workspace/snooze_presets.h"

namespace qc::ui {
namespace {

std::size_t running_count(const std::vector<sidebar::SubagentRow>& rows) {
  return static_cast<std::size_t>(std::count_if(rows.begin(), rows.end(), [](const sidebar::SubagentRow& r) {
    return r.state == sidebar::SubagentState::Running;
  }));
}

}  // namespace

FrameSettings frame_settings_from_store() {
  return {settings_store::confirm_archive(), settings_store::confirm_delete(), settings_store::confirm_unpin(),
          settings_store::show_costs()};
}

FrameModel::FrameModel(QObject* parent) : QObject(parent) {
  hint_timer_.setSingleShot(true);
  hint_timer_.setInterval(200);
  connect(&hint_timer_, &QTimer::timeout, this, [this] {
    number_hints_shown_ = true;
    emit changed();
  });
  QQmlEngine::setObjectOwnership(&confirm_, QQmlEngine::CppOwnership);
  QQmlEngine::setObjectOwnership(&device_float_, QQmlEngine::CppOwnership);
  QQmlEngine::setObjectOwnership(&actions_, QQmlEngine::CppOwnership);
  add_actions();
  connect(this, &FrameModel::changed, this, &FrameModel::sync_devices);
  // A docked device panel shows in its thread's right panel.
  connect(&device_float_, &FloatingDevice::dockRequested, this, [this](const QString& id) {
    if (!workspace_) return;
    if (Session* s = workspace_->find_thread(id.toStdString())) {
      workspace_->surfaces[s] = Surface::Device;
      redraw_workspace();
    }
  });
  open_url_ = [](const QUrl& url) { QDesktopServices::openUrl(url); };
  clipboard_ = [](const QString& text) {
    if (QClipboard* c = QGuiApplication::clipboard()) c->setText(text);
  };
}

void FrameModel::set_workspace(QObject* object) {
  auto* ws = qobject_cast<Workspace*>(object);
  if (ws == workspace_) return;
  disconnect(ws_changed_);
  disconnect(ws_redraw_);
  disconnect(ws_ready_);
  // The old workspace's questions no longer have a window to be asked in.
  if (workspace_) workspace_->set_confirm({});
  disconnect(ws_snooze_);
  disconnect(ws_settings_);
  workspace_ = ws;
  width_checked_ = false;
  if (ws) {
    // Every question of the workspace is asked in this frame's one dialog.
    QPointer<FrameModel> self(this);
    ws->set_confirm([self](ConfirmRequest r) {
      if (!self) {
        if (r.declined) r.declined();
        return;
      }
      self->confirm_.open(r.text, r.destructive, std::move(r.confirmed), std::move(r.declined), r.buttons);
    });
    ws_changed_ = connect(ws, &Workspace::changed, this, &FrameModel::changed);
    ws_redraw_ = connect(ws, &Workspace::redraw, this, &FrameModel::changed);
    // The project panel's thread cost; the confirmations are read when they are asked.
    ws_settings_ = ws->follow_settings(this, {"show_costs"}, [this](const QStringList&) { emit changed(); });
    // The workspace's own menu commands ask for the dialog too.
    ws_snooze_ = connect(ws, &Workspace::customSnoozeRequested, this, [this](const QList<quint64>& keys) {
      if (!keys.isEmpty()) open_custom_snooze(std::vector<std::uint64_t>(keys.begin(), keys.end()));
    });
    // The saved width arrives with the restored state, which may come after the window opened.
    ws_ready_ = connect(ws, &Workspace::readyChanged, this, [this] {
      width_checked_ = false;
      set_viewport_width(viewport_w_);
    });
    set_viewport_width(viewport_w_);
  }
  emit workspaceChanged();
  emit changed();
}

void FrameModel::set_viewport_width(qreal w) {
  viewport_w_ = w;
  // A width saved in a wider window is brought inside this one as soon as the window has a size.
  if (workspace_ && w > 0 && !width_checked_) {
    width_checked_ = true;
    workspace_->sidebar_width = clamp_sidebar_width(workspace_->sidebar_width, static_cast<float>(w));
  }
  emit changed();
}

void FrameModel::set_viewport_height(qreal h) {
  viewport_h_ = h;
  emit changed();
}

bool FrameModel::sidebar_open() const { return workspace_ && workspace_->sidebar_open; }

qreal FrameModel::sidebar_width() const {
  if (!workspace_) return kSidebarDefaultWidth;
  return viewport_w_ > 0 ? clamp_sidebar_width(workspace_->sidebar_width, static_cast<float>(viewport_w_))
                         : workspace_->sidebar_width;
}

qreal FrameModel::terminal_height() const { return workspace_ ? workspace_->terminal_height : kTerminalDefaultHeight; }

std::optional<Surface> FrameModel::current_surface() const {
  if (!workspace_) return std::nullopt;
  if (Session* a = workspace_->active()) {
    const auto it = workspace_->surfaces.find(a);
    if (it == workspace_->surfaces.end()) return std::nullopt;
    return it->second;
  }
  return workspace_->default_surface;
}

int FrameModel::surface_value() const {
  const auto s = current_surface();
  return s ? static_cast<int>(*s) : -1;
}

bool FrameModel::project_panel_shown() const {
  if (!workspace_) return false;
  return ui::project_panel_shown(project_panel_open_, current_surface(),
                                 workspace_->focus_index() < workspace_->projects().size(),
                                 static_cast<float>(viewport_w_));
}

qreal FrameModel::chat_min_width() const { return chat_column_min_width(current_surface()); }

bool FrameModel::has_active_thread() const { return workspace_ && workspace_->active(); }

QString FrameModel::active_title() const {
  Session* a = workspace_ ? workspace_->active() : nullptr;
  return a ? QString::fromStdString(a->title) : QString();
}

QString FrameModel::window_title_text() const {
  Session* a = workspace_ ? workspace_->active() : nullptr;
  return QString::fromStdString(window_title(a ? std::optional<std::string>(a->title) : std::nullopt));
}

QString FrameModel::project_name() const {
  if (!workspace_ || workspace_->focus_index() >= workspace_->projects().size()) return {};
  return QString::fromStdString(workspace_->projects()[workspace_->focus_index()].name);
}

QString FrameModel::project_path() const {
  if (!workspace_ || workspace_->focus_index() >= workspace_->projects().size()) return {};
  return QString::fromStdString(workspace_->projects()[workspace_->focus_index()].path);
}

const Project* FrameModel::focused_project() const {
  if (!workspace_ || workspace_->focus_index() >= workspace_->projects().size()) return nullptr;
  return &workspace_->projects()[workspace_->focus_index()];
}

// The folder the panel is about: the active thread's worktree, else the focused project's
// folder, with the git facts kept for it. A worktree counts as a repository even before its
// facts arrive (its recorded branch, no changes).
FrameModel::PanelFacts FrameModel::panel_facts() const {
  PanelFacts f;
  const Project* p = focused_project();
  if (!p) return f;
  f.remote = p->environment.has_value();
  Session* a = workspace_->active();
  if (a && a->worktree) {
    f.folder = a->worktree->root.string();
    f.worktree = true;
    for (const auto& [path, facts] : workspace_->git_facts)
      if (same_path(path, a->worktree->root.string())) f.git = facts;
    if (!f.git) f.git = git::GitFacts{{}, a->worktree->branch, 0, 0};
    return f;
  }
  f.folder = p->path;
  f.git = p->git;
  return f;
}

bool FrameModel::project_is_git() const { return panel_facts().git.has_value(); }

QString FrameModel::project_branch() const {
  const PanelFacts f = panel_facts();
  if (!f.git) return {};
  return f.git->branch ? QString::fromStdString(*f.git->branch) : QStringLiteral("Detached HEAD");
}

QString FrameModel::project_changes() const {
  const PanelFacts f = panel_facts();
  if (!f.git) return {};
  return QStringLiteral("+%1 \u2212%2").arg(f.git->added).arg(f.git->removed);
}

QString FrameModel::branch_form() const {
  const PanelFacts f = panel_facts();
  if (!f.git) return QStringLiteral("none");
  if (f.worktree) return QStringLiteral("worktree");
  return f.remote ? QStringLiteral("plain") : QStringLiteral("menu");
}

QString FrameModel::panel_folder() const {
  const PanelFacts f = panel_facts();
  return QString::fromStdString(tilde_path(f.folder));
}

bool FrameModel::environment_remote() const { return panel_facts().remote; }

QString FrameModel::environment_label() const {
  const Project* p = focused_project();
  if (!p) return {};
  if (p->environment) return QString::fromStdString(*p->environment);
  const auto& name = workspace_->services().machine_name;
  return name ? QString::fromStdString(name()) : QSysInfo::machineHostName();
}

bool FrameModel::editor_found() const {
  return workspace_ && workspace_->preferred_editor() < workspace_->editors().size();
}

QString FrameModel::open_editor_label() const {
  if (!editor_found()) return QStringLiteral("No editor found");
  return QStringLiteral("Open in %1")
      .arg(QString::fromStdString(workspace_->editors()[workspace_->preferred_editor()].label));
}

void FrameModel::openEditor() {
  if (!editor_found() || environment_remote()) return;
  workspace_->open_in_editor(workspace_->preferred_editor());
}

Menu FrameModel::editor_menu() const {
  Menu m;
  m.min_width = 208;
  if (!workspace_) return m;
  for (const DetectedEditor& e : workspace_->editors()) {
    MenuEntry entry;
    entry.label = e.label;
    entry.action.text = e.label;
    m.entries.push_back(std::move(entry));
  }
  return m;
}

void FrameModel::openEditorMenu(qreal x, qreal y) {
  if (!workspace_ || environment_remote()) return;
  QPointer<Workspace> ws(workspace_.data());
  // The editor is found again by its label when chosen: the list is the workspace's, always current.
  open_header_menu(editor_menu(), QPointF(x, y), [ws](const MenuAction& action) {
    if (!ws || !action.text) return;
    const auto& editors = ws->editors();
    for (std::size_t i = 0; i < editors.size(); ++i)
      if (editors[i].label == *action.text) return ws->open_in_editor(i);
  });
}

QString FrameModel::pull_request_label() const {
  Session* a = workspace_ ? workspace_->active() : nullptr;
  if (!a || !a->pull_request) return {};
  return QStringLiteral("Pull request #%1").arg(a->pull_request->number);
}

QString FrameModel::pull_request_state() const {
  Session* a = workspace_ ? workspace_->active() : nullptr;
  if (!a || !a->pull_request) return {};
  const std::string& state = a->pull_request->state;
  return state == "MERGED" ? QStringLiteral("Merged") : state == "CLOSED" ? QStringLiteral("Closed") : QStringLiteral("Open");
}

QString FrameModel::thread_cost() const {
  Session* a = workspace_ ? workspace_->active() : nullptr;
  const bool show = settings_ ? settings_().show_costs : true;
  if (!a || !(a->total_cost > 0.0) || !show) return {};
  return QStringLiteral("$") + QString::number(a->total_cost, 'f', 4);
}

bool FrameModel::openPullRequest() {
  Session* a = workspace_ ? workspace_->active() : nullptr;
  if (!a || !a->pull_request) return false;
  // The address comes from the forge tool's output: nothing but a web page goes to the opener.
  const QUrl url(QString::fromStdString(a->pull_request->url), QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || (scheme != "http" && scheme != "https") || url.host().isEmpty()) return false;
  if (open_url_) open_url_(url);
  return true;
}

bool FrameModel::can_open_terminal() const {
  Session* a = workspace_ ? workspace_->active() : nullptr;
  if (!a || a->is_mirror()) return false;
  const std::optional<std::string> folder = thread_folder(*workspace_, *a);
  std::error_code ec;
  return folder && std::filesystem::is_directory(*folder, ec);
}

QVariantList FrameModel::surface_rows() const {
  QVariantList rows;
  const bool terminal = can_open_terminal();
  for (const SurfaceRow& r : surface_table()) {
    QVariantMap row;
    row["label"] = QString::fromUtf8(r.label.data(), static_cast<int>(r.label.size()));
    row["surface"] = static_cast<int>(r.surface);
    row["key"] = QString::fromUtf8(r.key.data(), static_cast<int>(r.key.size()));
    row["icon"] = QString::fromUtf8(r.icon.data(), static_cast<int>(r.icon.size()));
    row["active"] = r.surface != Surface::Terminal || terminal;
    rows.push_back(row);
  }
  return rows;
}

std::uint64_t FrameModel::now_ms() const {
  if (workspace_ && workspace_->services().wall_ms) return workspace_->services().wall_ms();
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count());
}

std::vector<sidebar::SubagentRow> FrameModel::active_subagents() const {
  Session* a = workspace_ ? workspace_->active() : nullptr;
  if (!a) return {};
  return sidebar::subagent_rows(*a, sidebar::subagent_session_key(a->id), now_ms());
}

// What one row shows: the sidebar's row of it.
QVariant FrameModel::subagent_row_map(const sidebar::SubagentRow& r) const {
  sidebar::SubagentRowView row = sidebar::subagent_row_view(*workspace_, r);
  // The panel's controls name the subagent, not a row of the sidebar's list.
  row.row_key = row.subagent_key;
  return QVariant::fromValue(row);
}

// The active thread's subagents: the running ones in order, then the others latest first.
QVariantList FrameModel::subagent_rows() const {
  const Session* a = workspace_ ? workspace_->active() : nullptr;
  if (!a) return {};
  QVariantList running, finished;
  for (const sidebar::SubagentRow& r : active_subagents())
    (r.state == sidebar::SubagentState::Running ? running : finished).push_back(subagent_row_map(r));
  std::reverse(finished.begin(), finished.end());
  return running + finished;
}

int FrameModel::subagents_running() const { return static_cast<int>(running_count(active_subagents())); }

void FrameModel::openSubagent(const QString& key) {
  Session* a = workspace_ ? workspace_->active() : nullptr;
  if (!a) return;
  for (const sidebar::SubagentRow& r : active_subagents()) {
    if (QString::number(r.key) != key) continue;
    if (r.child_thread) {
      Session* child = workspace_->find_thread(*r.child_thread);
      if (!child) return;
      if (const auto p = workspace_->project_of(child)) workspace_->focus_thread(*p, child);
      return;
    }
    emit revealItem(QString::fromStdString(a->id), static_cast<int>(r.item_index));
    return;
  }
}

void FrameModel::stopSubagent(const QString& key) {
  Session* a = workspace_ ? workspace_->active() : nullptr;
  if (!a) return;
  for (const sidebar::SubagentRow& r : active_subagents()) {
    if (QString::number(r.key) != key || !r.stop) continue;
    if (r.stop->kind == StopTarget::Kind::Thread)
      workspace_->stop_subagent(r.stop->id);
    else
      a->stop_target(*r.stop);
    emit changed();
    return;
  }
}

QString FrameModel::working_pill_text() const {
  return QString::fromStdString(working_pill(static_cast<std::size_t>(subagents_running())));
}

QString FrameModel::finished_title_text() const {
  const auto rows = active_subagents();  // one walk of the timeline for both counts
  return QString::fromStdString(finished_title(rows.size() - running_count(rows)));
}

// Changes of the workspace's own fields (sidebar, surfaces) are a workspace redraw, so every
// view over the workspace reads them again; the frame follows that signal too.
void FrameModel::redraw_workspace() {
  if (workspace_)
    emit workspace_->redraw();
  else
    emit changed();
}

void FrameModel::sync_devices() {
  Session* a = workspace_ ? workspace_->active() : nullptr;
  // A thread's device panel lives as long as the thread.
  if (workspace_) device_float_.retain([ws = workspace_.data()](const std::string& id) { return ws->find_thread(id); });
  device_float_.update(a ? std::optional<std::string>(a->id) : std::nullopt, current_surface() == Surface::Device,
                       settings_open_);
}

// ---- pointer ----

void FrameModel::startSidebarResize() {
  sidebar_resizing_ = true;
  emit changed();
}

void FrameModel::resetSidebarWidth() {
  if (!workspace_) return;
  sidebar_resizing_ = false;
  workspace_->sidebar_width = kSidebarDefaultWidth;
  redraw_workspace();
}

void FrameModel::startTerminalResize(qreal pointer_y) {
  terminal_drag_ = TerminalDrag{static_cast<float>(terminal_height()), static_cast<float>(pointer_y)};
  emit changed();
}

void FrameModel::pointerMoved(qreal x, qreal y) {
  if (!workspace_) return;
  bool moved = false;
  if (sidebar_resizing_) {
    workspace_->sidebar_width = clamp_sidebar_width(static_cast<float>(x), static_cast<float>(viewport_w_));
    moved = true;
  }
  if (terminal_drag_) {
    workspace_->terminal_height = terminal_height_for_drag(terminal_drag_->start_height, terminal_drag_->start_y,
                                                           static_cast<float>(y), static_cast<float>(viewport_h_));
    moved = true;
  }
  if (moved) redraw_workspace();
}

void FrameModel::pointerReleased() {
  if (!sidebar_resizing_ && !terminal_drag_) return;
  sidebar_resizing_ = false;
  terminal_drag_.reset();
  emit changed();
}

// ---- actions ----

void FrameModel::toggleSidebar() {
  if (!workspace_) return;
  workspace_->sidebar_open = !workspace_->sidebar_open;
  redraw_workspace();
}

void FrameModel::toggleProjectPanel() {
  if (!workspace_) return;
  Session* a = workspace_->active();
  if (current_surface()) {
    if (a)
      workspace_->surfaces.erase(a);
    else
      workspace_->default_surface.reset();
    project_panel_open_ = true;
  } else {
    project_panel_open_ = !project_panel_open_;
  }
  redraw_workspace();
}

void FrameModel::toggleRightPanel() {
  if (!workspace_) return;
  if (Session* a = workspace_->active()) {
    if (!workspace_->surfaces.erase(a)) workspace_->surfaces[a] = Surface::Picker;
  } else {
    workspace_->default_surface =
        workspace_->default_surface ? std::nullopt : std::optional<Surface>(Surface::Picker);
  }
  redraw_workspace();
}

void FrameModel::setSurface(int value) {
  if (!workspace_ || value < 0 || value > 4) return;
  const auto surface = static_cast<Surface>(value);
  if (surface == Surface::Terminal && !can_open_terminal()) return;
  if (Session* a = workspace_->active())
    workspace_->surfaces[a] = surface;
  else
    workspace_->default_surface = surface;
  redraw_workspace();
}

void FrameModel::toggleSurface(int value) {
  if (surface_value() == value)
    closeRailSurface();
  else
    setSurface(value);
}

void FrameModel::closeRailSurface() {
  if (!workspace_) return;
  if (Session* a = workspace_->active())
    workspace_->surfaces.erase(a);
  else
    workspace_->default_surface.reset();
  redraw_workspace();
}

bool FrameModel::surfacePickerKey(const QString& key, int modifiers) {
  constexpr int kHeld = Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier;
  // Shift with a letter types the capital, which the picker takes like the small letter.
  const bool shifted_letter = (modifiers & kHeld) == Qt::ShiftModifier && key.size() == 1 && key[0].isLetter();
  const bool held = (modifiers & kHeld) != 0 && !shifted_letter;
  const std::optional<PickerKey> k = surface_picker_key(key.toStdString(), held);
  if (!k) return false;
  if (k->close)
    closeRailSurface();
  else
    setSurface(static_cast<int>(*k->open));
  return true;
}

void FrameModel::emptyStateNewThread() {
  if (!workspace_) return;
  if (!workspace_->projects().empty()) {
    workspace_->new_thread(workspace_->focus_index());
    return;
  }
  // No remote environments are known on this machine yet: the palette asks for a project.
  closePalette();
  openPalette(QStringLiteral("new-project"));
}

void FrameModel::toggleTerminalDrawer() {
  if (!can_open_terminal()) return;
  terminal_drawer_open_ = !terminal_drawer_open_;
  emit changed();
}

void FrameModel::focus_sidebar_search() {
  if (!workspace_) return;
  settings_open_ = false;
  settings_project_.clear();
  workspace_->sidebar_open = true;
  redraw_workspace();
  // The field is shown by now: the redraw above updated the bindings.
  if (sidebar_) emit sidebar_->focusSearch();
}

void FrameModel::toggleSettings() {
  settings_open_ = !settings_open_;
  settings_project_.clear();
  emit changed();
}

void FrameModel::openSettingsPage(const QString& page) {
  settings_open_ = true;
  settings_project_.clear();
  settings_page_ = page;
  emit changed();
}

void FrameModel::openPalette(const QString& page) {
  using Kind = palette::PalettePage::Kind;
  Kind kind = Kind::Root;
  if (page == QLatin1String("theme"))
    kind = Kind::Theme;
  else if (page == QLatin1String("new-thread"))
    kind = Kind::NewThread;
  else if (page == QLatin1String("new-project"))
    kind = Kind::Sources;  // no linked machines here: this machine's sources
  open_palette(palette::PalettePage::of(kind));
}

void FrameModel::open_palette(palette::PalettePage page) {
  palette::PaletteServices services = palette_services_;
  if (!services.key_map) services.key_map = key_map();
  QPointer<FrameModel> self(this);
  services.open_settings = [self](std::optional<std::string> section) {
    if (!self) return;
    // Only the sections that name a page change it; the others open the window as it was.
    static const char* const kPages[] = {"General", "Appearance", "Keybindings", "Providers",
                                         "Integrations", "Source Control", "Storage", "Connections",
                                         "Archive", "Usage", "Diagnostics", "Open source licenses"};
    self->settings_open_ = true;
    if (section && std::find(std::begin(kPages), std::end(kPages), *section) != std::end(kPages))
      self->settings_page_ = QString::fromStdString(*section);
    emit self->changed();
  };
  services.copy = [self](const std::string& text, const std::string& notice) {
    if (self) self->copy(text, notice.c_str());
  };
  if (workspace_ && workspace_->services().change_settings) services.change_settings = workspace_->services().change_settings;
  auto* made = new palette::CommandPalette(workspace_, std::move(page), std::move(services));
  QQmlEngine::setObjectOwnership(made, QQmlEngine::CppOwnership);
  // The palette never closes itself: whatever it is done with, the frame closes it.
  connect(made, &palette::CommandPalette::dismissed, this, &FrameModel::closePalette);
  palette_.reset(made);
  // The host shows first, so the query input it then receives can take the keys.
  emit changed();
  emit paletteChanged();
}

void FrameModel::closePalette() {
  if (!palette_) return;
  palette_.reset();
  emit paletteChanged();
  emit changed();
}

void FrameModel::togglePalette() {
  if (palette_)
    closePalette();
  else
    openPalette(QStringLiteral("main"));
}

// ---- actions ----

const toolkit::KeyMap* FrameModel::key_map() const { return key_map_ ? key_map_ : toolkit::engine_key_map(this); }

QString FrameModel::undo_button_text() const {
  const std::string key = toolkit::shortcut_label<actions::UndoThreadAction>(key_map(), "Workspace");
  return key.empty() ? QStringLiteral("Undo") : QString::fromStdString(key + " to undo");
}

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
  if ((modifiers & kHeld) != Qt::ControlModifier || palette_ || key < Qt::Key_1 || key > Qt::Key_9)
    return false;
  const std::vector<NavEntry> order = thread_order();
  const auto n = static_cast<std::size_t>(key - Qt::Key_1);
  if (n < order.size()) focus_entry(order[n]);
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
    emit changed();
  }
}

void FrameModel::start_thread_or_choose_project(bool always) {
  if (!workspace_) return;
  Workspace& ws = *workspace_;
  if (ws.projects().empty()) {
    closePalette();
    openPalette(QStringLiteral("new-project"));
    return;
  }
  if (ws.projects().size() > 1 && !always) {
    openPalette(QStringLiteral("new-thread"));
    return;
  }
  std::optional<std::size_t> project;
  if (Session* a = ws.active()) project = ws.project_of(a);
  if (!project && ws.project_scope) project = ws.find_project(ws.project_scope->first);
  ws.new_thread(project.value_or(0));
}

void FrameModel::add_actions() {
  using namespace actions;
  // Each handler gets the workspace; without one every action is passed on. A handler that
  // answers false passes its action on as well.
  auto on = [this](auto action, auto fn) {
    using A = decltype(action);
    actions_.on<A>([this, fn]() -> bool {
      if (!workspace_) return false;
      if constexpr (std::is_void_v<decltype(fn(*workspace_))>) {
        fn(*workspace_);
        return true;
      } else {
        return fn(*workspace_);
      }
    });
  };
  // Nothing to take back: the keystroke goes on (a text field's own undo).
  on(UndoThreadAction(), [](Workspace& ws) { return ws.undo_thread_action(); });
  on(OpenInEditor(), [](Workspace& ws) {
    if (ws.editors().empty()) return false;
    ws.open_in_editor(ws.preferred_editor());
    return true;
  });
  on(NewThread(), [this](Workspace&) { start_thread_or_choose_project(settings_store::grouped_sidebar()); });
  on(NewThreadLocal(), [this](Workspace&) { start_thread_or_choose_project(true); });
  on(NewThreadWithoutProject(), [](Workspace& ws) { ws.new_thread_without_project(); });
  on(OpenProject(), [this](Workspace&) { addProject(); });
  on(SelectTheme(), [this](Workspace&) { openPalette(QStringLiteral("theme")); });
  on(ToggleCommandPalette(), [this](Workspace&) { togglePalette(); });
  on(CycleAppearance(), [this](Workspace& ws) {
    palette::PaletteServices services = palette_services_;
    if (ws.services().change_settings) services.change_settings = ws.services().change_settings;
    palette::cycle_appearance(ws, services);
  });
  on(FocusSearch(), [this](Workspace&) { focus_sidebar_search(); });
  on(OpenSettings(), [this](Workspace&) { toggleSettings(); });
  on(OpenUsage(), [this](Workspace&) { openSettingsPage(QStringLiteral("Usage")); });
  // Drafts are never settled or pinned from the keyboard; settling here never asks.
  on(SettleThread(), [this](Workspace& ws) {
    Session* active = ws.active();
    if (!active || is_unstarted_draft(*active)) return;
    if (active->settled) {
      MenuAction act;
      act.threads = {ws.thread_key(active)};
      act.command = MenuCommand::UnsettleThread;
      run(act);
    } else {
      ws.settle_threads({active});
    }
  });
  on(PinThread(), [this](Workspace& ws) {
    Session* active = ws.active();
    if (!active || is_unstarted_draft(*active)) return;
    MenuAction act;
    act.threads = {ws.thread_key(active)};
    act.command = active->pinned ? MenuCommand::UnpinThread : MenuCommand::PinThread;
    run(act);
  });
  auto step_thread = [this](Workspace& ws, int step) {
    Session* active = ws.active();
    const std::optional<std::uint64_t> key = active ? std::optional<std::uint64_t>(ws.thread_key(active)) : std::nullopt;
    if (const auto next = adjacent_thread(thread_order(), key, step)) focus_entry(*next);
  };
  on(NextThread(), [step_thread](Workspace& ws) { step_thread(ws, 1); });
  on(PreviousThread(), [step_thread](Workspace& ws) { step_thread(ws, -1); });
  on(ToggleSidebar(), [this](Workspace&) { toggleSidebar(); });
  on(ToggleRightPanel(), [this](Workspace&) { toggleRightPanel(); });
  on(ToggleProjectPanel(), [this](Workspace&) { toggleProjectPanel(); });
  on(ToggleSubagents(), [this](Workspace&) { toggleSurface(static_cast<int>(Surface::Subagents)); });
  on(ToggleBrowser(), [this](Workspace&) { toggleSurface(static_cast<int>(Surface::Browser)); });
  on(ToggleTerminal(), [this](Workspace&) { toggleTerminalDrawer(); });
  on(CopyThreadReference(), [this](Workspace& ws) {
    Session* active = ws.active();
    if (!active) return;
    if (active->pull_request)
      copy(active->pull_request->url, "PR link copied");
    else
      copy(active->id, "Thread ID copied");
  });
}

// ---- menus ----

void FrameModel::open_header_menu(Menu menu, QPointF at) {
  QPointer<FrameModel> self(this);
  open_header_menu(std::move(menu), at, [self](const MenuAction& action) {
    if (self) self->run(action);
  });
}

Menu FrameModel::branch_menu() const {
  Menu m;
  m.min_width = 208;
  MenuEntry title;
  title.label = "Switch branch";
  title.enabled = false;
  m.entries.push_back(title);
  const PanelFacts f = panel_facts();
  if (!f.git) return m;
  for (const std::string& name : f.git->branches) {
    MenuEntry e;
    e.label = name;
    e.checked = f.git->branch && *f.git->branch == name;
    e.action.text = name;
    m.entries.push_back(std::move(e));
  }
  return m;
}

void FrameModel::openBranchMenu(qreal x, qreal y) {
  if (branch_form() != QLatin1String("menu")) return;
  QPointer<Workspace> ws(workspace_.data());
  const std::filesystem::path folder = panel_facts().folder;
  open_header_menu(branch_menu(), QPointF(x, y), [ws, folder](const MenuAction& action) {
    if (ws && action.text) ws->switch_ref(folder, *action.text, false);
  });
}

void FrameModel::open_header_menu(Menu menu, QPointF at, MenuListModel::Choose on_choose) {
  auto* model = new MenuListModel(std::move(menu), std::move(on_choose));
  QQmlEngine::setObjectOwnership(model, QQmlEngine::CppOwnership);
  connect(model, &MenuListModel::closed, this, &FrameModel::closeHeaderMenu);
  header_menu_.reset(model);
  header_menu_pos_ = at;
  emit headerMenuChanged();
}

void FrameModel::closeHeaderMenu() {
  if (!header_menu_) return;
  header_menu_.reset();
  emit headerMenuChanged();
}

Menu FrameModel::row_menu(Session& thread, const std::vector<Session*>& selection, bool grouped) const {
  const Workspace& ws = *workspace_;
  const auto now = std::chrono::system_clock::now();
  const auto now_ms =
      static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count());
  if (is_unstarted_draft(thread)) {
    const ThreadMenuFacts f = thread_menu_facts(ws, thread, now_ms);
    std::optional<std::string> scratch;
    if (ws.services().scratch_dir) {
      if (const auto dir = ws.services().scratch_dir()) scratch = dir->string();
    }
    return draft_context_menu(DraftMenuFacts{f.thread, f.folder, f.branch, f.project}, scratch);
  }
  const bool clicked_in = std::find(selection.begin(), selection.end(), &thread) != selection.end();
  std::optional<ProjectFilter> filter;
  if (ws.project_scope) filter = ProjectFilter{ws.project_scope->first, ws.project_scope->second};
  std::vector<ThreadMenuFacts> listed;
  for (Session* s : selection) listed.push_back(thread_menu_facts(ws, *s, now_ms));
  switch (choose_row_menu(clicked_in, listed.size(), grouped)) {
    case RowMenu::Selection:
      return selection_context_menu(listed, snooze_presets());
    case RowMenu::GroupedSelection:
      return grouped_selection_context_menu(listed);
    case RowMenu::GroupedThread:
      return grouped_thread_context_menu(thread_menu_facts(ws, thread, now_ms));
    case RowMenu::Thread:
      break;
  }
  return thread_context_menu(thread_menu_facts(ws, thread, now_ms), true, filter, snooze_presets());
}

void FrameModel::openRowMenu(quint64 thread, const QVariantList& selection, bool grouped, qreal x, qreal y) {
  if (!workspace_) return;
  Session* s = workspace_->thread_by_key(thread);
  if (!s) return;
  std::vector<Session*> listed;
  for (const QVariant& v : selection)
    if (Session* t = workspace_->thread_by_key(v.toULongLong())) listed.push_back(t);
  open_header_menu(row_menu(*s, listed, grouped), QPointF(x, y));
}

std::vector<Session*> FrameModel::sessions_of(const MenuAction& action) const {
  std::vector<Session*> out;
  if (!workspace_) return out;
  for (std::uint64_t k : action.threads)
    if (Session* s = workspace_->thread_by_key(k)) out.push_back(s);
  return out;
}

void FrameModel::toast(std::string kind, std::string title, std::string message) {
  if (workspace_ && workspace_->services().toast)
    workspace_->services().toast(WorkspaceToast{std::move(kind), std::move(title), std::move(message)});
}

void FrameModel::copy(const std::optional<std::string>& text, const char* notice) {
  if (!text) return;
  if (clipboard_) clipboard_(QString::fromStdString(*text));
  toast("success", notice, *text);
}

void FrameModel::ask(const std::string& message, bool destructive, std::function<void()> action,
                     const ConfirmButtons& buttons) {
  QPointer<FrameModel> self(this);
  confirm_.open(
      message, destructive,
      [self, action = std::move(action)] {
        if (self && self->workspace_) action();
      },
      {}, buttons);
}

void FrameModel::removeProject(int project) {
  if (!workspace_ || project < 0) return;
  sidebar::RemovalServices services;
  QPointer<FrameModel> self(this);
  // Removing a project deletes its threads' history: asked in the danger style.
  services.ask = [self](std::string text, std::function<void()> yes, std::function<void()> no) {
    if (self)
      self->confirm_.open(text, true, std::move(yes), std::move(no));
    else if (no)
      no();
  };
  services.cleanup_deleted_worktrees = workspace_->services().cleanup_deleted_worktrees;
  sidebar::prompt_remove_project(*workspace_, static_cast<std::size_t>(project), services);
}

void FrameModel::open_custom_snooze(std::vector<std::uint64_t> threads) {
  QPointer<FrameModel> self(this);
  auto* form = new CustomSnoozeModel(std::chrono::system_clock::now(), [self, threads](auto until) {
    if (!self || !self->workspace_) return;
    const auto ms = static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(until.time_since_epoch()).count());
    MenuAction a{MenuCommand::SnoozeUntil, threads, std::nullopt, std::nullopt, ms, false};
    self->run(a);
  });
  QQmlEngine::setObjectOwnership(form, QQmlEngine::CppOwnership);
  connect(form, &CustomSnoozeModel::done, this, &FrameModel::closeSnoozeDialog);
  snooze_.reset(form);
  emit snoozeDialogChanged();
}

void FrameModel::closeSnoozeDialog() {
  if (!snooze_) return;
  snooze_.reset();
  emit snoozeDialogChanged();
}

void FrameModel::start_rename(Session* session, bool from_sidebar) {
  if (!session || !workspace_) return;
  // The row's field only where the row can be seen; otherwise the thread opens and its header renames.
  if (from_sidebar && (!sidebar_open() || settings_open_)) from_sidebar = false;
  if (!from_sidebar && workspace_->active() != session)
    if (const auto project = workspace_->project_of(session)) workspace_->focus_thread(*project, session);
  rename_key_ = workspace_->thread_key(session);
  rename_from_sidebar_ = from_sidebar;
  if (from_sidebar) emit sidebarRenameRequested(*rename_key_);
  emit changed();
}

void FrameModel::commitRename(const QString& text) {
  if (!rename_key_ || !workspace_) return;
  Session* s = workspace_->thread_by_key(*rename_key_);
  rename_key_.reset();
  if (s) workspace_->rename_thread(s, text.toStdString());
  emit changed();
}

void FrameModel::cancelRename() {
  if (!rename_key_) return;
  rename_key_.reset();
  emit changed();
}

void FrameModel::run(const MenuAction& action) {
  if (!workspace_) return;
  Workspace& ws = *workspace_;
  const std::vector<Session*> threads = sessions_of(action);
  // The copy entries carry their text; every other command acts on threads that must still exist.
  const bool copies = action.command == MenuCommand::CopyPath || action.command == MenuCommand::CopyBranch ||
                      (action.command == MenuCommand::CopyThreadId && action.text);
  if (threads.empty() && !copies) return;
  Session* first = threads.empty() ? nullptr : threads.front();
  const FrameSettings settings = settings_ ? settings_() : FrameSettings{};
  // The guarded actions look their threads up again: one may be gone when "Confirm" comes.
  auto later = [this, keys = action.threads](auto fn) {
    return [this, keys, fn] {
      std::vector<Session*> live;
      for (std::uint64_t k : keys)
        if (Session* s = workspace_->thread_by_key(k)) live.push_back(s);
      if (!live.empty()) fn(live);
    };
  };
  switch (action.command) {
    case MenuCommand::None:
      return;
    // The workspace's own thread actions (undoable where they should be).
    case MenuCommand::NewThreadOnBranch:
    case MenuCommand::PinThread:
    case MenuCommand::UnpinThreads:
    case MenuCommand::UnsettleThread:
    case MenuCommand::WakeThread:
    case MenuCommand::SnoozeUntil:
    case MenuCommand::RegenerateTitles:
    case MenuCommand::MarkUnread:
    case MenuCommand::ToggleProjectFilter:
    case MenuCommand::SetAutoSettle:
    case MenuCommand::DiscardDraft:
      ws.run_menu_action(action);
      return;
    case MenuCommand::UnpinThread: {
      // Asked here, then unpinned with its undo record.
      auto unpin = later([this](const std::vector<Session*>& live) { workspace_->unpin_threads(live); });
      if (settings.confirm_unpin)
        ask(unpin_thread_prompt(first->title), false, unpin);
      else
        unpin();
      return;
    }
    case MenuCommand::SettleThreads:
      ws.settle_threads(threads);  // a menu closes on its choice: no second press to confirm with
      return;
    case MenuCommand::CustomSnooze:
      open_custom_snooze(action.threads);
      return;
    case MenuCommand::RenameThread:
      start_rename(first, action.flag);
      return;
    case MenuCommand::CopyPath:
      if (!action.text) {
        toast("error", "Path unavailable", "This thread does not have a workspace path to copy.");
        return;
      }
      copy(action.text, "Path copied");
      return;
    case MenuCommand::CopyThreadPath:
      copy(thread_folder(ws, *first), "Path copied");
      return;
    case MenuCommand::CopyBranch:
      copy(action.text, "Branch copied");
      return;
    case MenuCommand::CopyThreadId:
      copy(action.text ? action.text : std::optional<std::string>(first->id), "Thread ID copied");
      return;
    case MenuCommand::ProjectSettings:
      // At the thread's project, like the sidebar's own project settings.
      if (const auto project = first ? ws.project_of(first) : std::nullopt)
        openProjectSettings(int(*project), QStringLiteral("General"));
      else
        openSettingsPage(QStringLiteral("General"));
      return;
    case MenuCommand::ArchiveThread: {
      auto archive = later([this](const std::vector<Session*>& live) {
        for (Session* s : live) workspace_->archive_thread(s);
      });
      if (settings.confirm_archive)
        ask(archive_thread_prompt(first->title), false, archive);
      else
        archive();
      return;
    }
    case MenuCommand::ArchiveBySettling: {
      auto archive = later([this](const std::vector<Session*>& live) {
        for (Session* s : live) workspace_->archive_thread(s);
      });
      if (settings.confirm_archive)
        ask(archive_selection_prompt(threads.size()), false, archive);
      else
        archive();
      return;
    }
    case MenuCommand::DeleteThreads: {
      auto remove = later([this](const std::vector<Session*>& live) {
        for (Session* s : live) workspace_->delete_thread(s);
      });
      if (settings.confirm_delete)
        ask(delete_threads_prompt(threads.size(), first->title), true, remove, delete_buttons());
      else
        remove();
      return;
    }
  }
}

}  // namespace qc::ui
