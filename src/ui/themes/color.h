#pragma once
// Colour values and the colour arithmetic the design kit and the theme derivation use.
#include <span>
#include <string>
#include <string_view>

#include "ui/themes/parsed.h"

namespace qc::metal {

// Hue is a fraction of a full turn; every part is 0..1.
struct Hsla {
  float h = 0, s = 0, l = 0, a = 0;
  bool operator==(const Hsla&) const = default;
};

struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Rgba&) const = default;
};

// The clamping constructor: each part limited to 0..1.
Hsla hsla(float h, float s, float l, float a);
inline constexpr Hsla white() { return {0, 0, 1, 1}; }
inline constexpr Hsla black() { return {0, 0, 0, 1}; }

Rgba to_rgba(Hsla c);
Hsla to_hsla(Rgba c);

inline Hsla with_alpha(Hsla c, float a) { return {c.h, c.s, c.l, a}; }
inline Hsla with_lightness(Hsla c, float l) { return {c.h, c.s, l, c.a}; }
// The colour at `percent` % opacity: its alpha multiplied by percent / 100.
inline Hsla at_opacity(Hsla c, float percent) { return {c.h, c.s, c.l, c.a * percent / 100.0f}; }

// "#rgb", "#rgba", "#rrggbb" or "#rrggbbaa" (any number of leading '#', or none).
// Error: "invalid hex color " followed by the whole text.
Parsed<Hsla> parse_hex(std::string_view text);

// "#rrggbbaa", lower-case, each RGBA channel × 255 rounded and limited to 0..255.
std::string hex_rgba(Hsla c);

// Blend in RGBA: a + (b - a) × t per channel, t not clamped.
Hsla mix_colors(Hsla a, Hsla b, float t);

// WCAG 2 contrast ratio, 1 to 21; alpha is ignored.
float contrast_ratio(Hsla a, Hsla b);

// Moves the lightness in steps of 0.01 (up when `lighten`, else down), at most 100 times,
// until the colour reaches `target` against every background.
Hsla ensure_contrast(Hsla c, std::span<const Hsla> backgrounds, bool lighten, float target);

}  // namespace qc::metal
