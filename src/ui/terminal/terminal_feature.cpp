#include "ui/terminal/terminal_feature.h"

#include <QtQml/QQmlEngine>
#include <QtQml/QQmlExtensionPlugin>

#include <filesystem>

#include "actions/actions.h"
#include "session/thread_commands.h"
#include "toolkit/app_hooks.h"
#include "ui/terminal/drawer_model.h"
#include "ui/terminal/drawer_rules.h"
#include "ui/terminal/remote_terminals.h"
#include "ui/terminal/terminal_drawers.h"
#include "ui/terminal/terminal_view.h"
#include "ui/workspace/thread_commands.h"
#include "ui/workspace/window_actions.h"
#include "workspace/workspace.h"

Q_IMPORT_QML_PLUGIN(Quorline_TerminalPlugin)

namespace qc::ui {

namespace {

// Where the thread's shells start. A thread that a linked machine runs has its shells there, in a
// folder that machine chooses, so its folder is not looked for here; with its link down there is
// none.
std::optional<std::string> shell_folder(const Workspace& workspace, const Session& thread,
                                        const RemoteTerminals* remote) {
  if (!thread.commands().runs_here()) {
    if (!remote || !remote->can_open(thread)) return std::nullopt;
    return thread_folder(workspace, thread).value_or(std::string());
  }
  std::optional<std::string> folder = thread_folder(workspace, thread);
  std::error_code ec;
  if (!folder || !std::filesystem::is_directory(*folder, ec)) return std::nullopt;
  return folder;
}

}  // namespace

bool can_open_terminal(const Workspace& workspace, const Session* thread, const RemoteTerminals* remote) {
  return thread && shell_folder(workspace, *thread, remote).has_value();
}

TerminalFeature::TerminalFeature(std::optional<process::Environment> shell_env, RemoteTerminals* remote)
    : shell_env_(std::move(shell_env)), remote_(remote), models_owner_(std::make_unique<QObject>()) {}

TerminalFeature::~TerminalFeature() {
  models_owner_.reset();  // the models read the drawers
  drawers_.reset();
}

TerminalDrawerModel* TerminalFeature::model(Session* thread) {
  if (!thread || !drawers_ || !host_) return nullptr;
  QPointer<TerminalDrawerModel>& m = models_[thread];
  if (m) return m;
  FeatureHost* host = host_;
  TerminalDrawerModel::Frame hooks;
  hooks.shortcut = [host](toolkit::ActionTypeId action) { return host->shortcut_label(action, "Terminal"); };
  hooks.start_resize = [host](qreal y) { host->start_drawer_resize(y); };
  hooks.resize_to = [host](qreal x, qreal y) { host->move_pointer(x, y); };
  hooks.end_resize = [host] { host->release_pointer(); };
  m = new TerminalDrawerModel(*drawers_, thread, std::move(hooks), models_owner_.get());
  QQmlEngine::setObjectOwnership(m, QQmlEngine::CppOwnership);
  QObject::connect(drawers_.get(), &TerminalDrawers::changed, m, &TerminalDrawerModel::refresh);
  return m;
}

void TerminalFeature::attach(FeatureHost& host) {
  host_ = &host;
  FeatureHost* frame = &host;
  auto workspace = [frame]() -> Workspace* { return frame->workspace(); };
  auto surface_of = [frame](const Session& thread) {
    return frame->surface_of(thread) == std::optional<std::string>(kTerminalSurface);
  };

  TerminalDrawerHost h;
  h.active = [workspace]() -> Session* { return workspace() ? workspace()->active() : nullptr; };
  h.settings_open = [frame] { return frame->page_shown(); };
  h.surface_is_terminal = surface_of;
  h.clear_terminal_surface = [frame](const Session& thread) { frame->set_surface_of(thread, std::nullopt); };
  RemoteTerminals* remote = remote_;
  h.working_dir = [workspace, remote](const Session& thread) -> std::optional<std::string> {
    Workspace* ws = workspace();
    return ws ? shell_folder(*ws, thread, remote) : std::nullopt;
  };
  h.ask = [frame](const std::string& question, std::function<void()> confirmed) {
    frame->ask(question, true, std::move(confirmed));
  };
  h.focus_chat = [frame] { frame->focus_main(); };
  h.add_to_chat = [frame](Session& thread, const QString& text) {
    frame->trigger(AppendToComposer(thread.id, text.toStdString()));
  };
  const process::Environment env = shell_env_.value_or(process::Environment::current());
  h.make_view = [env, remote](Session& thread, const std::string& folder, const QString& title) -> TerminalView* {
    if (!thread.commands().runs_here()) return remote ? remote->make_view(thread, title) : nullptr;
    return TerminalView::new_local(folder, title, env);
  };
  drawers_ = std::make_unique<TerminalDrawers>(std::move(h));
  QObject::connect(drawers_.get(), &TerminalDrawers::changed, drawers_.get(), [frame] { frame->refresh(); });

  auto make = [this](Session* thread) -> QObject* { return model(thread); };

  Panel drawer;
  drawer.id = std::string(kTerminalDrawer);
  drawer.slot = Slot::BottomDrawer;
  drawer.per_thread = true;
  drawer.component = QUrl(QStringLiteral("qrc:/qt/qml/Quorline/Terminal/TerminalDrawer.qml"));
  drawer.make = make;
  drawer.shown = [this](Session* active) { return drawers_ && drawers_->drawer_shown(active); };
  drawer.height = [](qreal wanted, qreal window_height) {
    return qreal(terminal_drawer_height(static_cast<float>(wanted), static_cast<float>(window_height)));
  };
  host.add_panel(std::move(drawer));

  Panel surface;
  surface.id = std::string(kTerminalSurface);
  surface.slot = Slot::RightPanel;
  surface.per_thread = true;
  surface.component = QUrl(QStringLiteral("qrc:/qt/qml/Quorline/Terminal/TerminalDrawer.qml"));
  surface.make = make;
  surface.surface = SurfaceEntry{"Terminal", "T", "square-terminal", true};
  surface.width = [](qreal) { return qreal(520); };
  surface.available = [workspace, remote](Session* active) {
    return workspace() && can_open_terminal(*workspace(), active, remote);
  };
  host.add_panel(std::move(surface));

  TerminalDrawers* d = drawers_.get();
  host.on_action<actions::ToggleTerminal>([d] {
    d->toggle_terminal();
    return true;
  });
  host.on_action<actions::NewTerminal>([d] {
    d->ensure_thread_terminal();
    return true;
  });
  host.on_action<actions::SplitTerminal>([d] {
    d->split_terminal(terminal::SplitDirection::Horizontal);
    return true;
  });
  host.on_action<actions::SplitTerminalVertical>([d] {
    d->split_terminal(terminal::SplitDirection::Vertical);
    return true;
  });
  host.on_action<actions::CloseTerminal>([d] {
    d->confirm_close_terminal(false, 0);
    return true;
  });

  // The quit ends every shell, after the workspace saved.
  if (toolkit::AppHooks* hooks = host.services().hooks) {
    QPointer<TerminalDrawers> drawers(d);
    hooks->on_app_quit([drawers] {
      if (drawers) drawers->end_all();
    });
  }
  follow_frame(host);
}

void TerminalFeature::follow_frame(FeatureHost& host) {
  FeatureHost* frame = &host;
  host.on_frame_change(FrameChange::ActiveThread | FrameChange::Surface, drawers_.get(), [this, frame] {
    Workspace* ws = frame->workspace();
    if (!ws) return;
    // Deleted threads take their terminals with them.
    const auto threads = ws->threads();
    auto alive = [&threads](const Session* s) { return std::find(threads.begin(), threads.end(), s) != threads.end(); };
    drawers_->release_gone(alive);
    for (auto it = models_.begin(); it != models_.end();)
      it = !alive(it->first) || !it->second ? models_.erase(it) : std::next(it);
    // The side panel's surface became Terminal: the thread's terminals move there.
    Session* active = ws->active();
    const bool now = active && frame->current_surface() == std::optional<std::string>(kTerminalSurface);
    std::erase_if(in_surface_, [&](const Session* s) {
      return !alive(s) || frame->surface_of(*s) != std::optional<std::string>(kTerminalSurface);
    });
    if (now && in_surface_.insert(active).second) {
      QPointer<TerminalDrawers> drawers(drawers_.get());
      QMetaObject::invokeMethod(
          drawers_.get(), [drawers] { if (drawers) drawers->terminal_surface_chosen(); }, Qt::QueuedConnection);
    }
  });
}

}  // namespace qc::ui
