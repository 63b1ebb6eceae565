#pragma once
// The preview swatch of a theme: a miniature window drawn only from that theme's palette.
// Built here as a plain box tree; the design kit draws it.
#include <optional>
#include <vector>

#include "ui/themes/palette.h"

namespace qc::themes {

struct PreviewInsets {
  float left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const PreviewInsets&) const = default;
};

// A linear gradient at 180 degrees: `top` at the top edge, `bottom` at the bottom edge.
struct PreviewGradient {
  metal::Hsla top, bottom;
  bool operator==(const PreviewGradient&) const = default;
};

struct PreviewNode {
  enum class Kind {
    Row,     // children left to right
    Column,  // children top to bottom
    Bar,     // a fully rounded 4 px line standing for text
    Spacer,  // takes the free space along its parent's direction
    Dot,     // a round dot
  };
  Kind kind = Kind::Row;
  std::optional<float> width, height;            // fixed sizes in logical pixels
  bool fill_width = false, fill_height = false;  // 100 % of the parent
  bool grow = false;                             // takes the remaining space along the parent
  PreviewInsets padding;                         // inside the node's own size (its fill covers it)
  float gap = 0;                                 // between children
  float radius = 0;                              // corner radius; 9999 means fully rounded
  std::optional<metal::Hsla> color;              // solid fill
  std::optional<PreviewGradient> gradient;       // gradient fill
  const metal::ShadowList* shadow = nullptr;     // a list of the palette, drawn in its order
  std::vector<PreviewNode> children;
};

// The swatch for `p`; it fills the space it is given. Shadow pointers refer into `p`.
PreviewNode theme_preview(const metal::Palette& p);

}  // namespace qc::themes
