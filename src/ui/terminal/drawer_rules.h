#pragma once
// The terminal drawer's height rule: the height the drawer under the chat shows for the one stored
// or dragged to. Tests call it without a window.

namespace qc::ui {

inline constexpr float kTerminalDefaultHeight = 280.0f;
inline constexpr float kTerminalMinHeight = 180.0f;

// Rounded, 280 for no finite number, at least 180, and once the window has a height (above 0) at
// most max(180, floor(0.75 x its height)).
float terminal_drawer_height(float wanted, float window_height);

}  // namespace qc::ui
