#pragma once
// The browser panel's page view: the shared stream viewport over the panel's newest frame, its
// bounds and its pointer, wheel and key events handed to the panel, which turns them into the
// page's input. It takes the keys when the panel asks (after an address was submitted).

#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>

#include "ui/browser/browser_panel.h"
#include "ui/stream/letterbox.h"
#include "ui/stream/stream_viewport.h"

namespace qc::ui {

// The base named in full: QML's type registrar finds a base class only by its qualified name.
class BrowserViewport : public qc::ui::StreamViewport, StreamViewportSource, StreamViewportInput {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(qc::ui::BrowserPanel* panel READ panel WRITE set_panel NOTIFY panelChanged)

 public:
  explicit BrowserViewport(QQuickItem* parent = nullptr);

  BrowserPanel* panel() const { return panel_; }
  void set_panel(BrowserPanel* panel);

 signals:
  void panelChanged();

 private:
  // The viewport's source and input: the panel's frame, and the panel's input calls.
  StreamPicture stream_picture() const override;
  void viewport_bounds(const QRectF& scene_bounds, qreal scale) override;
  void viewport_pointer(const ViewportPointer& pointer) override;
  void viewport_wheel(const ViewportWheel& wheel) override;
  bool viewport_key(const ViewportKey& key) override;

  QPointer<BrowserPanel> panel_;
  QMetaObject::Connection panel_changed_;
  QMetaObject::Connection focus_request_;
};

}  // namespace qc::ui
