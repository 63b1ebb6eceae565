#include "ui/stream/stream_viewport.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QStyleHints>
#include <QtQuick/QQuickWindow>
#include <QtQuick/QSGImageNode>
#include <QtQuick/QSGTexture>

#include "ui/stream/letterbox.h"

namespace qc::ui {

StreamViewport::StreamViewport(QQuickItem* parent) : QQuickItem(parent) {
  setFlag(ItemHasContents);
  setFlag(ItemIsFocusScope, false);
  setAcceptedMouseButtons(Qt::LeftButton | Qt::RightButton | Qt::MiddleButton);
  setAcceptHoverEvents(true);
  setActiveFocusOnTab(false);
  setCursor(Qt::ArrowCursor);
}

void StreamViewport::set_source(StreamViewportSource* source) {
  if (source_ == source) return;
  source_ = source;
  shown_serial_ = 0;  // another source counts its pictures on its own
  update();
}

void StreamViewport::set_input(StreamViewportInput* input) {
  if (input_ == input) return;
  input_ = input;
  report_bounds();
}

QSizeF StreamViewport::picture_size() const {
  return source_ ? QSizeF(source_->stream_picture().image.size()) : QSizeF();
}

QRectF StreamViewport::picture_rect() const { return letterbox(size(), picture_size()); }

std::optional<QPointF> StreamViewport::picture_point(QPointF at) const {
  return ui::picture_point(size(), picture_size(), at);
}

QPointF StreamViewport::picture_fraction(QPointF at) const { return ui::picture_fraction(size(), picture_size(), at); }

void StreamViewport::report_bounds() {
  if (!input_ || !window()) return;
  input_->viewport_bounds(mapRectToScene(QRectF(0, 0, width(), height())), window()->effectiveDevicePixelRatio());
}

void StreamViewport::geometryChange(const QRectF& now, const QRectF& before) {
  QQuickItem::geometryChange(now, before);
  report_bounds();
}

void StreamViewport::itemChange(ItemChange change, const ItemChangeData& data) {
  QQuickItem::itemChange(change, data);
  if (change == ItemSceneChange || change == ItemVisibleHasChanged || change == ItemDevicePixelRatioHasChanged)
    report_bounds();
}

QSGNode* StreamViewport::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
  auto* node = static_cast<QSGImageNode*>(old);
  const StreamPicture picture = source_ ? source_->stream_picture() : StreamPicture{};
  if (picture.image.isNull()) {
    delete node;
    shown_serial_ = 0;
    shown_bits_ = nullptr;
    return nullptr;
  }
  if (!node) {
    node = window()->createImageNode();
    node->setOwnsTexture(true);
    node->setFiltering(QSGTexture::Linear);
    shown_serial_ = 0;
  }
  if (shown_serial_ != picture.serial || !node->texture()) {
    node->setTexture(window()->createTextureFromImage(picture.image));
    shown_serial_ = picture.serial;
    shown_bits_ = picture.image.constBits();
    ++uploads_;
  }
  node->setSourceRect(QRectF(QPointF(0, 0), picture.image.size()));
  node->setRect(letterbox(size(), picture.image.size()));
  return node;
}

ViewportPointer StreamViewport::pointer_at(ViewportPointer::Kind kind, QPointF item, QPointF scene) const {
  ViewportPointer p;
  p.kind = kind;
  p.scene = scene;
  const QSizeF picture = picture_size();
  p.picture = ui::picture_point(size(), picture, item);
  p.fraction = ui::picture_fraction(size(), picture, item);
  return p;
}

std::uint32_t StreamViewport::count_click(Qt::MouseButton button, QPointF at) {
  const auto* hints = QGuiApplication::styleHints();
  const QPointF moved = at - last_press_;
  const bool again = button == last_button_ && since_press_.isValid() &&
                     since_press_.elapsed() < hints->mouseDoubleClickInterval() &&
                     moved.manhattanLength() <= hints->mouseDoubleClickDistance();
  clicks_ = again ? clicks_ + 1 : 1;
  last_button_ = button;
  last_press_ = at;
  since_press_.start();
  return clicks_;
}

void StreamViewport::mousePressEvent(QMouseEvent* event) {
  forceActiveFocus(Qt::MouseFocusReason);
  event->accept();
  if (!input_) return;
  report_bounds();
  ViewportPointer p = pointer_at(ViewportPointer::Kind::Press, event->position(), event->scenePosition());
  p.button = event->button();
  p.held = event->buttons();
  p.modifiers = event->modifiers();
  p.clicks = count_click(event->button(), event->scenePosition());
  input_->viewport_pointer(p);
}

void StreamViewport::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  if (!input_) return;
  ViewportPointer p = pointer_at(ViewportPointer::Kind::Release, event->position(), event->scenePosition());
  p.button = event->button();
  p.held = event->buttons();
  p.modifiers = event->modifiers();
  p.clicks = clicks_;
  input_->viewport_pointer(p);
}

void StreamViewport::mouseMoveEvent(QMouseEvent* event) {
  event->accept();
  if (!input_) return;
  ViewportPointer p = pointer_at(ViewportPointer::Kind::Move, event->position(), event->scenePosition());
  p.held = event->buttons();
  p.modifiers = event->modifiers();
  input_->viewport_pointer(p);
}

// Counted by the presses themselves.
void StreamViewport::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

void StreamViewport::hoverMoveEvent(QHoverEvent* event) {
  if (!input_) return;
  ViewportPointer p = pointer_at(ViewportPointer::Kind::Move, event->position(), event->scenePosition());
  p.modifiers = event->modifiers();
  input_->viewport_pointer(p);
}

void StreamViewport::wheelEvent(QWheelEvent* event) {
  event->accept();
  if (!input_) return;
  report_bounds();
  ViewportWheel w;
  w.scene = event->scenePosition();
  const bool pixels = !event->pixelDelta().isNull();
  w.delta = pixels ? QPointF(event->pixelDelta()) : QPointF(event->angleDelta()) / 120.0;
  w.in_lines = !pixels;
  w.modifiers = event->modifiers();
  w.picture = ui::picture_point(size(), picture_size(), event->position());
  input_->viewport_wheel(w);
}

void StreamViewport::key(QKeyEvent* event, bool down) {
  event->accept();
  // A held key repeats as presses only.
  if (!input_ || (!down && event->isAutoRepeat())) return;
  event->setAccepted(input_->viewport_key({event->key(), event->text(), event->modifiers(), down}));
}

void StreamViewport::keyPressEvent(QKeyEvent* event) { key(event, true); }
void StreamViewport::keyReleaseEvent(QKeyEvent* event) { key(event, false); }

}  // namespace qc::ui
