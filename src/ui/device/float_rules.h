#pragma once
// Where the floating device window sits over the chat column and how a drag of its handle or an
// edge moves or resizes it.

#include <cstdint>
#include <optional>

namespace qc::ui {

// The floating device window over the chat column: its place for the column's area and the
// place the user gave it (none until the first drag ends), and a drag step of one kind (0 move,
// 1 left, 2 right, 3 top, 4 bottom, 5 top-left, 6 top-right, 7 bottom-left, 8 bottom-right).
struct Bounds {
  float x = 0, y = 0, w = 0, h = 0;
  bool operator==(const Bounds&) const = default;
};
inline constexpr float kFloatMinWidth = 200, kFloatMinHeight = 260, kFloatMaxWidth = 300, kFloatMaxHeight = 560;
Bounds floating_panel_bounds(const Bounds& area, const std::optional<Bounds>& placement);
Bounds drag_floating(std::uint8_t kind, float start_x, float start_y, const Bounds& start, float x, float y);

}  // namespace qc::ui
