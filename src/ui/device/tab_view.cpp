#include "ui/device/tab_view.h"

namespace qc::ui {

void PlainDeviceView::set_device(device::DeviceSummary device) {
  if (device == device_) return;
  device_ = std::move(device);
  emit deviceChanged();
}

void PlainDeviceView::set_presence(bool shown, bool floating) {
  if (shown == shown_ && floating == floating_) return;
  shown_ = shown;
  floating_ = floating;
  emit presenceChanged();
}

QUrl PlainDeviceView::component() const { return QUrl(QStringLiteral("qrc:/qt/qml/Quorline/Device/PlainDeviceScreen.qml")); }

LiveDeviceView::LiveDeviceView(DeviceView* view, QObject* parent) : DeviceTabView(parent), view_(view) {
  view_->setParent(this);
  connect(view_, &DeviceView::viewEvent, this, [this](int e) { emit viewEvent(DeviceViewEvent(e)); });
}

void LiveDeviceView::set_device(device::DeviceSummary device) {
  if (device == view_->device()) return;
  view_->set_device(std::move(device));
  emit deviceChanged();
}

QUrl LiveDeviceView::component() const {
  return QUrl(QStringLiteral("qrc:/qt/qml/Quorline/DeviceView/DeviceViewPane.qml"));
}

}  // namespace qc::ui
