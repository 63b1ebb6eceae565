#include "ui/project_panel/project_panel_feature.h"

#include <QtCore/QPointer>
#include <QtQml/QQmlExtensionPlugin>

#include "actions/actions.h"
#include "workspace/workspace.h"
#include "ui/project_panel/project_panel.h"

Q_IMPORT_QML_PLUGIN(Quorline_ProjectPanelPlugin)

namespace qc::ui {

void ProjectPanelFeature::attach(FeatureHost& host) {
  FeatureHost* frame = &host;
  Panel panel;
  panel.id = "project-panel";
  panel.slot = Slot::RightPanel;
  panel.component = QUrl(QStringLiteral("qrc:/qt/qml/Quorline/ProjectPanel/ProjectPanel.qml"));
  panel.make = [frame](Session*) { return new ProjectPanel(*frame); };
  panel.shown = [this, frame](Session*) {
    const Workspace* ws = frame->workspace();
    return ws && project_panel_shown(wanted_, frame->current_surface().has_value(),
                                     ws->focus_index() < ws->projects().size(),
                                     static_cast<float>(frame->viewport_width()));
  };
  host.add_panel(std::move(panel));

  // With a surface in front, the key brings the panel back; otherwise it shows or hides it.
  host.on_action<actions::ToggleProjectPanel>([this, frame] {
    if (frame->current_surface()) {
      frame->set_surface(std::nullopt);
      wanted_ = true;
    } else {
      wanted_ = !wanted_;
    }
    frame->refresh();
    return true;
  });
  // The thread's cost row follows the setting.
  host.follow_settings({"show_costs"}, [frame](const QStringList&) {
    if (auto* panel = qobject_cast<ProjectPanel*>(frame->panel_model("project-panel"))) emit panel->changed();
  });
}

}  // namespace qc::ui
