#include "ui/surfaces/surfaces_feature.h"

#include <QtQml/QQmlExtensionPlugin>

#include "actions/actions.h"
#include "ui/workspace/frame_model.h"
#include "ui/workspace/frame_rules.h"
#include "ui/workspace/stand_in.h"
#include "ui/surfaces/surface_picker.h"

Q_IMPORT_QML_PLUGIN(Quorline_SurfacesPlugin)

namespace qc::ui {

void SurfacesFeature::attach(FeatureHost& host) {
  FrameModel& frame = host.frame();
  Panel picker;
  picker.id = std::string(kPickerSurface);
  picker.slot = Slot::RightPanel;
  picker.component = QUrl(QStringLiteral("qrc:/qt/qml/Quorline/Surfaces/SurfacePicker.qml"));
  picker.surface = SurfaceEntry{"Open a surface", "", "layout-panel-left", false};  // no row of its own
  picker.make = [&frame](Session*) { return new SurfacePicker(frame); };
  host.add_panel(std::move(picker));

  Panel browser;
  browser.id = "browser-panel";
  browser.slot = Slot::RightPanel;
  browser.component = QUrl(QStringLiteral("qrc:/qt/qml/Quorline/Workspace/StandInCard.qml"));
  browser.make = [&frame](Session*) {
    return new StandIn(QStringLiteral("Browser"), [&frame] { frame.set_surface(std::nullopt); });
  };
  browser.surface = SurfaceEntry{"Browser", "B", "globe", true};
  if (browser_live_)
    browser.live = [live = browser_live_](Session& active) { return LiveState{live(active.id), false}; };
  host.add_panel(std::move(browser));

  host.on_action<actions::ToggleRightPanel>([&frame] {
    frame.toggle_right_panel();
    return true;
  });
  host.on_action<actions::ToggleBrowser>([&frame] {
    frame.toggle_surface("browser-panel");
    return true;
  });
}

}  // namespace qc::ui
