#include "ui/device/devices_feature.h"

#include <QtCore/QPointer>
#include <QtQml/QQmlEngine>
#include <QtQml/QQmlExtensionPlugin>

#include "ui/device/floating_device.h"
#include "workspace/workspace.h"
#include "ui/workspace/stand_in.h"

Q_IMPORT_QML_PLUGIN(Quorline_DevicePlugin)

namespace qc::ui {

DevicesFeature::DevicesFeature() : float_(std::make_unique<FloatingDevice>()) {
  QQmlEngine::setObjectOwnership(float_.get(), QQmlEngine::CppOwnership);
}

DevicesFeature::~DevicesFeature() = default;

void DevicesFeature::attach(FeatureHost& host) {
  FeatureHost* frame = &host;
  Panel device;
  device.id = "device-panel";
  device.slot = Slot::RightPanel;
  device.component = QUrl(QStringLiteral("qrc:/qt/qml/Quorline/Workspace/StandInCard.qml"));
  device.make = [frame](Session*) {
    return new StandIn(QStringLiteral("Device"), [host = HostPointer(*frame)] {
      if (host) host->set_surface(std::nullopt);
    });
  };
  device.surface = SurfaceEntry{"Device", "D", "smartphone", true};
  host.add_panel(std::move(device));

  FloatingDevice* fl = float_.get();
  Panel window;
  window.id = "device-float";
  window.slot = Slot::FloatingWindow;
  window.component = QUrl(QStringLiteral("qrc:/qt/qml/Quorline/Device/FloatingDeviceWindow.qml"));
  window.make = [fl](Session*) { return fl; };
  window.shown = [fl](Session*) { return fl->shown(); };
  host.add_panel(std::move(window));

  // A thread's device panel lives as long as the thread, and streams only while it can be seen.
  host.on_frame_change(FrameChange::ActiveThread | FrameChange::Surface, fl, [frame, fl] {
    Workspace* ws = frame->workspace();
    Session* a = ws ? ws->active() : nullptr;
    if (ws) fl->retain([ws](const std::string& id) { return ws->find_thread(id); });
    fl->update(a ? std::optional<std::string>(a->id) : std::nullopt, frame->current_surface() == "device-panel",
               frame->page_shown());
  });
  // The floating window follows the panel it floats over as the layout changes.
  host.on_frame_change(kAnyFrameChange, fl, [fl] { emit fl->layoutChanged(); });
  // A docked device panel shows in its thread's right panel.
  QObject::connect(fl, &FloatingDevice::dockRequested, fl, [frame](const QString& id) {
    Workspace* ws = frame->workspace();
    if (Session* s = ws ? ws->find_thread(id.toStdString()) : nullptr) frame->set_surface_of(*s, "device-panel");
  });
  // The window shows or hides with its panel.
  QObject::connect(fl, &FloatingDevice::changed, fl, [frame] { frame->refresh(); });
}

}  // namespace qc::ui
