#include "ui/metal/palette_object.h"

#include "ui/metal/qcolor_convert.h"
#include "ui/metal/shadow_list_value.h"
#include "ui/themes/palette.h"

namespace qc::metal {

PaletteObject::PaletteObject(const Palette* palette, QObject* parent) : QObject(parent) {
  if (palette) set_palette(palette);
}

void PaletteObject::set_palette(const Palette* palette) {
  if (!palette || palette == palette_) return;
  palette_ = palette;
  dark_ = palette->dark;
  auto colors = palette_color_fields();
  for (std::size_t i = 0; i < colors.size() && i < colors_.size(); ++i)
    colors_[i] = to_qcolor(palette->*(colors[i].member));
  auto shadows = palette_shadow_fields();
  for (std::size_t i = 0; i < shadows.size() && i < shadows_.size(); ++i)
    shadows_[i] = shadow_value(palette->*(shadows[i].member));
  ++revision_;
  emit changed();
}

QColor PaletteObject::atOpacity(const QColor& c, qreal percent) {
  QColor out = c;
  out.setAlphaF(float(c.alphaF() * percent / 100.0));
  return out;
}

}  // namespace qc::metal
