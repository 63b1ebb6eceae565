#include "ui/terminal/terminal_palette.h"

#include <algorithm>
#include <cmath>

#include "ui/metal/qcolor_convert.h"
#include "ui/themes/palette.h"

namespace qc::ui {

namespace {

terminal::Rgba to_terminal(metal::Hsla c) {
  const metal::Rgba r = metal::to_rgba(c);
  auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return {byte(r.r), byte(r.g), byte(r.b), 1.0f};
}

}  // namespace

terminal::TerminalPalette terminal_palette(const metal::Palette& p) {
  terminal::TerminalPalette out;
  out.dark = p.dark;
  out.text = to_terminal(p.text_primary);
  const bool top_further = metal::contrast_ratio(p.panel_top, p.text_primary) >
                           metal::contrast_ratio(p.panel_bottom, p.text_primary);
  out.surface = to_terminal(top_further ? p.panel_top : p.panel_bottom);
  out.blue = to_terminal(p.info_text);
  return out;
}

QColor ended_message_color(const metal::Palette& p) { return metal::to_qcolor(p.danger_text); }

}  // namespace qc::ui
