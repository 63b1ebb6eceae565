#pragma once
// The right panel's "Subagents" surface and its key.

#include "ui/workspace/feature_host.h"

namespace qc::ui {

class SubagentsFeature : public Feature {
 public:
  void attach(FeatureHost& host) override;
};

}  // namespace qc::ui
