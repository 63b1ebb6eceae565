#include "ui/surfaces/surfaces_feature.h"

#include <QtQml/QQmlExtensionPlugin>

#include "actions/actions.h"
#include "ui/workspace/frame_rules.h"
#include "ui/surfaces/surface_picker.h"

Q_IMPORT_QML_PLUGIN(Quorline_SurfacesPlugin)

namespace qc::ui {

void SurfacesFeature::attach(FeatureHost& host) {
  FeatureHost* frame = &host;
  Panel picker;
  picker.id = std::string(kPickerSurface);
  picker.slot = Slot::RightPanel;
  picker.component = QUrl(QStringLiteral("qrc:/qt/qml/Quorline/Surfaces/SurfacePicker.qml"));
  picker.surface = SurfaceEntry{"Open a surface", "", "layout-panel-left", false};  // no row of its own
  picker.make = [frame](Session*) { return new SurfacePicker(*frame); };
  host.add_panel(std::move(picker));

  host.on_action<actions::ToggleRightPanel>([frame] {
    frame->toggle_right_panel();
    return true;
  });
}

}  // namespace qc::ui
