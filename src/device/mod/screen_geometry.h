#pragma once
// A device screen's size and orientation as its stream last reported them.

#include "device/mod/device_detail.h"

namespace qc::device {

struct ScreenGeometry {
  float width = 0;
  float height = 0;
  Orientation orientation = Orientation::Portrait;
  bool operator==(const ScreenGeometry&) const = default;
};

}  // namespace qc::device
