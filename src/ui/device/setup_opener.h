#pragma once
// The workspace's own way into the device setup, beside the panel's "Set up devices" button: once
// per showing of the Device surface, a machine whose device support is off or whose setup was
// never completed gets the setup dialog, and closing that dialog with the machine still not set up
// takes the Device surface away again.

#include <QtCore/QPointer>

#include <string>

#include "ui/workspace/feature_host.h"

namespace qc {
class DeviceWatch;
}

namespace qc::ui {

class DevicePanel;

// The setup dialog's close handler of the workspace: the active thread's surface, or the window's
// own without an active thread, is cleared when it is `surface`; any other surface stays.
void close_device_panel(FeatureHost& host, const std::string& surface);

class SetupOpener {
 public:
  SetupOpener(FeatureHost& host, DeviceWatch* watch, std::string surface);

  // The frame changed. `device_surface`: the Device surface is the current one; `panel`: the
  // active thread's device panel (none without an active thread). The machine is checked once
  // while the surface stays in sight; leaving it, or covering it with a page, checks again next
  // time. The dialog opens after the frame's change, never inside it.
  void frame_changed(const DevicePanel* panel, bool device_surface, bool page_shown);
  bool checked() const { return checked_; }

 private:
  HostPointer host_;
  QPointer<DeviceWatch> watch_;
  std::string surface_;
  bool checked_ = false;
};

}  // namespace qc::ui
