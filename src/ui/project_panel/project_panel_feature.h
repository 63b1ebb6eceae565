#pragma once
// The project panel in the right panel, its toggle key, and the cost setting it follows.

#include "ui/workspace/feature_host.h"

namespace qc::ui {

class ProjectPanelFeature : public Feature {
 public:
  void attach(FeatureHost& host) override;
};

}  // namespace qc::ui
