#pragma once
// A linked host's news that a device was opened or closed for one of its threads, handed to the
// device side of the window that shows that thread here. In the module pool from the start, so
// the remote workspace finds it when it binds; the window's device feature takes it over while it
// lives. News for a thread no window shows yet is dropped, as for a thread that is not here.

#include "remote/environment_device_links.h"

namespace qc::ui {

class DevicesFeature;

class MirrorDeviceNews final : public remote::MirrorDeviceEvents {
 public:
  void set_target(DevicesFeature* target) { target_ = target; }
  DevicesFeature* target() const { return target_; }

  // A device the program cannot read is dropped.
  void device_opened(const std::string& thread, const json::Value& device) override;
  void device_closed(const std::string& thread, const std::optional<std::string>& device) override;

 private:
  DevicesFeature* target_ = nullptr;
};

}  // namespace qc::ui
