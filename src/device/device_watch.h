#pragma once

#include <QObject>

namespace qc {

// A start-up stand-in for the app-wide device state per machine. There is no device host yet
// to feed it: it knows no machine, `changed` is never emitted, and nothing reads it yet.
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
