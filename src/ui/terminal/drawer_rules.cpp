#include "ui/terminal/drawer_rules.h"

#include <algorithm>
#include <cmath>

namespace qc::ui {

float terminal_drawer_height(float wanted, float window_height) {
  float h = std::round(wanted);
  if (!std::isfinite(h)) return kTerminalDefaultHeight;
  h = std::max(h, kTerminalMinHeight);
  // Until the window is laid out only the minimum bounds it.
  if (!(window_height > 0)) return h;
  return std::min(h, std::max(kTerminalMinHeight, std::floor(0.75f * window_height)));
}

}  // namespace qc::ui
