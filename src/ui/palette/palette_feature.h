#pragma once
// The command palette as a feature of the window: its overlay, its keys and the other features'
// requests for it (`OpenPalette`).

#include <memory>

#include "ui/palette/palette_overlay.h"
#include "ui/palette/palette_services.h"
#include "ui/workspace/feature_host.h"

namespace qc::palette {

class PaletteFeature : public ui::Feature {
 public:
  explicit PaletteFeature(PaletteServices services = PaletteServices::defaults()) : services_(std::move(services)) {}
  void attach(ui::FeatureHost& host) override;
  // The overlay, once the feature is attached.
  PaletteOverlay* overlay() const { return overlay_.get(); }

 private:
  PaletteServices services_;
  std::unique_ptr<PaletteOverlay> overlay_;
};

}  // namespace qc::palette
