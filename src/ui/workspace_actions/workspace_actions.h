#pragma once
// The workspace's keys as a feature of the window: new threads, walking and opening threads,
// settling and pinning the active one, undo, copying its reference, opening it in an editor, and
// the sidebar's toggle.

#include <functional>

#include "ui/workspace/feature_host.h"

namespace qc::ui {

class WorkspaceActions : public Feature {
 public:
  // `grouped` tells whether the sidebar groups its threads by project (the settings' by default):
  // then the new-thread key starts one at once instead of asking for the project.
  explicit WorkspaceActions(std::function<bool()> grouped = {}) : grouped_(std::move(grouped)) {}
  void attach(FeatureHost& host) override;

 private:
  std::function<bool()> grouped_;
};

}  // namespace qc::ui
