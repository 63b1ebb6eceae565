#pragma once
// Box-shadow layers and the reading of CSS-like box-shadow texts.
#include <string_view>
#include <vector>

#include "ui/themes/color.h"

namespace qc::metal {

struct ShadowLayer {
  Hsla color;
  float x = 0, y = 0, blur = 0, spread = 0;  // logical pixels
  bool inset = false;
  bool operator==(const ShadowLayer&) const = default;
};

// Layers in the order they are written.
using ShadowList = std::vector<ShadowLayer>;

// "inset 0 1px 3px #00000047, 0 0 0 .5px #0009". Errors: "shadow without a color: <piece>",
// "bad shadow length <token>".
Parsed<ShadowList> parse_box_shadow(std::string_view text);

}  // namespace qc::metal
