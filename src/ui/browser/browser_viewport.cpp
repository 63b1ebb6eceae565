#include "ui/browser/browser_viewport.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QStyleHints>
#include <QtQuick/QQuickWindow>
#include <QtQuick/QSGImageNode>
#include <QtQuick/QSGTexture>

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

BrowserViewport::BrowserViewport(QQuickItem* parent) : QQuickItem(parent) {
  setFlag(ItemHasContents);
  setFlag(ItemIsFocusScope, false);
  setAcceptedMouseButtons(Qt::LeftButton | Qt::RightButton | Qt::MiddleButton);
  setAcceptHoverEvents(true);
  setActiveFocusOnTab(false);
  setCursor(Qt::ArrowCursor);
}

void BrowserViewport::set_panel(BrowserPanel* panel) {
  if (panel_ == panel) return;
  disconnect(panel_changed_);
  disconnect(focus_request_);
  panel_ = panel;
  if (panel_) {
    panel_changed_ = connect(panel_, &BrowserPanel::changed, this, &QQuickItem::update);
    focus_request_ = connect(panel_, &BrowserPanel::viewportFocusRequested, this,
                             [this] { forceActiveFocus(Qt::OtherFocusReason); });
  }
  report_bounds();
  update();
  emit panelChanged();
}

void BrowserViewport::report_bounds() {
  if (!panel_ || !window()) return;
  panel_->on_viewport_bounds(mapRectToScene(QRectF(0, 0, width(), height())), window()->effectiveDevicePixelRatio());
}

void BrowserViewport::geometryChange(const QRectF& now, const QRectF& before) {
  QQuickItem::geometryChange(now, before);
  report_bounds();
}

void BrowserViewport::itemChange(ItemChange change, const ItemChangeData& data) {
  QQuickItem::itemChange(change, data);
  if (change == ItemSceneChange || change == ItemVisibleHasChanged || change == ItemDevicePixelRatioHasChanged)
    report_bounds();
}

QSGNode* BrowserViewport::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
  auto* node = static_cast<QSGImageNode*>(old);
  const auto* frame = panel_ && panel_->frame() ? &*panel_->frame() : nullptr;
  if (!frame || frame->image.isNull()) {
    delete node;
    shown_serial_ = 0;
    return nullptr;
  }
  if (!node) {
    node = window()->createImageNode();
    node->setOwnsTexture(true);
    node->setFiltering(QSGTexture::Linear);
    shown_serial_ = 0;
  }
  if (shown_serial_ != frame->serial || !node->texture()) {
    node->setTexture(window()->createTextureFromImage(frame->image));
    shown_serial_ = frame->serial;
  }
  node->setSourceRect(QRectF(QPointF(0, 0), frame->image.size()));
  node->setRect(letterbox(size(), frame->image.size()));
  return node;
}

std::uint32_t BrowserViewport::count_click(Qt::MouseButton button, QPointF at) {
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

void BrowserViewport::mousePressEvent(QMouseEvent* event) {
  forceActiveFocus(Qt::MouseFocusReason);
  event->accept();
  if (!panel_) return;
  report_bounds();
  const std::uint32_t clicks = count_click(event->button(), event->scenePosition());
  panel_->viewport_mouse_down(browser_button(event->button()), clicks, browser_modifiers(event->modifiers()),
                              event->scenePosition());
}

void BrowserViewport::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  if (!panel_) return;
  panel_->viewport_mouse_up(browser_button(event->button()), clicks_, browser_modifiers(event->modifiers()),
                            event->scenePosition());
}

void BrowserViewport::mouseMoveEvent(QMouseEvent* event) {
  event->accept();
  if (panel_)
    panel_->viewport_mouse_move(browser_held_button(event->buttons()), browser_modifiers(event->modifiers()),
                                event->scenePosition());
}

// Counted by the presses themselves.
void BrowserViewport::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

void BrowserViewport::hoverMoveEvent(QHoverEvent* event) {
  if (panel_)
    panel_->viewport_mouse_move(browser::MouseButtonName::None, browser_modifiers(event->modifiers()),
                                event->scenePosition());
}

void BrowserViewport::wheelEvent(QWheelEvent* event) {
  event->accept();
  if (!panel_) return;
  report_bounds();
  const bool pixels = !event->pixelDelta().isNull();
  const QPointF delta = pixels ? QPointF(event->pixelDelta()) : QPointF(event->angleDelta()) / 120.0;
  panel_->viewport_scroll(event->scenePosition(), delta, !pixels, browser_modifiers(event->modifiers()));
}

void BrowserViewport::keyPressEvent(QKeyEvent* event) {
  event->accept();
  if (!panel_) return;
  const QString text = event->text();
  panel_->viewport_key(browser_key_name(event->key(), text), text.isEmpty() ? std::nullopt : std::optional(text.toStdString()),
                       browser_modifiers(event->modifiers()), true);
}

void BrowserViewport::keyReleaseEvent(QKeyEvent* event) {
  event->accept();
  // A held key repeats as presses only.
  if (!panel_ || event->isAutoRepeat()) return;
  const QString text = event->text();
  panel_->viewport_key(browser_key_name(event->key(), text), text.isEmpty() ? std::nullopt : std::optional(text.toStdString()),
                       browser_modifiers(event->modifiers()), false);
}

}  // namespace qc::ui
