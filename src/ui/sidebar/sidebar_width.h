#pragma once
// The sidebar column's width: as restored, while its edge is dragged, and when the window opens.
// The frame that draws the resize edge calls these.

#include <optional>

namespace qc::sidebar {

inline constexpr float kSidebarMinWidth = 208.0f;
inline constexpr float kSidebarDefaultWidth = 280.0f;  // also what a double click on the edge restores
inline constexpr float kChatMinWidth = 640.0f;         // what the rest of the window keeps

// The saved width raised to the minimum; the default without one.
float restored_sidebar_width(std::optional<float> saved);
// The widest the sidebar may be in a window this wide (never below the minimum).
float max_sidebar_width(float window_width);
// While the edge is dragged: the pointer's x, within the minimum and the window's maximum.
float dragged_sidebar_width(float pointer_x, float window_width);
// When the window opens: a saved width wider than the window allows is brought back inside it.
float opening_sidebar_width(float width, float window_width);

}  // namespace qc::sidebar
