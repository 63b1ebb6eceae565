#pragma once
// The device side of the window: each thread's device panel as the right panel's "Device"
// surface, the floating device window over the chat column (which follows the active thread,
// its surface and whether a page covers the workspace), the panels' requests to close, float
// and dock, devices opened for a thread elsewhere (an agent's device tool), and the release of
// a removed thread's devices.

#include <memory>

#include "ui/device/device_panel.h"
#include "ui/workspace/feature_host.h"

namespace qc::ui {
class FloatingDevice;
class MirrorDeviceNews;
class SetupOpener;
}

namespace qc {
class DeviceWatch;
}
namespace qc::device {
class DeviceHost;
}
namespace qc::remote {
class EnvironmentDeviceLinks;
}

namespace qc::ui {

// What the feature uses in place of the module pool's (tests); none found leaves device
// support out.
struct DevicesOptions {
  DeviceViewFactory make_view;  // none: the plain view
  DeviceWatch* watch = nullptr;
  device::DeviceHost* host = nullptr;
  remote::EnvironmentDeviceLinks* links = nullptr;
  MirrorDeviceNews* news = nullptr;  // a linked host's news for its threads
};

class DevicesFeature : public Feature {
 public:
  explicit DevicesFeature(DevicesOptions options = {});
  ~DevicesFeature() override;
  void attach(FeatureHost& host) override;
  FloatingDevice& floating() { return *float_; }
  // The thread's panel, made on first need (for a device opened for that thread).
  DevicePanel* device_panel_for(const std::string& thread);
  // A device opened for a thread outside its panel: shown there, floating or with the thread's
  // surface set as the auto-float setting says.
  void device_opened(const std::string& thread, const device::DeviceSummary& device);
  void device_closed(const std::string& thread, const std::optional<std::string>& device);
  // The machine a thread's devices are on: this one, or the linked machine the thread lives on.
  DeviceBackend backend_for(const std::string& thread) const;

 private:
  void on_panel_event(const std::string& thread, DevicePanelEvent event);

  DevicesOptions options_;
  // Before the floating window, whose frame-change handler uses it.
  std::unique_ptr<SetupOpener> opener_;
  std::unique_ptr<FloatingDevice> float_;
  FeatureHost* host_ = nullptr;
  DeviceBackend local_;
  remote::EnvironmentDeviceLinks* links_ = nullptr;
  MirrorDeviceNews* news_ = nullptr;
  struct Events;
  std::unique_ptr<Events> events_;
};

}  // namespace qc::ui
