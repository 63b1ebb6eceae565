#pragma once
// The installed palette and the widget kit's theme, app-wide, on the UI thread.
#include <functional>

#include "ui/metal/kit_theme.h"
#include "ui/themes/theme_choice.h"

class QWindow;

namespace qc::metal {

class PaletteObject;

// The theme settings as plain values; the settings store is wired in by the application.
using ThemeSettingsReader = std::function<themes::ThemeSettings()>;
// Without a reader the built-in defaults ("bone", "system", "graphite") apply.
void set_theme_settings_reader(ThemeSettingsReader reader);

// The palette every view draws with: the installed one, else the built-in palette of the
// kit's mode (Graphite when dark, Bone otherwise). No allocation, no copy.
const Palette& palette();

// The palette the settings call for in a window of this darkness.
const Palette& resolve_palette(bool window_dark);

// Installs the palette the settings call for, switches the kit's mode and pushes the palette
// into the kit, then redraws every window. Does nothing when that very palette is already
// installed. Returns whether it installed one.
bool apply_theme(bool window_dark);
// The same, with the window's appearance (the platform's light or dark scheme).
bool apply_theme(const QWindow* window);

// Whether the platform asks for a dark appearance: its application palette has light text on
// a dark window (the kit's colours go to the Qt Quick windows, never to that palette).
bool system_appearance_dark();

// The installed palette, or null before the first apply_theme.
const Palette* installed_palette();
const KitTheme& kit_theme();
// The QML face of the installed palette (`ActivePalette`); follows every install.
PaletteObject& active_palette_object();

// Counts kit updates; tests read it to see that an unchanged theme touched nothing.
int kit_theme_generation();

}  // namespace qc::metal
