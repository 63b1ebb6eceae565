#pragma once
// The floating device window over the chat column: one device panel per thread (a small stand-in
// until the device panel is drawn: whether it floats, whether it was docked, the title of its
// selected device view), the chat column's measured area, the placement the user gave the window
// and the drag that moves or resizes it. The frame tells it the active thread and surface on
// every change; QML binds to the bounds and forwards the pointer.

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "ui/device/float_rules.h"

namespace qc::ui {

// What the frame needs of a thread's device panel.
class DevicePanel : public QObject {
  Q_OBJECT
 public:
  explicit DevicePanel(std::string thread, QObject* parent = nullptr) : QObject(parent), thread_(std::move(thread)) {}

  const std::string& thread() const { return thread_; }
  // The thread id the device calls use (the host's id for a thread of a linked machine).
  std::string thread_reference;
  // The selected tab's device view, by its title; none without one.
  std::optional<std::string> view_title;

  bool floating() const { return floating_; }
  void set_floating(bool on);
  bool docked() const { return docked_; }
  // Leaves floating mode into the right panel (`showInRightPanel`); nothing when not floating.
  void dock();
  // Leaves floating mode; the right panel is not changed.
  void close();

  // Whether its thread is active with the device surface shown, and whether it is active with
  // the settings closed: the panel runs its streams only while it can be seen.
  void set_visibility(bool visible, bool outside_settings);
  bool visible() const { return visible_; }
  bool outside_settings() const { return outside_settings_; }

 signals:
  void changed();
  void showInRightPanel();

 private:
  std::string thread_;
  bool floating_ = false;
  bool docked_ = false;
  bool visible_ = false;
  bool outside_settings_ = false;
};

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

 public:
  explicit FloatingDevice(QObject* parent = nullptr) : QObject(parent) {}

  // The thread's panel, made on first need.
  DevicePanel* ensure_panel(const std::string& thread);
  DevicePanel* panel(const std::string& thread) const;
  void remove_panel(const std::string& thread);
  // Drops the panels of threads that are gone.
  void retain(const std::function<bool(const std::string&)>& alive);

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
  // The thread's device panel asks to be shown in the right panel.
  void dockRequested(const QString& thread);
  // The window's layout moved: the view measures the chat column again.
  void layoutChanged();

 private:
  DevicePanel* active_panel() const;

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
