#pragma once
// The ready-made snooze choices the menus offer, computed afresh each time a menu opens; a
// choice keeps the instant of that moment however late it is picked.

#include <string>
#include <string_view>
#include <vector>

#include "clock/clock.h"

namespace qc {

struct SnoozePreset {
  std::string_view label;  // "In 1 hour", "In 3 hours", "This evening", "Tomorrow", "Next week"
  clock::WallTime target;
  std::string hint;  // the target's local time of day; "Mon 09:00" for "Next week"

  // The menu entry's text: "Tomorrow (09:00)".
  std::string menu_text() const;
};

// The entry after the presets in every snooze menu; it opens the custom snooze dialog.
inline constexpr std::string_view kCustomSnoozeLabel = "Custom\u2026";

// Three to five presets in their fixed order. "This evening" only while 18:00 today lies more
// than an hour ahead; "Next week" only when its Monday is not tomorrow.
std::vector<SnoozePreset> snooze_presets(clock::WallTime now, bool twelve_hour);
// The same at the system clock's now, with the time format from the settings.
std::vector<SnoozePreset> snooze_presets();

}  // namespace qc
