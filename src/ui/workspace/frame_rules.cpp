#include "ui/workspace/frame_rules.h"

#include <algorithm>
#include <cmath>

namespace qc::ui {

float clamp_sidebar_width(float width, float viewport_width) {
  if (!std::isfinite(width)) width = kSidebarDefaultWidth;
  const float room = std::isfinite(viewport_width) ? viewport_width - kChatReserve : 0.0f;
  return std::clamp(width, kSidebarMinWidth, std::max(kSidebarMinWidth, room));
}

std::string window_title(const std::optional<std::string>& thread_title) {
  if (!thread_title) return "Quorline Rido";
  return *thread_title + " \u2014 Quorline Rido";
}

}  // namespace qc::ui
