#pragma once
// One diff line drawn as a single item: its tinted background, the two number cells and the
// marker, then the text cut with "…" at the row's end. A long diff scrolls through many of these,
// so a line is one item with one paint, not a rectangle with three texts and their bindings.

#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickPaintedItem>

#include "ui/changes/diff_panel_rows.h"

namespace qc::transcript {

class DiffLineItem : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(qc::transcript::DiffRowView row READ row WRITE set_row NOTIFY rowChanged)
  // The line's text, which is also what a screen reader reads of it.
  Q_PROPERTY(QString text READ text NOTIFY rowChanged)

 public:
  explicit DiffLineItem(QQuickItem* parent = nullptr);

  const DiffRowView& row() const { return row_; }
  void set_row(const DiffRowView& row);
  QString text() const { return row_.text; }
  void paint(QPainter* painter) override;

 protected:
  QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;

 signals:
  void rowChanged();

 private:
  DiffRowView row_;
};

}  // namespace qc::transcript
