#pragma once
// Lays the theme preview's box tree out in a given size, as absolutely placed boxes that the
// ThemePreview element draws in tree order.
#include <optional>
#include <vector>

#include "ui/themes/theme_preview.h"

namespace qc::metal {

struct PreviewBox {
  float x = 0, y = 0, width = 0, height = 0;
  float radius = 0;
  std::optional<Hsla> color;
  std::optional<themes::PreviewGradient> gradient;
  const ShadowList* shadow = nullptr;
};

// Rows centre children that have their own height and stretch the others; columns place
// children that have their own width at the start and stretch the others. Sizes include
// the padding; spacers and growing children share the free length.
std::vector<PreviewBox> layout_preview(const themes::PreviewNode& root, float width, float height);

}  // namespace qc::metal
