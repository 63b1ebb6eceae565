#pragma once
// The frame's layout rules as plain functions: the sidebar's width a drag gives and the window
// title. The view models call these; tests call them without a window.

#include <optional>
#include <string>
#include <string_view>

namespace qc::ui {

inline constexpr float kSidebarDefaultWidth = 280.0f;
inline constexpr float kSidebarMinWidth = 208.0f;
inline constexpr float kChatReserve = 640.0f;  // what the sidebar leaves to the rest of the window
// The bottom drawer's height until one is dragged to (its panel's rule bounds it).
inline constexpr float kDrawerDefaultHeight = 280.0f;
// What the chat column keeps beside a wide surface (terminal, browser, device).
inline constexpr float kWideSurfaceChatMinWidth = 360.0f;
// The right panel's width when its panel names none.
inline constexpr float kRightPanelWidth = 292.0f;
// The right panel's surface picker: the surface the right panel's toggle opens.
inline constexpr std::string_view kPickerSurface = "surface-picker";

// A width in [208, max(208, viewport - 640)]; a width that is no number becomes 280 first.
float clamp_sidebar_width(float width, float viewport_width);

// "{title} — Quorline Rido", or "Quorline Rido" without a readable thread.
std::string window_title(const std::optional<std::string>& thread_title);

}  // namespace qc::ui
