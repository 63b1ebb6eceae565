#include "ui/metal/metal_button.h"

namespace qc::metal {

ButtonMeasures button_measures(MetalButtonSize size) {
  switch (size) {
    case MetalButtonSize::Regular: return {32, 15, 16, 13};
    case MetalButtonSize::Compact: return {26, 11, 14, 12};
    case MetalButtonSize::Small: return {22, 8, 13, 12};
  }
  return {32, 15, 16, 13};
}

namespace {

struct StyleColors {
  bool face;
  Hsla top, bottom;
  const ShadowList* shadows;
  Hsla pressed_top, pressed_bottom;
  const ShadowList* pressed_shadows;
  Hsla text;
};

StyleColors style_colors(const Palette& p, MetalButtonStyle style) {
  switch (style) {
    case MetalButtonStyle::Primary:
      return {true,
              p.primary_top,
              p.primary_bottom,
              &p.primary_shadow,
              p.primary_pressed_top,
              p.primary_pressed_bottom,
              &p.primary_pressed_shadow,
              p.primary_text};
    case MetalButtonStyle::Danger:
      return {true,
              p.danger_top,
              p.danger_bottom,
              &p.danger_shadow,
              p.danger_pressed_top,
              p.danger_pressed_bottom,
              &p.danger_pressed_shadow,
              white()};
    case MetalButtonStyle::Ghost:
      return {false,           {}, {}, nullptr, p.button_pressed_top, p.button_pressed_bottom, &p.button_pressed_shadow,
              p.text_secondary};
    case MetalButtonStyle::Default: break;
  }
  return {true,
          p.button_top,
          p.button_bottom,
          &p.button_shadow,
          p.button_pressed_top,
          p.button_pressed_bottom,
          &p.button_pressed_shadow,
          p.text_primary};
}

}  // namespace

ButtonLook button_look(const Palette& p, MetalButtonStyle style, const ButtonState& st) {
  const StyleColors c = style_colors(p, style);
  ButtonLook look;
  if (c.face) {
    look.face = FaceKind::Gradient;
    look.face_top = c.top;
    look.face_bottom = c.bottom;
    look.shadows = c.shadows;
  }
  look.text = c.text;
  look.caret = style == MetalButtonStyle::Ghost ? p.text_muted : at_opacity(c.text, 60);
  if (st.selected) {
    look.face = FaceKind::Gradient;
    look.face_top = p.button_pressed_top;
    look.face_bottom = p.button_pressed_bottom;
    look.shadows = &p.button_pressed_shadow;
    look.text = p.text_primary;
  }
  if (st.disabled) {
    look.opacity = 0.4f;
    return look;
  }
  look.pointer = true;
  look.clickable = true;
  look.tooltip = true;
  if (st.hovered && style == MetalButtonStyle::Ghost) {
    look.face = FaceKind::Solid;
    look.face_top = look.face_bottom = p.hover_veil;
    look.text = p.text_primary;
  }
  if (st.pressed) {
    look.face = FaceKind::Gradient;
    look.face_top = c.pressed_top;
    look.face_bottom = c.pressed_bottom;
    look.shadows = c.pressed_shadows;
  }
  return look;
}

}  // namespace qc::metal
