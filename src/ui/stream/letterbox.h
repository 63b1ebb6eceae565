#pragma once
// Where a picture stands in an area that shows it whole: as large as fits, centred, and which
// point of the picture lies under a point of the area.

#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>

#include <optional>

namespace qc::ui {

// The picture's rectangle inside an area of that size; empty when either size is.
QRectF letterbox(QSizeF area, QSizeF picture);
// The picture's point (in its own pixels) under a point of the area; none on the bars or when
// either size is empty.
std::optional<QPointF> picture_point(QSizeF area, QSizeF picture, QPointF at);
// The same as fractions of the picture's width and height, clamped to 0..1: a point on the bars
// or outside the area counts as the nearest edge (a drag that leaves the picture stays on it).
QPointF picture_fraction(QSizeF area, QSizeF picture, QPointF at);

}  // namespace qc::ui
