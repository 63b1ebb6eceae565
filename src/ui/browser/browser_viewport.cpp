#include "ui/browser/browser_viewport.h"

namespace qc::ui {

BrowserViewport::BrowserViewport(QQuickItem* parent) : StreamViewport(parent) {
  set_source(this);
  set_input(this);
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
  report_bounds();  // the new panel learns where its page is shown
  update();
  emit panelChanged();
}

StreamPicture BrowserViewport::stream_picture() const {
  if (!panel_ || !panel_->frame()) return {};
  return {panel_->frame()->image, panel_->frame()->serial};
}

void BrowserViewport::viewport_bounds(const QRectF& scene_bounds, qreal scale) {
  if (panel_) panel_->on_viewport_bounds(scene_bounds, scale);
}

void BrowserViewport::viewport_pointer(const ViewportPointer& p) {
  if (!panel_) return;
  const std::uint8_t modifiers = browser_modifiers(p.modifiers);
  switch (p.kind) {
    case ViewportPointer::Kind::Press:
      panel_->viewport_mouse_down(browser_button(p.button), p.clicks, modifiers, p.scene);
      break;
    case ViewportPointer::Kind::Release:
      panel_->viewport_mouse_up(browser_button(p.button), p.clicks, modifiers, p.scene);
      break;
    case ViewportPointer::Kind::Move:
      panel_->viewport_mouse_move(browser_held_button(p.held), modifiers, p.scene);
      break;
  }
}

void BrowserViewport::viewport_wheel(const ViewportWheel& w) {
  if (panel_) panel_->viewport_scroll(w.scene, w.delta, w.in_lines, browser_modifiers(w.modifiers));
}

bool BrowserViewport::viewport_key(const ViewportKey& k) {
  if (!panel_) return true;
  panel_->viewport_key(browser_key_name(k.key, k.text), k.text.isEmpty() ? std::nullopt : std::optional(k.text.toStdString()),
                       browser_modifiers(k.modifiers), k.down);
  return true;
}

}  // namespace qc::ui
