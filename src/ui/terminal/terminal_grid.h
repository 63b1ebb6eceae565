#pragma once
// The item that draws a terminal's grid and takes its input: the background rectangles and the
// cursor as scene-graph rectangles, each line's text as one texture rasterised once per content
// (a line that scrolls up keeps its texture), and keys, typed text, input-method commits, the
// mouse and the wheel handed to its `TerminalView`. Its size is the grid area: each layout fits
// the terminal's columns and lines to it.

#include <QtCore/QPointer>

#include <atomic>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

#include "ui/terminal/terminal_view.h"

namespace qc::ui {

class TerminalGrid : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QObject* view READ view_object WRITE set_view_object NOTIFY viewChanged)
  // Frames drawn since the item was made (for tests and the benchmark).
  Q_PROPERTY(int frames READ frames NOTIFY framesChanged)

 public:
  explicit TerminalGrid(QQuickItem* parent = nullptr);
  ~TerminalGrid() override;

  QObject* view_object() const { return view_.data(); }
  void set_view_object(QObject* object);
  TerminalView* view() const { return view_.data(); }
  int frames() const { return frames_; }

  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

 signals:
  void viewChanged();
  void framesChanged();

 protected:
  QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;
  void geometryChange(const QRectF& now, const QRectF& before) override;
  void updatePolish() override;
  void itemChange(ItemChange change, const ItemChangeData& value) override;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void fit();
  void take_requested_focus();
  void press(QMouseEvent* event);

  QPointer<TerminalView> view_;
  QMetaObject::Connection content_, focus_;
  std::atomic<int> frames_{0};  // counted on the render thread
  // Clicks in a row (double and triple clicks): when and where the last press was.
  int clicks_ = 0;
  quint64 last_press_ms_ = 0;
  QPointF last_press_at_;
};

}  // namespace qc::ui
