#pragma once

#include "assets/asset_source.h"
#include "assets/kit_assets.h"

namespace qc {

// The application's asset source: the program's own icons (117 listed icons, and four forge
// logos and two more icons by exact path only), everything else from the widget kit's source.
class IconAssets final : public AssetSource {
 public:
  explicit IconAssets(const AssetSource& kit = kit_asset_source()) : kit_(&kit) {}

  // An own path (compared whole, byte for byte) gives that icon's SVG, a view of
  // constant data; any other path gives the kit source's answer unchanged.
  AssetLoad load(QStringView path) const override;

  // The own listed icons under `prefix` in table order, then the kit's paths; when
  // the kit's listing fails, that failure and none of the own paths.
  AssetList list(QStringView prefix) const override;

 private:
  const AssetSource* kit_;
};

// The one instance the application uses, over the kit's default source.
const IconAssets& icon_assets();

}  // namespace qc
