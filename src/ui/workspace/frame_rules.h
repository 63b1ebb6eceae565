#pragma once
// The frame's layout rules as plain functions: the sidebar and terminal sizes a drag gives, when
// the project panel fits, the window title, the right panel's surface table and the surface
// picker's keys. The view models call these; tests call them without a window.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "workspace/workspace.h"

namespace qc::ui {

inline constexpr float kSidebarDefaultWidth = 280.0f;
inline constexpr float kSidebarMinWidth = 208.0f;
inline constexpr float kChatReserve = 640.0f;  // what the sidebar leaves to the rest of the window
inline constexpr float kProjectPanelMinViewport = 1120.0f;
inline constexpr float kTerminalDefaultHeight = 280.0f;
inline constexpr float kTerminalMinHeight = 180.0f;

// A width in [208, max(208, viewport - 640)]; a width that is no number becomes 280 first.
float clamp_sidebar_width(float width, float viewport_width);
// The terminal height a drag gives: start height plus how far the pointer went up, rounded, then
// in [180, max(180, floor(0.75 x viewport height))]; 280 when the sum is no finite number.
float terminal_height_for_drag(float start_height, float start_y, float pointer_y, float viewport_height);

bool project_panel_shown(bool panel_open, std::optional<Surface> surface, bool focus_is_project,
                         float viewport_width);
// 360 while a terminal, browser or device panel stands beside the chat column.
float chat_column_min_width(std::optional<Surface> surface);

// "{title} — Quorline Rido", or "Quorline Rido" without a readable thread.
std::string window_title(const std::optional<std::string>& thread_title);

struct SurfaceRow {
  std::string_view label;
  Surface surface;
  std::string_view key;
  std::string_view icon;
};
const std::array<SurfaceRow, 4>& surface_table();

// A key typed in the surface picker, with no modifier held: Escape closes the panel, a row's
// letter (either case) opens that surface. None: the picker does not take the key.
struct PickerKey {
  bool close = false;
  std::optional<Surface> open;
};
std::optional<PickerKey> surface_picker_key(std::string_view key, bool any_modifier);

// The right panel's live light: on and pulsing, from the surface shown, whether a subagent runs
// and whether the thread's browser session is live.
struct LiveLight {
  bool on = false;
  bool pulse = false;
  bool operator==(const LiveLight&) const = default;
};
LiveLight right_panel_light(std::optional<Surface> surface, bool subagent_running, bool browser_live);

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

// The subagents panel's texts.
std::string working_pill(std::size_t running);    // "2 working"
std::string finished_title(std::size_t finished);  // "Finished · 3"

}  // namespace qc::ui
