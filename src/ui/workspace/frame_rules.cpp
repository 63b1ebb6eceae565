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

bool project_panel_shown(bool panel_open, std::optional<Surface> surface, bool focus_is_project,
                         float viewport_width) {
  return panel_open && !surface && focus_is_project && viewport_width >= kProjectPanelMinViewport;
}

float chat_column_min_width(std::optional<Surface> surface) {
  if (!surface) return 0.0f;
  switch (*surface) {
    case Surface::Browser:
    case Surface::Device:
    case Surface::Terminal:
      return 360.0f;
    default:
      return 0.0f;
  }
}

std::string window_title(const std::optional<std::string>& thread_title) {
  if (!thread_title) return "Quorline Rido";
  return *thread_title + " \u2014 Quorline Rido";
}

const std::array<SurfaceRow, 4>& surface_table() {
  static const std::array<SurfaceRow, 4> rows{{
      {"Subagents", Surface::Subagents, "S", "bot"},
      {"Browser", Surface::Browser, "B", "globe"},
      {"Device", Surface::Device, "D", "smartphone"},
      {"Terminal", Surface::Terminal, "T", "square-terminal"},
  }};
  return rows;
}

std::optional<PickerKey> surface_picker_key(std::string_view key, bool any_modifier) {
  if (any_modifier) return std::nullopt;
  if (key == "escape") return PickerKey{true, std::nullopt};
  if (key.size() != 1) return std::nullopt;
  const char c = static_cast<char>(key[0] >= 'a' && key[0] <= 'z' ? key[0] - 'a' + 'A' : key[0]);
  for (const SurfaceRow& row : surface_table())
    if (row.key[0] == c) return PickerKey{false, row.surface};
  return std::nullopt;
}

LiveLight right_panel_light(std::optional<Surface> surface, bool subagent_running, bool browser_live) {
  if (surface == Surface::Subagents) return {browser_live, false};
  if (surface == Surface::Browser) return {subagent_running, subagent_running};
  return {subagent_running || browser_live, subagent_running};
}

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

std::string working_pill(std::size_t running) { return std::to_string(running) + " working"; }
std::string finished_title(std::size_t finished) { return "Finished \u00b7 " + std::to_string(finished); }

}  // namespace qc::ui
