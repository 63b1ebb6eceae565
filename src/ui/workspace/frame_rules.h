#pragma once
// The frame's layout rules as plain functions: the sidebar and drawer sizes a drag gives and the
// window title. The view models call these; tests call them without a window.

#include <optional>
#include <string>
#include <string_view>

namespace qc::ui {

inline constexpr float kSidebarDefaultWidth = 280.0f;
inline constexpr float kSidebarMinWidth = 208.0f;
inline constexpr float kChatReserve = 640.0f;  // what the sidebar leaves to the rest of the window
inline constexpr float kTerminalDefaultHeight = 280.0f;
inline constexpr float kTerminalMinHeight = 180.0f;
// What the chat column keeps beside a wide surface (terminal, browser, device).
inline constexpr float kWideSurfaceChatMinWidth = 360.0f;
// The right panel's width when its panel names none.
inline constexpr float kRightPanelWidth = 292.0f;
// The right panel's surface picker: the surface the right panel's toggle opens.
inline constexpr std::string_view kPickerSurface = "surface-picker";

// A width in [208, max(208, viewport - 640)]; a width that is no number becomes 280 first.
float clamp_sidebar_width(float width, float viewport_width);
// The drawer height a drag gives: start height plus how far the pointer went up, rounded, then
// in [180, max(180, floor(0.75 x viewport height))]; 280 when the sum is no finite number.
float terminal_height_for_drag(float start_height, float start_y, float pointer_y, float viewport_height);

// "{title} — Quorline Rido", or "Quorline Rido" without a readable thread.
std::string window_title(const std::optional<std::string>& thread_title);

}  // namespace qc::ui
