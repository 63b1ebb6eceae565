#include "ui/workspace/frame_rules.h"

#include <algorithm>
#include <cmath>

namespace qc::ui {

float clamp_sidebar_width(float width, float viewport_width) {
  if (!std::isfinite(width)) width = kSidebarDefaultWidth;
  const float room = std::isfinite(viewport_width) ? viewport_width - kChatReserve : 0.0f;
  return std::clamp(width, kSidebarMinWidth, std::max(kSidebarMinWidth, room));
}

float terminal_height_for_drag(float start_height, float start_y, float pointer_y, float viewport_height) {
  float h = std::round(start_height + (start_y - pointer_y));
  if (!std::isfinite(h)) h = kTerminalDefaultHeight;
  const float top = std::isfinite(viewport_height) ? std::floor(0.75f * viewport_height) : 0.0f;
  return std::clamp(h, kTerminalMinHeight, std::max(kTerminalMinHeight, top));
}

std::string window_title(const std::optional<std::string>& thread_title) {
  if (!thread_title) return "Quorline Rido";
  return *thread_title + " \u2014 Quorline Rido";
}

}  // namespace qc::ui
