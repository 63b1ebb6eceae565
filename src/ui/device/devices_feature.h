#pragma once
// The device side of the window until the device panel is built: the right panel's "Device"
// surface (a stand-in card) and the floating device window over the chat column, which follows the
// active thread, its surface and whether a page covers the workspace.

#include <memory>

#include "ui/workspace/feature_host.h"

namespace qc::ui {

class FloatingDevice;

class DevicesFeature : public Feature {
 public:
  DevicesFeature();
  ~DevicesFeature() override;
  void attach(FeatureHost& host) override;
  FloatingDevice& floating() { return *float_; }

 private:
  std::unique_ptr<FloatingDevice> float_;
};

}  // namespace qc::ui
