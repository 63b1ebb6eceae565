#pragma once
// The terminal's colours from the active design-kit palette: the text colour, the surface the
// terminal stands on, the blue of selections and the red of an ended terminal's message.

#include <QtGui/QColor>

#include "terminal/terminal_colors.h"

namespace qc::metal {
struct Palette;
}

namespace qc::ui {

// The primary text; of the panel's two surface colours the one further from it (the darker in a
// dark palette, the lighter in a light one); the blue status colour.
terminal::TerminalPalette terminal_palette(const metal::Palette& palette);
// The red status colour the message of an ended terminal is drawn in.
QColor ended_message_color(const metal::Palette& palette);

inline QColor terminal_qcolor(const terminal::Rgba& c) {
  return QColor(c.r, c.g, c.b, static_cast<int>(c.alpha * 255.0f + 0.5f));
}

}  // namespace qc::ui
