#pragma once
// The command palette as a feature of the window: its overlay, its keys and the frame's requests
// for it.

#include "ui/palette/palette_services.h"
#include "ui/workspace/feature_host.h"

namespace qc::palette {

class PaletteOverlay;

class PaletteFeature : public ui::Feature {
 public:
  explicit PaletteFeature(PaletteServices services = PaletteServices::defaults()) : services_(std::move(services)) {}
  void attach(ui::FeatureHost& host) override;
  // The overlay, once the feature is attached.
  PaletteOverlay* overlay() const { return overlay_; }

 private:
  PaletteServices services_;
  PaletteOverlay* overlay_ = nullptr;
};

}  // namespace qc::palette
