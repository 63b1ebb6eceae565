#pragma once
// The view of a live picture stream: draws its source's newest picture letterboxed as a texture
// (made again only for a new picture), reports its bounds, and hands pointer, wheel and key
// events to its input with the picture's point under them. It takes the keys while the user
// works in it. The owner sets the source and the input (and clears them before they go) and calls
// update() when the source has a new picture.

#include <QtCore/QElapsedTimer>
#include <QtQuick/QQuickItem>

#include <cstdint>

#include "ui/stream/viewport_input.h"
#include "ui/stream/viewport_source.h"

namespace qc::ui {

class StreamViewport : public QQuickItem {
  Q_OBJECT

 public:
  explicit StreamViewport(QQuickItem* parent = nullptr);

  void set_source(StreamViewportSource* source);
  void set_input(StreamViewportInput* input);
  StreamViewportSource* source() const { return source_; }
  StreamViewportInput* input() const { return input_; }

  // The picture's rectangle in the item as last drawn, and the points under an item point.
  QRectF picture_rect() const;
  std::optional<QPointF> picture_point(QPointF at) const;
  QPointF picture_fraction(QPointF at) const;
  // Tells the input the bounds now (an owner whose input changed its target).
  void report_bounds();

  // What was drawn last: the bytes the texture was made from (the source's own buffer) and how
  // many textures were made so far.
  const void* shown_bits() const { return shown_bits_; }
  std::uint64_t uploads() const { return uploads_; }

 protected:
  QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;
  void geometryChange(const QRectF& now, const QRectF& before) override;
  void itemChange(ItemChange change, const ItemChangeData& data) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void hoverMoveEvent(QHoverEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  QSizeF picture_size() const;
  ViewportPointer pointer_at(ViewportPointer::Kind kind, QPointF item, QPointF scene) const;
  std::uint32_t count_click(Qt::MouseButton button, QPointF at);
  void key(QKeyEvent* event, bool down);

  StreamViewportSource* source_ = nullptr;
  StreamViewportInput* input_ = nullptr;
  std::uint64_t shown_serial_ = 0;
  const void* shown_bits_ = nullptr;
  std::uint64_t uploads_ = 0;
  // Clicks in a row: the button, where and when the last press was.
  Qt::MouseButton last_button_ = Qt::NoButton;
  QPointF last_press_;
  QElapsedTimer since_press_;
  std::uint32_t clicks_ = 0;
};

}  // namespace qc::ui
