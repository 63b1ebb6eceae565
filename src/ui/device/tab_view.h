#pragma once
// What the device panel needs of the device view in one of its tabs: its device record (replaced
// when the watch lists a changed one), whether it is shown and floats, the QML that draws it, and
// the requests it makes of its panel.

#include <QtCore/QObject>
#include <QtCore/QUrl>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <functional>

#include "device/mod/device_records.h"
#include "ui/device/view/device_view.h"

namespace qc::ui {

class DeviceBackend;

class DeviceTabView : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by a device panel")
  Q_PROPERTY(QString name READ name NOTIFY deviceChanged)
  Q_PROPERTY(QUrl component READ component CONSTANT)
  // What the component's `view` is bound to.
  Q_PROPERTY(QObject* content READ content CONSTANT)

 public:
  using QObject::QObject;
  virtual const device::DeviceSummary& device() const = 0;
  // The watch lists a changed record; the view draws it.
  virtual void set_device(device::DeviceSummary device) = 0;
  // The view streams only while shown.
  virtual void set_presence(bool shown, bool floating) = 0;
  virtual QUrl component() const = 0;
  virtual QObject* content() { return this; }
  QString name() const { return QString::fromStdString(device().name); }

  // Sends a request to the panel (the view's menu entries).
  Q_INVOKABLE void request(int event) { emit viewEvent(DeviceViewEvent(event)); }

 signals:
  void viewEvent(qc::ui::DeviceViewEvent event);
  void deviceChanged();
};

// Makes the view of a device for a panel of that machine.
using DeviceViewFactory = std::function<DeviceTabView*(const device::DeviceSummary&, const DeviceBackend&)>;

// A view that only shows which device it holds, until the live view is wired in.
class PlainDeviceView : public qc::ui::DeviceTabView {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by a device panel")
  Q_PROPERTY(bool shown READ shown NOTIFY presenceChanged)
  Q_PROPERTY(bool floating READ floating NOTIFY presenceChanged)

 public:
  explicit PlainDeviceView(device::DeviceSummary device, QObject* parent = nullptr)
      : DeviceTabView(parent), device_(std::move(device)) {}
  const device::DeviceSummary& device() const override { return device_; }
  void set_device(device::DeviceSummary device) override;
  void set_presence(bool shown, bool floating) override;
  QUrl component() const override;
  bool shown() const { return shown_; }
  bool floating() const { return floating_; }

 signals:
  void presenceChanged();

 private:
  device::DeviceSummary device_;
  bool shown_ = false;
  bool floating_ = false;
};

}  // namespace qc::ui

namespace qc::ui {

// A tab's live device: the device view with its stream, toolbar and drawer.
class LiveDeviceView : public qc::ui::DeviceTabView {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by a device panel")

 public:
  // Takes `view` as its child.
  explicit LiveDeviceView(DeviceView* view, QObject* parent = nullptr);
  const device::DeviceSummary& device() const override { return view_->device(); }
  void set_device(device::DeviceSummary device) override;
  void set_presence(bool shown, bool floating) override { view_->set_active(floating, shown); }
  QUrl component() const override;
  QObject* content() override { return view_; }
  DeviceView* view() const { return view_; }

 private:
  DeviceView* view_;
};

}  // namespace qc::ui
