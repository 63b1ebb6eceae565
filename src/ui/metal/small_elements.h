#pragma once
// Status light, captions, pills, count badges, keycaps and dividers: what they draw with.
#include <QString>
#include <chrono>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "ui/themes/palette.h"

namespace qc::metal {

enum class LedState : std::uint8_t { Green = 0, Amber = 1, Red = 2, Off = 3 };

struct LedLook {
  Hsla core, rim;  // gradient at 150°: core at 0 %, rim at 75 %
  ShadowList shadows;
};
LedLook led_look(const Palette& p, LedState state);

// Opacity of a pulsing light at cycle fraction t (0 ≤ t < 1).
float led_pulse_opacity(double t);
// The opacity a pulsing light is drawn with: the cycle's, kept under the OpenGL renderer's opaque
// limit (0.999). A light whose opacity crosses it moves between the opaque and the translucent
// batches, which rebuilds every batch of the window twice a cycle.
float led_pulse_drawn_opacity(double t);
inline constexpr double kLedPulseSeconds = 1.6;

// Keeps each pulsing light's phase by its element id, so a light built again (a delegate
// re-created, a view rebuilt) carries on its cycle instead of restarting it.
class PulseClock {
 public:
  using Clock = std::chrono::steady_clock;
  // Cycle fraction of `id` at `now`; the first call for an id starts its cycle.
  double phase(const QString& id, Clock::time_point now);
  std::size_t size() const { return started_.size(); }

 private:
  std::unordered_map<QString, Clock::time_point> started_;
};
PulseClock& pulse_clock();

// Captions and pills: upper case with full Unicode case mapping ("ß" → "SS").
QString caption_text(const QString& text);

// The pill's hairline ring inside its edge, and the divider's highlight line under it.
ShadowList pill_shadows(const Palette& p);
ShadowList divider_shadows(const Palette& p);

struct BadgeLook {
  Hsla text;
  Hsla background;
};
// Colour by index mod 6; background at 0.2 (dark palette) or 0.13 (light) of its alpha.
BadgeLook count_badge_look(const Palette& p, std::size_t index);

}  // namespace qc::metal
