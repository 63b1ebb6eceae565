#pragma once
// The design kit's push button: measures per size, and the look per style and state.
#include <cstdint>

#include "ui/themes/palette.h"

namespace qc::metal {

enum class MetalButtonSize : std::uint8_t { Regular = 0, Compact = 1, Small = 2 };
enum class MetalButtonStyle : std::uint8_t { Default = 0, Primary = 1, Danger = 2, Ghost = 3 };

struct ButtonMeasures {
  float height;
  float padding;  // left and right, when a label is set
  float icon_box;
  float font_size;
};
ButtonMeasures button_measures(MetalButtonSize size);

// What the toolkit knows about the pointer, plus the caller's flags.
struct ButtonState {
  bool hovered = false;
  bool pressed = false;
  bool selected = false;  // the caller's flag OR an open menu on this trigger
  bool disabled = false;
};

enum class FaceKind : std::uint8_t { None, Solid, Gradient };

struct ButtonLook {
  FaceKind face = FaceKind::None;
  Hsla face_top, face_bottom;           // Solid: face_top
  const ShadowList* shadows = nullptr;  // null: no shadow
  Hsla text;
  Hsla caret;
  float opacity = 1;
  bool pointer = false;    // pointing-hand cursor
  bool clickable = false;  // the handler runs on a click
  bool tooltip = false;    // a tooltip may show
};

// Base style, then the selected look, the disabled opacity, and over those the hover
// (Ghost only) and pressed styles of an enabled button.
ButtonLook button_look(const Palette& p, MetalButtonStyle style, const ButtonState& state);

}  // namespace qc::metal
