#pragma once
// The window's side of the settings offer: the offer service shows its dialog and notifications
// in this window, and sends through this window's workspace.
#include "ui/workspace/feature_host.h"

namespace qc::ui::connections {

class SettingsOfferService;

class ConnectionsFeature : public Feature {
 public:
  explicit ConnectionsFeature(SettingsOfferService& offers) : offers_(offers) {}
  ~ConnectionsFeature() override;
  void attach(FeatureHost& host) override;

 private:
  SettingsOfferService& offers_;
};

}  // namespace qc::ui::connections
