#include "ui/sidebar/sidebar_width.h"

#include <algorithm>

namespace qc::sidebar {

float restored_sidebar_width(std::optional<float> saved) {
  return saved ? std::max(*saved, kSidebarMinWidth) : kSidebarDefaultWidth;
}

float max_sidebar_width(float window_width) { return std::max(window_width - kChatMinWidth, kSidebarMinWidth); }

float dragged_sidebar_width(float pointer_x, float window_width) {
  return std::clamp(pointer_x, kSidebarMinWidth, max_sidebar_width(window_width));
}

float opening_sidebar_width(float width, float window_width) {
  return std::clamp(width, kSidebarMinWidth, max_sidebar_width(window_width));
}

}  // namespace qc::sidebar
