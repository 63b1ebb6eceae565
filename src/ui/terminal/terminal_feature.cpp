#include "ui/terminal/terminal_feature.h"

#include <QtQml/QQmlExtensionPlugin>

#include <filesystem>

#include "actions/actions.h"
#include "session/thread_commands.h"
#include "ui/workspace/frame_model.h"
#include "ui/workspace/stand_in.h"
#include "ui/workspace/thread_commands.h"

Q_IMPORT_QML_PLUGIN(Quorline_TerminalPlugin)

namespace qc::ui {

bool can_open_terminal(const Workspace& workspace, const Session* thread) {
  if (!thread || !thread->commands().runs_here()) return false;
  const std::optional<std::string> folder = thread_folder(workspace, *thread);
  std::error_code ec;
  return folder && std::filesystem::is_directory(*folder, ec);
}

void TerminalFeature::attach(FeatureHost& host) {
  FrameModel& frame = host.frame();
  const auto can_open = [&frame](Session* active) {
    return frame.workspace() && can_open_terminal(*frame.workspace(), active);
  };

  Panel drawer;
  drawer.id = std::string(kTerminalDrawer);
  drawer.slot = Slot::BottomDrawer;
  drawer.per_thread = true;
  drawer.component = QUrl(QStringLiteral("qrc:/qt/qml/Quorline/Terminal/TerminalDrawer.qml"));
  drawer.make = [this, &frame](Session*) {
    return new StandIn(QStringLiteral("Terminal"), [this, &frame] {
      drawer_open_ = false;
      frame.refresh();
    });
  };
  drawer.shown = [this, can_open](Session* active) { return drawer_open_ && can_open(active); };
  host.add_panel(std::move(drawer));

  Panel surface;
  surface.id = std::string(kTerminalSurface);
  surface.slot = Slot::RightPanel;
  surface.component = QUrl(QStringLiteral("qrc:/qt/qml/Quorline/Workspace/StandInCard.qml"));
  surface.make = [&frame](Session*) {
    return new StandIn(QStringLiteral("Terminal"), [&frame] { frame.set_surface(std::nullopt); });
  };
  surface.surface = SurfaceEntry{"Terminal", "T", "square-terminal", true};
  surface.available = can_open;
  host.add_panel(std::move(surface));

  host.on_action<actions::ToggleTerminal>([this, &frame, can_open] {
    if (!can_open(frame.workspace() ? frame.workspace()->active() : nullptr)) return true;
    drawer_open_ = !drawer_open_;
    frame.refresh();
    return true;
  });
}

}  // namespace qc::ui
