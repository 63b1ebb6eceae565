#pragma once
// The settings window as the window hosts it: the page that replaces the workspace, its keys, the
// palette's settings commands (its own and its registered pages') and the other features' requests
// for a settings page (`OpenSettings`).

#include "ui/workspace/feature_host.h"

namespace qc::modules {
class ModuleHost;
}
namespace qc::settings {
class SettingsEngine;
}

namespace qc::ui {

class SettingsView;

class SettingsFeature : public Feature {
 public:
  // The program's view, which outlives the window; without one the feature makes its own over
  // the window's services and the pages registered in `pool` (none: no page).
  explicit SettingsFeature(SettingsView* view = nullptr, const modules::ModuleHost* pool = nullptr);
  ~SettingsFeature() override;
  void attach(FeatureHost& host) override;
  SettingsView& view() { return *view_; }

 private:
  const modules::ModuleHost* pool_;
  std::unique_ptr<settings::SettingsEngine> own_engine_;
  std::unique_ptr<SettingsView> own_view_;
  SettingsView* view_ = nullptr;
  // What the program's view tells the window is heard while the window's feature lives.
  QObject context_;
};

}  // namespace qc::ui
