#pragma once
// The project panel in the right panel, its toggle key, and the cost setting it follows.

#include "ui/workspace/feature_host.h"

namespace qc::ui {

class ProjectPanelFeature : public Feature {
 public:
  void attach(FeatureHost& host) override;
  // Whether the panel is wanted (its key hides it; a surface in front hides it too).
  bool wanted() const { return wanted_; }

 private:
  bool wanted_ = true;
};

}  // namespace qc::ui
