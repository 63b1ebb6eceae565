#pragma once
// Palette colours (HSLA) as Qt colours.
#include <QColor>

#include "ui/themes/color.h"

namespace qc::metal {

inline QColor to_qcolor(Hsla c) {
  Rgba r = to_rgba(c);
  return QColor::fromRgbF(r.r, r.g, r.b, r.a);
}

inline Hsla from_qcolor(const QColor& c) {
  float r, g, b, a;
  c.getRgbF(&r, &g, &b, &a);
  return to_hsla({r, g, b, a});
}

}  // namespace qc::metal
