#pragma once
// The browser panel's page view: draws the newest frame letterboxed as a texture, reports its
// bounds to the panel, and hands its pointer, wheel and key events to the panel, which turns them
// into the page's input. It holds the keys while the user works in the page.

#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

#include <cstdint>

#include "ui/browser/browser_panel.h"

namespace qc::ui {

// The picture's rectangle inside an area of that size: as large as fits, centred.
QRectF letterbox(QSizeF area, QSizeF picture);

class BrowserViewport : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(qc::ui::BrowserPanel* panel READ panel WRITE set_panel NOTIFY panelChanged)

 public:
  explicit BrowserViewport(QQuickItem* parent = nullptr);

  BrowserPanel* panel() const { return panel_; }
  void set_panel(BrowserPanel* panel);

 signals:
  void panelChanged();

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
  void report_bounds();
  std::uint32_t count_click(Qt::MouseButton button, QPointF at);

  QPointer<BrowserPanel> panel_;
  QMetaObject::Connection panel_changed_;
  QMetaObject::Connection focus_request_;
  std::uint64_t shown_serial_ = 0;
  // Clicks in a row: the button, where and when the last press was.
  Qt::MouseButton last_button_ = Qt::NoButton;
  QPointF last_press_;
  QElapsedTimer since_press_;
  std::uint32_t clicks_ = 0;
};

}  // namespace qc::ui
