#pragma once
// The device's screen: the shared stream viewport over its view's newest frame (the decoder's
// buffer wrapped, never copied, one texture per shown frame), with the pointer and keys handed
// to the view as touches and key commands.

#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>

#include "ui/device/view/device_view.h"
#include "ui/stream/stream_viewport.h"

namespace qc::ui {

class DeviceScreen : public qc::ui::StreamViewport, StreamViewportSource, StreamViewportInput {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(qc::ui::DeviceView* view READ view WRITE set_view NOTIFY viewChanged)
  // The id of the frame drawn last (0 before any), for tests and the benchmark.
  Q_PROPERTY(quint64 shownFrame READ shown_frame NOTIFY frameDrawn)

 public:
  explicit DeviceScreen(QQuickItem* parent = nullptr);
  ~DeviceScreen() override;

  DeviceView* view() const { return view_; }
  void set_view(DeviceView* view);
  quint64 shown_frame() const;

 signals:
  void viewChanged();
  void frameDrawn();

 private:
  StreamPicture stream_picture() const override;
  void viewport_bounds(const QRectF& scene_bounds, qreal scale) override;
  void viewport_pointer(const ViewportPointer& pointer) override;
  bool viewport_key(const ViewportKey& key) override;

  QPointer<DeviceView> view_;
  QMetaObject::Connection frame_connection_;
};

}  // namespace qc::ui
