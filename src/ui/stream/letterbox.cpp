#include "ui/stream/letterbox.h"

#include <algorithm>

namespace qc::ui {

QRectF letterbox(QSizeF area, QSizeF picture) {
  if (!(picture.width() > 0) || !(picture.height() > 0) || !(area.width() > 0) || !(area.height() > 0)) return {};
  QSizeF shown = area;
  if (area.width() / area.height() > picture.width() / picture.height())
    shown.setWidth(picture.width() * area.height() / picture.height());
  else
    shown.setHeight(picture.height() * area.width() / picture.width());
  return QRectF(QPointF((area.width() - shown.width()) / 2, (area.height() - shown.height()) / 2), shown);
}

std::optional<QPointF> picture_point(QSizeF area, QSizeF picture, QPointF at) {
  const QRectF shown = letterbox(area, picture);
  if (shown.isEmpty()) return std::nullopt;
  const double u = (at.x() - shown.left()) / shown.width(), v = (at.y() - shown.top()) / shown.height();
  // Written so that a coordinate that is not a number fails too.
  if (!(u >= 0 && u <= 1 && v >= 0 && v <= 1)) return std::nullopt;
  return QPointF(u * picture.width(), v * picture.height());
}

QPointF picture_fraction(QSizeF area, QSizeF picture, QPointF at) {
  const QRectF shown = letterbox(area, picture);
  const auto fraction = [](double p, double from, double length) {
    const double f = (p - from) / std::max(length, 1.0);
    return f > 0 ? std::min(f, 1.0) : 0.0;  // not a number gives 0
  };
  return QPointF(fraction(at.x(), shown.left(), shown.width()), fraction(at.y(), shown.top(), shown.height()));
}

}  // namespace qc::ui
