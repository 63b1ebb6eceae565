#include "ui/device/floating_device.h"

#include <QtQml/QQmlEngine>

namespace qc::ui {

DevicePanel* FloatingDevice::ensure_panel(const std::string& thread) {
  auto& slot = panels_[thread];
  if (!slot) {
    slot = make_ ? make_(thread) : std::make_unique<DevicePanel>(thread, DeviceBackend(), DevicePanelServices{});
    // A child, so that the frame's panel list leaves it to this registry.
    slot->setParent(this);
    QQmlEngine::setObjectOwnership(slot.get(), QQmlEngine::CppOwnership);
    DevicePanel* p = slot.get();
    connect(p, &DevicePanel::changed, this, &FloatingDevice::changed);
    connect(p, &DevicePanel::panelEvent, this,
            [this, id = QString::fromStdString(thread)](DevicePanelEvent e) { emit panelEvent(id, e); });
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

void FloatingDevice::retain(const std::function<bool(const std::string&)>& alive,
                            const std::function<void(DevicePanel&)>& released) {
  const auto before = panels_.size();
  std::erase_if(panels_, [&](const auto& entry) {
    if (alive(entry.first)) return false;
    if (released) released(*entry.second);
    return true;
  });
  if (panels_.size() != before) emit changed();
}

void FloatingDevice::update(const std::optional<std::string>& active_thread, bool device_surface, bool settings_open) {
  const bool moved = active_ != active_thread || settings_open_ != settings_open;
  active_ = active_thread;
  settings_open_ = settings_open;
  const bool surface_shown = device_surface && !settings_open;
  if (surface_shown && active_thread) ensure_panel(*active_thread);
  for (auto& [thread, p] : panels_) {
    const bool mine = active_thread && *active_thread == thread;
    p->set_visible(mine && surface_shown, mine && !settings_open && p->floating_view());
  }
  if (moved) emit changed();
}

DevicePanel* FloatingDevice::active_panel() const { return active_ ? panel(*active_) : nullptr; }

bool FloatingDevice::shown() const {
  const DevicePanel* p = active_panel();
  return !settings_open_ && p && p->floating_view();
}

DeviceTabView* FloatingDevice::view() const {
  const DevicePanel* p = active_panel();
  return p && !settings_open_ ? p->floating_view() : nullptr;
}

QString FloatingDevice::title() const {
  const DevicePanel* p = active_panel();
  return p && p->floating() ? p->tab_title(*p->floating()) : QString();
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
  if (DevicePanel* p = active_panel()) p->dock_floating();
}

void FloatingDevice::close() {
  if (DevicePanel* p = active_panel()) p->unfloat();
}

}  // namespace qc::ui
