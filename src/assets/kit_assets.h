#pragma once

#include "assets/asset_source.h"

namespace qc {

// The widget kit's own asset source: the few generic icons its widgets draw
// ("icons/info.svg", "icons/check.svg", "icons/chevron-down.svg", ...). It never fails.
const AssetSource& kit_asset_source();

}  // namespace qc
