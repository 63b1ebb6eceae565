#pragma once
// The right panel's surface picker and its toggle.

#include "ui/workspace/feature_host.h"

namespace qc::ui {

class SurfacesFeature : public Feature {
 public:
  void attach(FeatureHost& host) override;
};

}  // namespace qc::ui
