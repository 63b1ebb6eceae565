#pragma once
// The floating device window over the chat column, and the registry of the threads' device panels
// (one per thread, made on first need): the chat column's measured area, the placement the user
// gave the window and the drag that moves or resizes it. The frame tells it the active thread and
// surface on every change; QML binds to the bounds and the floating view and forwards the pointer.

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "ui/device/device_panel.h"
#include "ui/device/float_rules.h"

namespace qc::ui {

class FloatingDevice : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Owned by the devices feature")
  Q_PROPERTY(bool shown READ shown NOTIFY changed)
  // The window's bounds relative to the chat column.
  Q_PROPERTY(qreal x READ rel_x NOTIFY changed)
  Q_PROPERTY(qreal y READ rel_y NOTIFY changed)
  Q_PROPERTY(qreal width READ width NOTIFY changed)
  Q_PROPERTY(qreal height READ height NOTIFY changed)
  Q_PROPERTY(QString title READ title NOTIFY changed)
  Q_PROPERTY(bool dragging READ dragging NOTIFY changed)
  Q_PROPERTY(qc::ui::DeviceTabView* view READ view NOTIFY changed)

 public:
  using PanelMaker = std::function<std::unique_ptr<DevicePanel>(const std::string& thread)>;
  explicit FloatingDevice(QObject* parent = nullptr) : QObject(parent) {}
  void set_panel_maker(PanelMaker make) { make_ = std::move(make); }

  // The thread's panel, made on first need.
  DevicePanel* ensure_panel(const std::string& thread);
  const std::map<std::string, std::unique_ptr<DevicePanel>>& panels() const { return panels_; }
  DevicePanel* panel(const std::string& thread) const;
  void remove_panel(const std::string& thread);
  // Drops the panels of threads that are gone; `released` gets each dropped panel first.
  void retain(const std::function<bool(const std::string&)>& alive,
              const std::function<void(DevicePanel&)>& released = {});

  // The frame's bookkeeping, run whenever the active thread, its surface or the settings change.
  void update(const std::optional<std::string>& active_thread, bool device_surface, bool settings_open);

  bool shown() const;
  Bounds bounds() const { return floating_panel_bounds(area_, placement_); }
  const Bounds& content_area() const { return area_; }
  const std::optional<Bounds>& placement() const { return placement_; }
  qreal rel_x() const { return bounds().x - area_.x; }
  qreal rel_y() const { return bounds().y - area_.y; }
  qreal width() const { return bounds().w; }
  qreal height() const { return bounds().h; }
  QString title() const;
  bool dragging() const { return kind_.has_value(); }
  DeviceTabView* view() const;

  // The chat column's bounds in window coordinates, as laid out.
  Q_INVOKABLE void setContentArea(qreal x, qreal y, qreal w, qreal h);
  // A left press on the handle (kind 0) or an edge (1 left, 2 right, 3 top, 4 bottom, 5 top-left,
  // 6 top-right, 7 bottom-left, 8 bottom-right) at a window position.
  Q_INVOKABLE void startDrag(int kind, qreal x, qreal y);
  Q_INVOKABLE void pointerMoved(qreal x, qreal y);
  // Ends a drag: the window is kept where it fits the chat column.
  Q_INVOKABLE void pointerReleased();
  // The handle's buttons: back into the right panel, or closed.
  Q_INVOKABLE void dock();
  Q_INVOKABLE void close();

 signals:
  void changed();
  // A thread's device panel wants to close, floated a device or wants to be shown.
  void panelEvent(const QString& thread, qc::ui::DevicePanelEvent event);
  // The window's layout moved: the view measures the chat column again.
  void layoutChanged();

 private:
  DevicePanel* active_panel() const;

  PanelMaker make_;
  std::map<std::string, std::unique_ptr<DevicePanel>> panels_;
  std::optional<std::string> active_;
  bool settings_open_ = false;
  Bounds area_;
  std::optional<Bounds> placement_;
  std::optional<std::uint8_t> kind_;
  float start_x_ = 0, start_y_ = 0;
  Bounds start_bounds_;
};

}  // namespace qc::ui
