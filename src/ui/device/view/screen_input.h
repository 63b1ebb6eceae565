#pragma once
// The device screen's geometry and input rules, without a window: the screen's size fitted into
// its area, pointer positions as fractions of the screen, and which keys go to the device.

#include <QtCore/QString>
#include <QtCore/QSizeF>

#include <optional>
#include <variant>

#include "device/mod/device_records.h"
#include "device/mod/screen_geometry.h"
#include "device/stream/input/device_input.h"

namespace qc::ui {

inline constexpr float kToolbarReserve = 56;
inline constexpr float kDrawerWidth = 288;
inline constexpr float kDrawerBesideWidth = 700;

// Width over height of the picture: from the reported screen when there is one, else the
// platform's usual phone shape.
float screen_aspect(device::Platform platform, const std::optional<device::ScreenGeometry>& geometry);
// The screen's size in an area of that size: as large as fits beside the toolbar (none when
// compact), with 16 px to spare.
QSizeF fit_screen(float area_width, float area_height, bool compact, device::Platform platform,
                  const std::optional<device::ScreenGeometry>& geometry);

struct ScreenBounds {
  float x = 0, y = 0, width = 0, height = 0;
};
// A window position as fractions of the screen, clamped to 0..1 (outside counts as the edge).
std::pair<float, float> screen_fraction(const ScreenBounds& screen, float x, float y);

// What a key pressed on the screen does.
struct PasteText {
  QString text;
};
struct IgnoreKey {};  // left to the window's shortcuts
using KeyOutcome = std::variant<device::DeviceInput, PasteText, IgnoreKey>;

// `key` is the key's name ("enter", "a"), `key_char` what it types; `platform` the Super key.
// Control+V pastes the clipboard (nothing to paste is still handled); other Control keys but
// Control+C, and every Super key, stay with the window.
KeyOutcome screen_key(const QString& key, const std::optional<QString>& key_char, bool control, bool alt, bool shift,
                      bool platform, const std::optional<QString>& clipboard);

// A Qt key's name as the device streams know it ("enter", "left", …), or the typed character's
// lower case; empty for a key without either (a lone modifier).
QString key_name(int qt_key, const QString& text);

}  // namespace qc::ui
