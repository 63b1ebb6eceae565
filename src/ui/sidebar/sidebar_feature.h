#pragma once
// The sidebar as a feature of the window: its column, its key, and its requests answered by the
// frame (row menus, renames, the custom snooze dialog, project removal and settings, new threads,
// the keyboard's order of the threads and its number hints).

#include "ui/sidebar/sidebar_model.h"
#include "ui/workspace/feature_host.h"

namespace qc::sidebar {

class SidebarFeature : public ui::Feature {
 public:
  explicit SidebarFeature(SidebarServices services = SidebarServices::defaults()) : services_(std::move(services)) {}
  void attach(ui::FeatureHost& host) override;
  // The sidebar's model, once the feature is attached.
  SidebarModel* model() const { return model_; }

 private:
  SidebarServices services_;
  SidebarModel* model_ = nullptr;
};

}  // namespace qc::sidebar
