#include "ui/device/view/device_screen.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

#include "ui/device/view/screen_input.h"

namespace qc::ui {

DeviceScreen::DeviceScreen(QQuickItem* parent) : StreamViewport(parent) {
  setAcceptedMouseButtons(Qt::LeftButton);
  setAcceptHoverEvents(false);
}

DeviceScreen::~DeviceScreen() {
  set_source(nullptr);
  set_input(nullptr);
}

void DeviceScreen::set_view(DeviceView* view) {
  if (view_ == view) return;
  disconnect(frame_connection_);
  view_ = view;
  set_source(view ? this : nullptr);
  set_input(view ? this : nullptr);
  if (view) frame_connection_ = connect(view, &DeviceView::frameShown, this, [this] { update(); });
  update();
  emit viewChanged();
}

quint64 DeviceScreen::shown_frame() const {
  if (!view_) return 0;
  const auto& f = view_->frame_source().frame();
  return f && shown_bits() == f->pixels.get() ? f->id : 0;
}

StreamPicture DeviceScreen::stream_picture() const {
  if (!view_) return {};
  StreamPicture picture = view_->frame_source().stream_picture();
  // Told after the sync that made its texture; queued so QML reads it on the UI thread.
  QMetaObject::invokeMethod(const_cast<DeviceScreen*>(this), &DeviceScreen::frameDrawn, Qt::QueuedConnection);
  return picture;
}

void DeviceScreen::viewport_bounds(const QRectF& b, qreal) {
  if (view_) view_->record_screen_bounds(float(b.x()), float(b.y()), float(b.width()), float(b.height()));
}

void DeviceScreen::viewport_pointer(const ViewportPointer& p) {
  if (!view_) return;
  const float x = float(p.scene.x()), y = float(p.scene.y());
  switch (p.kind) {
    case ViewportPointer::Kind::Press:
      if (p.button == Qt::LeftButton) view_->screen_mouse_down(x, y);
      break;
    case ViewportPointer::Kind::Move:
      // A drag that leaves the screen sends nothing until it comes back; the release still goes.
      if (contains(mapFromScene(p.scene))) view_->screen_mouse_move(x, y, p.held.testFlag(Qt::LeftButton));
      break;
    case ViewportPointer::Kind::Release:
      if (p.button == Qt::LeftButton) view_->screen_mouse_up(x, y);
      break;
  }
}

bool DeviceScreen::viewport_key(const ViewportKey& key) {
  if (!view_ || !key.down) return false;
  const QString name = key_name(key.key, key.text);
  if (name.isEmpty()) return false;
  std::optional<QString> typed;
  if (!key.text.isEmpty() && key.text.at(0).isPrint()) typed = key.text;
  const auto m = key.modifiers;
  std::optional<QString> clipboard;
  if (name == "v" && m.testFlag(Qt::ControlModifier) && QGuiApplication::clipboard())
    clipboard = QGuiApplication::clipboard()->text();
  return view_->screen_key_down(name, typed, m.testFlag(Qt::ControlModifier), m.testFlag(Qt::AltModifier),
                                m.testFlag(Qt::ShiftModifier), m.testFlag(Qt::MetaModifier), clipboard);
}

}  // namespace qc::ui
