#include "ui/project_panel/project_panel_feature.h"

#include <QtCore/QPointer>
#include <QtQml/QQmlExtensionPlugin>

#include "actions/actions.h"
#include "ui/workspace/frame_model.h"
#include "ui/project_panel/project_panel.h"

Q_IMPORT_QML_PLUGIN(Quorline_ProjectPanelPlugin)

namespace qc::ui {

void ProjectPanelFeature::attach(FeatureHost& host) {
  FrameModel& frame = host.frame();
  Panel panel;
  panel.id = "project-panel";
  panel.slot = Slot::RightPanel;
  panel.component = QUrl(QStringLiteral("qrc:/qt/qml/Quorline/ProjectPanel/ProjectPanel.qml"));
  panel.make = [&frame](Session*) { return new ProjectPanel(frame); };
  panel.shown = [&frame](Session*) {
    const Workspace* ws = frame.workspace();
    return ws && project_panel_shown(frame.window_state().project_panel_open(), frame.current_surface().has_value(),
                                     ws->focus_index() < ws->projects().size(),
                                     static_cast<float>(frame.viewport_width()));
  };
  host.add_panel(std::move(panel));

  // With a surface in front, the key brings the panel back; otherwise it shows or hides it.
  host.on_action<actions::ToggleProjectPanel>([&frame] {
    if (frame.current_surface()) {
      frame.set_surface(std::nullopt);
      frame.window_state().set_project_panel_open(true);
    } else {
      frame.window_state().set_project_panel_open(!frame.window_state().project_panel_open());
    }
    return true;
  });
  // The thread's cost row follows the setting.
  QPointer<FrameModel> guard(&frame);
  host.follow_settings({"show_costs"}, [guard](const QStringList&) {
    if (!guard) return;
    if (auto* panel = qobject_cast<ProjectPanel*>(guard->panel_model("project-panel"))) emit panel->changed();
  });
}

}  // namespace qc::ui
