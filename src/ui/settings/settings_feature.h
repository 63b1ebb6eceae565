#pragma once
// The settings window as the window hosts it: the page that replaces the workspace, its keys, the
// palette's settings commands and the frame's requests for a settings page.

#include "ui/workspace/feature_host.h"

namespace qc::ui {

class SettingsWindow;

class SettingsFeature : public Feature {
 public:
  SettingsFeature();
  ~SettingsFeature() override;
  void attach(FeatureHost& host) override;
  SettingsWindow& window() { return *window_; }

 private:
  std::unique_ptr<SettingsWindow> window_;
};

}  // namespace qc::ui
