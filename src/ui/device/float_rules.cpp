#include "ui/device/float_rules.h"

#include <algorithm>

namespace qc::ui {

Bounds floating_panel_bounds(const Bounds& area, const std::optional<Bounds>& placement) {
  Bounds b;
  if (placement) {
    b = *placement;
  } else {
    b.w = std::min(std::max(area.w - 32, kFloatMinWidth), kFloatMaxWidth);
    b.h = std::min(std::max(area.h - 32, kFloatMinHeight), kFloatMaxHeight);
    b.x = area.x + area.w - b.w - 16;
    b.y = area.y + area.h - b.h - 16;
  }
  // Inside the area; an area smaller than the minimum keeps the minimum, at its origin.
  b.w = std::max(std::min(b.w, area.w), kFloatMinWidth);
  b.h = std::max(std::min(b.h, area.h), kFloatMinHeight);
  b.x = std::max(std::min(b.x, area.x + area.w - b.w), area.x);
  b.y = std::max(std::min(b.y, area.y + area.h - b.h), area.y);
  return b;
}

Bounds drag_floating(std::uint8_t kind, float start_x, float start_y, const Bounds& start, float x, float y) {
  const float dx = x - start_x, dy = y - start_y;
  Bounds b = start;
  if (kind == 0) {
    b.x += dx;
    b.y += dy;
    return b;
  }
  if (kind == 1 || kind == 5 || kind == 7) {
    b.w = std::max(start.w - dx, kFloatMinWidth);
    b.x = start.x + start.w - b.w;
  }
  if (kind == 2 || kind == 6 || kind == 8) b.w = std::max(start.w + dx, kFloatMinWidth);
  if (kind == 3 || kind == 5 || kind == 6) {
    b.h = std::max(start.h - dy, kFloatMinHeight);
    b.y = start.y + start.h - b.h;
  }
  if (kind == 4 || kind == 7 || kind == 8) b.h = std::max(start.h + dy, kFloatMinHeight);
  return b;
}

}  // namespace qc::ui
