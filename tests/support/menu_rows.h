#pragma once
// Reading which rows of a popup menu are lit, and moving the pointer onto one. A popup's rows stand
// in the window's overlay, not under the item that opened it: the pointer reaches them by moving
// over the window at the row's place in the scene.

#include <QColor>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace qc::test {

// Whether a menu row shows a highlight: its own face, or a face just under it, is filled. Texts,
// icons and hairlines are not faces.
inline bool lit_row(QQuickItem* row) {
  if (!row || !row->isVisible()) return false;
  QList<QQuickItem*> faces = row->childItems();
  faces.prepend(row);
  for (QQuickItem* face : faces)
    if (face->isVisible() && face->inherits("QQuickRectangle") && face->property("color").value<QColor>().alpha() > 0)
      return true;
  return false;
}

// The row's centre in the window.
inline QPoint centre_of(const QQuickItem* row) {
  return row ? row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint() : QPoint();
}

// One pointer move onto the row, as a pointer coming from elsewhere brings: to the items under it
// that is only an entry, with no move inside them yet.
inline void move_onto(QQuickWindow* window, const QQuickItem* row) { QTest::mouseMove(window, centre_of(row)); }

}  // namespace qc::test
