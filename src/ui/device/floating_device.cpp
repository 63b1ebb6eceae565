#include "ui/device/floating_device.h"

#include <QtQml/QQmlEngine>

namespace qc::ui {

void DevicePanel::set_floating(bool on) {
  if (floating_ == on) return;
  floating_ = on;
  emit changed();
}

void DevicePanel::dock() {
  if (!floating_) return;
  floating_ = false;
  docked_ = true;
  emit showInRightPanel();
  emit changed();
}

void DevicePanel::close() {
  if (!floating_) return;
  floating_ = false;
  emit changed();
}

void DevicePanel::set_visibility(bool visible, bool outside_settings) {
  if (visible_ == visible && outside_settings_ == outside_settings) return;
  visible_ = visible;
  outside_settings_ = outside_settings;
  emit changed();
}

DevicePanel* FloatingDevice::ensure_panel(const std::string& thread) {
  auto& slot = panels_[thread];
  if (!slot) {
    slot = std::make_unique<DevicePanel>(thread);
    QQmlEngine::setObjectOwnership(slot.get(), QQmlEngine::CppOwnership);
    DevicePanel* p = slot.get();
    connect(p, &DevicePanel::changed, this, &FloatingDevice::changed);
    connect(p, &DevicePanel::showInRightPanel, this,
            [this, p] { emit dockRequested(QString::fromStdString(p->thread())); });
  }
  return slot.get();
}

DevicePanel* FloatingDevice::panel(const std::string& thread) const {
  const auto it = panels_.find(thread);
  return it == panels_.end() ? nullptr : it->second.get();
}

void FloatingDevice::remove_panel(const std::string& thread) {
  if (panels_.erase(thread)) emit changed();
}

void FloatingDevice::retain(const std::function<bool(const std::string&)>& alive) {
  const auto before = panels_.size();
  std::erase_if(panels_, [&](const auto& entry) { return !alive(entry.first); });
  if (panels_.size() != before) emit changed();
}

void FloatingDevice::update(const std::optional<std::string>& active_thread, bool device_surface, bool settings_open) {
  const bool moved = active_ != active_thread || settings_open_ != settings_open;
  active_ = active_thread;
  settings_open_ = settings_open;
  const bool surface_shown = device_surface && !settings_open;
  if (surface_shown && active_thread) ensure_panel(*active_thread)->thread_reference = *active_thread;
  for (auto& [thread, p] : panels_) {
    const bool mine = active_thread && *active_thread == thread;
    p->set_visibility(mine && surface_shown, mine && !settings_open);
  }
  if (moved) emit changed();
}

DevicePanel* FloatingDevice::active_panel() const { return active_ ? panel(*active_) : nullptr; }

bool FloatingDevice::shown() const {
  const DevicePanel* p = active_panel();
  return !settings_open_ && p && p->floating() && p->view_title.has_value();
}

QString FloatingDevice::title() const {
  const DevicePanel* p = active_panel();
  return p && p->view_title ? QString::fromStdString(*p->view_title) : QString();
}

void FloatingDevice::setContentArea(qreal x, qreal y, qreal w, qreal h) {
  const Bounds area{float(x), float(y), float(w), float(h)};
  if (area == area_) return;
  area_ = area;
  emit changed();
}

void FloatingDevice::startDrag(int kind, qreal x, qreal y) {
  if (kind < 0 || kind > 8 || !shown()) return;
  kind_ = static_cast<std::uint8_t>(kind);
  start_x_ = float(x);
  start_y_ = float(y);
  start_bounds_ = bounds();
  emit changed();
}

void FloatingDevice::pointerMoved(qreal x, qreal y) {
  if (!kind_) return;
  placement_ = drag_floating(*kind_, start_x_, start_y_, start_bounds_, float(x), float(y));
  emit changed();
}

void FloatingDevice::pointerReleased() {
  if (!kind_) return;
  kind_.reset();
  placement_ = bounds();  // fitted into the chat column
  emit changed();
}

void FloatingDevice::dock() {
  if (DevicePanel* p = active_panel()) p->dock();
}

void FloatingDevice::close() {
  if (DevicePanel* p = active_panel()) p->close();
}

}  // namespace qc::ui
