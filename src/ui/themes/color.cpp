#include "ui/themes/color.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace qc::metal {
namespace {

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

float hue_to_channel(float p, float q, float t) {
  if (t < 0) t += 1;
  if (t > 1) t -= 1;
  if (t < 1.0f / 6) return p + (q - p) * 6 * t;
  if (t < 1.0f / 2) return q;
  if (t < 2.0f / 3) return p + (q - p) * (2.0f / 3 - t) * 6;
  return p;
}

float linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

float luminance(Hsla c) {
  Rgba r = to_rgba(c);
  return 0.2126f * linear(r.r) + 0.7152f * linear(r.g) + 0.0722f * linear(r.b);
}

}  // namespace

Hsla hsla(float h, float s, float l, float a) { return {clamp01(h), clamp01(s), clamp01(l), clamp01(a)}; }

Rgba to_rgba(Hsla c) {
  if (c.s == 0) return {c.l, c.l, c.l, c.a};
  float q = c.l < 0.5f ? c.l * (1 + c.s) : c.l + c.s - c.l * c.s;
  float p = 2 * c.l - q;
  return {hue_to_channel(p, q, c.h + 1.0f / 3), hue_to_channel(p, q, c.h), hue_to_channel(p, q, c.h - 1.0f / 3), c.a};
}

Hsla to_hsla(Rgba c) {
  float max = std::max({c.r, c.g, c.b});
  float min = std::min({c.r, c.g, c.b});
  float l = (max + min) / 2;
  float d = max - min;
  float s = 0;
  if (l != 0 && l != 1) s = l < 0.5f ? d / (2 * l) : d / (2 - 2 * l);
  float h = 0;
  if (d != 0) {
    if (max == c.r) {
      float m = std::fmod((c.g - c.b) / d, 6.0f);
      if (m < 0) m += 6;
      h = m / 6;
    } else if (max == c.g) {
      h = ((c.b - c.r) / d + 2) / 6;
    } else {
      h = ((c.r - c.g) / d + 4) / 6;
    }
  }
  return {h, s, l, c.a};
}

Parsed<Hsla> parse_hex(std::string_view text) {
  auto fail = [&] { return Parsed<Hsla>::failure("invalid hex color " + std::string(text)); };
  std::string_view digits = text;
  while (!digits.empty() && digits.front() == '#') digits.remove_prefix(1);
  std::string full;
  if (digits.size() == 3 || digits.size() == 4) {
    for (char c : digits) full.append(2, c);
  } else if (digits.size() == 6 || digits.size() == 8) {
    full = digits;
  } else {
    return fail();
  }
  std::uint32_t value = 0;
  for (char c : full) {
    int d = hex_digit(c);
    if (d < 0) return fail();
    value = value << 4 | static_cast<std::uint32_t>(d);
  }
  if (full.size() == 6) value = value << 8 | 0xff;
  auto channel = [&](int shift) { return static_cast<float>((value >> shift) & 0xff) / 255.0f; };
  return to_hsla({channel(24), channel(16), channel(8), channel(0)});
}

std::string hex_rgba(Hsla c) {
  Rgba r = to_rgba(c);
  static const char* digits = "0123456789abcdef";
  std::string out = "#";
  for (float v : {r.r, r.g, r.b, r.a}) {
    float scaled = std::round(v * 255.0f);
    int byte = std::isnan(scaled) ? 0 : static_cast<int>(std::clamp(scaled, 0.0f, 255.0f));
    out += digits[byte >> 4];
    out += digits[byte & 0xf];
  }
  return out;
}

Hsla mix_colors(Hsla a, Hsla b, float t) {
  Rgba x = to_rgba(a), y = to_rgba(b);
  auto mix = [t](float p, float q) { return p + (q - p) * t; };
  return to_hsla({mix(x.r, y.r), mix(x.g, y.g), mix(x.b, y.b), mix(x.a, y.a)});
}

float contrast_ratio(Hsla a, Hsla b) {
  float la = luminance(a), lb = luminance(b);
  if (std::isnan(la) || std::isnan(lb)) return std::numeric_limits<float>::quiet_NaN();
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

Hsla ensure_contrast(Hsla c, std::span<const Hsla> backgrounds, bool lighten, float target) {
  if (backgrounds.empty()) return c;
  const float step = lighten ? 0.01f : -0.01f;
  for (int pass = 0; pass < 100; ++pass) {
    bool met = true;
    for (const Hsla& bg : backgrounds) {
      float ratio = contrast_ratio(c, bg);
      // A NaN ratio fails this test too.
      if (!(ratio >= target)) {
        met = false;
        break;
      }
    }
    if (met) return c;
    c.l = clamp01(c.l + step);
  }
  return c;
}

}  // namespace qc::metal
