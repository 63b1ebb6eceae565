#include "ui/subagents/subagents_feature.h"

#include <QtQml/QQmlExtensionPlugin>

#include <algorithm>

#include "actions/actions.h"
#include "ui/sidebar/subagent_rows.h"
#include "ui/subagents/subagents_panel.h"
#include "session/session.h"

Q_IMPORT_QML_PLUGIN(Quorline_SubagentsPlugin)

namespace qc::ui {

void SubagentsFeature::attach(FeatureHost& host) {
  FeatureHost* frame = &host;
  Panel panel;
  panel.id = "subagents-panel";
  panel.slot = Slot::RightPanel;
  panel.component = QUrl(QStringLiteral("qrc:/qt/qml/Quorline/Subagents/SubagentsPanel.qml"));
  panel.surface = SurfaceEntry{"Subagents", "S", "bot", false};
  panel.make = [frame](Session*) { return new SubagentsPanel(*frame); };
  panel.shows_running_times = true;
  // A running subagent lights the header while another panel is in front.
  panel.live = [](Session& active) {
    const auto rows = sidebar::subagent_rows(active, sidebar::subagent_session_key(active.id), 0);
    const bool running = std::any_of(rows.begin(), rows.end(), [](const sidebar::SubagentRow& r) {
      return r.state == sidebar::SubagentState::Running;
    });
    return LiveState{running, running};
  };
  host.add_panel(std::move(panel));
  host.on_action<actions::ToggleSubagents>([frame] {
    frame->toggle_surface("subagents-panel");
    return true;
  });
}

}  // namespace qc::ui
