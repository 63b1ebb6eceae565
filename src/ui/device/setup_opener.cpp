#include "ui/device/setup_opener.h"

#include "device/device_watch.h"
#include "ui/device/device_panel.h"
#include "ui/device/device_setup.h"

namespace qc::ui {

void close_device_panel(FeatureHost& host, const std::string& surface) {
  if (host.current_surface() != surface) return;
  host.set_surface(std::nullopt);
  host.refresh();
}

SetupOpener::SetupOpener(FeatureHost& host, DeviceWatch* watch, std::string surface)
    : host_(host), watch_(watch), surface_(std::move(surface)) {}

void SetupOpener::frame_changed(const DevicePanel* panel, bool device_surface, bool page_shown) {
  if (!device_surface || page_shown) {
    checked_ = false;
    return;
  }
  if (!panel || checked_) return;
  checked_ = true;
  FeatureHost* host = host_.get();
  if (!host || !watch_) return;
  const DeviceBackend backend = panel->backend();
  const device::State state = watch_->host_state(backend.host_id());
  if (state.host_status != device::HostStatus::Disabled && state.onboarding_completed) return;
  QMetaObject::invokeMethod(
      &host->lifetime(),
      [frame = host_, watch = watch_, backend, surface = surface_] {
        FeatureHost* live = frame.get();
        if (!live) return;
        // Queued too: the dialog's content also goes when the frame itself is going.
        auto close = [frame, surface] {
          if (FeatureHost* h = frame.get())
            QMetaObject::invokeMethod(
                &h->lifetime(),
                [frame, surface] {
                  if (FeatureHost* still = frame.get()) close_device_panel(*still, surface);
                },
                Qt::QueuedConnection);
        };
        open_device_setup_dialog(*live, backend, watch, std::move(close));
      },
      Qt::QueuedConnection);
}

}  // namespace qc::ui
