#pragma once

#include <QObject>

namespace qc {

// The app-wide device state per machine, fed by the device host. Until the device host
// exists there is no machine with devices, so the watch stays empty.
class DeviceWatch : public QObject {
  Q_OBJECT
 public:
  explicit DeviceWatch(QObject* parent = nullptr);

  int machine_count() const { return 0; }

 signals:
  void changed();
};

// Installs the watch as a child of `owner` (the application context). Cannot fail.
DeviceWatch* install_device_watch(QObject* owner);

}  // namespace qc
