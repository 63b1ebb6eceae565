#include "ui/metal/small_elements.h"

#include <algorithm>
#include <cmath>

namespace qc::metal {
namespace {

Hsla hex(std::string_view text) {
  auto c = parse_hex(text);
  return c ? *c : Hsla{};
}

}  // namespace

LedLook led_look(const Palette& p, LedState state) {
  LedLook look;
  Hsla glow;
  switch (state) {
    case LedState::Green:
      look.core = hex("#d9ffe9");
      look.rim = hex("#2fb673");
      glow = hex("#7beaae8c");
      break;
    case LedState::Amber:
      look.core = hex("#fff1cf");
      look.rim = hex("#c98a18");
      glow = hex("#f5bf558c");
      break;
    case LedState::Red:
      look.core = hex("#ffd9d2");
      look.rim = hex("#d5392a");
      glow = hex("#ff7a668c");
      break;
    case LedState::Off:
      look.core = p.led_off_core;
      look.rim = p.led_off_rim;
      look.shadows = p.led_off_shadow;
      return look;
  }
  look.shadows = {ShadowLayer{hex("#00000040"), 0, 0, 0, 0.5f, false}, ShadowLayer{glow, 0, 0, 3, 0, false}};
  return look;
}

float led_pulse_opacity(double t) {
  const double s = std::sin(2.0 * 3.14159265358979323846 * t);
  return float(0.35 + 0.65 * ((s + s * s * s) / 2.0 + 1.0) / 2.0);
}

float led_pulse_drawn_opacity(double t) { return std::min(0.998f, led_pulse_opacity(t)); }

double PulseClock::phase(const QString& id, Clock::time_point now) {
  auto [it, fresh] = started_.try_emplace(id, now);
  const double elapsed = std::chrono::duration<double>(now - it->second).count();
  if (elapsed <= 0) return 0;
  return std::fmod(elapsed, kLedPulseSeconds) / kLedPulseSeconds;
}

PulseClock& pulse_clock() {
  static PulseClock clock;
  return clock;
}

QString caption_text(const QString& text) { return text.toUpper(); }

ShadowList pill_shadows(const Palette& p) { return {ShadowLayer{p.pill_ring, 0, 0, 0, 0.5f, true}}; }

ShadowList divider_shadows(const Palette& p) { return {ShadowLayer{p.divider_highlight, 0, 1, 0, 0, false}}; }

BadgeLook count_badge_look(const Palette& p, std::size_t index) {
  const Hsla c = badge_hue(p, index);
  return {c, with_alpha(c, c.a * (p.dark ? 0.2f : 0.13f))};
}

}  // namespace qc::metal
