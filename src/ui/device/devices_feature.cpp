#include "ui/device/devices_feature.h"

#include <QtCore/QPointer>
#include <QtQml/QQmlEngine>
#include <QtQml/QQmlExtensionPlugin>

#include "device/device_watch.h"
#include "device/host/device_host.h"
#include "modules/module_host.h"
#include "remote/environment_device_links.h"
#include "session/session.h"
#include "settings/settings_service.h"
#include "store/settings_edits.h"
#include "ui/device/device_setup.h"
#include "ui/device/floating_device.h"
#include "ui/device/mirror_device_news.h"
#include "ui/device/setup_opener.h"
#include "ui/device/view/linked_device_calls.h"
#include "ui/device/view/local_device_calls.h"
#include "workspace/workspace.h"

Q_IMPORT_QML_PLUGIN(Quorline_DevicePlugin)
Q_IMPORT_QML_PLUGIN(Quorline_DeviceViewPlugin)

namespace qc::ui {

namespace {
constexpr const char* kDeviceSurface = "device-panel";
}

struct DevicesFeature::Events {
  std::unique_ptr<device::HostEvents> receiver;
};

DevicesFeature::DevicesFeature(DevicesOptions options)
    : options_(std::move(options)), float_(std::make_unique<FloatingDevice>()), events_(std::make_unique<Events>()) {
  QQmlEngine::setObjectOwnership(float_.get(), QQmlEngine::CppOwnership);
}

DevicesFeature::~DevicesFeature() {
  if (news_ && news_->target() == this) news_->set_target(nullptr);
}

DevicePanel* DevicesFeature::device_panel_for(const std::string& thread) { return float_->ensure_panel(thread); }

DeviceBackend DevicesFeature::backend_for(const std::string& thread) const {
  Workspace* ws = host_ ? host_->workspace() : nullptr;
  const Session* s = ws ? ws->find_thread(thread) : nullptr;
  if (!s || !s->remote) return local_;
  // A linked machine's thread works with that machine's devices, never this one's.
  const std::string& environment = s->remote->environment;
  auto linked = std::make_shared<LinkedDevices>();
  linked->host_id = environment;
  linked->label = links_ ? links_->environment_label(environment) : environment;
  if (links_) linked->link = links_->device_link(environment);
  return DeviceBackend(std::shared_ptr<const LinkedDevices>(std::move(linked)), local_.jobs());
}

void DevicesFeature::attach(FeatureHost& host) {
  host_ = &host;
  FeatureHost* frame = &host;
  const modules::ModuleHost* pool = host.services().modules;
  DeviceWatch* watch = options_.watch ? options_.watch : pool ? pool->find<DeviceWatch>() : nullptr;
  device::DeviceHost* device_host = options_.host ? options_.host : pool ? pool->find<device::DeviceHost>() : nullptr;
  settings::SettingsService* settings = host.services().settings;
  LocalDevices local{device_host, [settings](const DeviceConfiguration& v) {
                       if (settings)
                         settings->update([&](Settings& s) {
                           settings_store::set_device_settings(s, v.device_support, v.agent_access, v.setup_completed);
                         });
                     }};
  local_ = DeviceBackend(std::move(local), host.services().jobs);
  links_ = options_.links ? options_.links : pool ? pool->find<remote::EnvironmentDeviceLinks>() : nullptr;
  news_ = options_.news ? options_.news : pool ? pool->find<MirrorDeviceNews>() : nullptr;
  if (news_) news_->set_target(this);
  auto width = std::make_shared<DevicePanelWidth>();
  // Devices get the live view: this machine's through its hub, a linked machine's through the
  // link.
  if (!options_.make_view && host.services().jobs)
    options_.make_view = [device_host, jobs = host.services().jobs](const device::DeviceSummary& d,
                                                                     const DeviceBackend& b) -> DeviceTabView* {
      if (const LinkedDevices* linked = b.linked()) {
        if (!linked->link) return new PlainDeviceView(d);
        return new LiveDeviceView(new DeviceView(d, QString::fromStdString(linked->label),
                                                 std::make_shared<LinkedDeviceCalls>(linked->link, linked->label),
                                                 *jobs));
      }
      if (!device_host) return new PlainDeviceView(d);
      return new LiveDeviceView(new DeviceView(d, QString::fromUtf8(device::kLocalHostLabel.data()),
                                               std::make_shared<LocalDeviceCalls>(*device_host), *jobs));
    };
  float_->set_panel_maker([this, frame, watch, width](const std::string& thread) {
    DevicePanelServices services;
    services.watch = watch;
    services.make_view = options_.make_view;
    services.width = width;
    services.open_setup = [frame, watch](const DeviceBackend& b) { open_device_setup_dialog(*frame, b, watch); };
    services.body_width = [host = HostPointer(*frame)] { return host ? host->body_width() : 0; };
    return std::make_unique<DevicePanel>(thread, backend_for(thread), std::move(services));
  });

  FloatingDevice* fl = float_.get();
  Panel device;
  device.id = kDeviceSurface;
  device.slot = Slot::RightPanel;
  device.per_thread = true;
  device.component = QUrl(QStringLiteral("qrc:/qt/qml/Quorline/Device/DevicePanelView.qml"));
  device.make = [fl](Session* thread) -> QObject* { return thread ? fl->ensure_panel(thread->id) : nullptr; };
  device.surface = SurfaceEntry{"Device", "D", "smartphone", true};
  device.width = [width](qreal body) { return device_panel_width(width->width, body); };
  host.add_panel(std::move(device));

  Panel window;
  window.id = "device-float";
  window.slot = Slot::FloatingWindow;
  window.component = QUrl(QStringLiteral("qrc:/qt/qml/Quorline/Device/FloatingDeviceWindow.qml"));
  window.make = [fl](Session*) { return fl; };
  window.shown = [fl](Session*) { return fl->shown(); };
  host.add_panel(std::move(window));

  // A thread's device panel lives as long as the thread, and streams only while it can be seen; a
  // removed thread's devices are released without powering them off. A machine not set up yet
  // gets the setup when the surface shows.
  opener_ = std::make_unique<SetupOpener>(host, watch, kDeviceSurface);
  host.on_frame_change(FrameChange::ActiveThread | FrameChange::Surface, fl, [frame, fl, opener = opener_.get()] {
    Workspace* ws = frame->workspace();
    Session* a = ws ? ws->active() : nullptr;
    if (ws)
      fl->retain([ws](const std::string& id) { return ws->find_thread(id); },
                 [](DevicePanel& gone) {
                   const DeviceBackend backend = gone.backend();
                   if (jobs::Jobs* jobs = backend.jobs())
                     jobs->run_long("device-release", [backend, thread = gone.thread()] {
                       (void)backend.close(thread, std::nullopt, false);
                     });
                 });
    const bool device_surface = frame->current_surface() == kDeviceSurface;
    fl->update(a ? std::optional<std::string>(a->id) : std::nullopt, device_surface, frame->page_shown());
    opener->frame_changed(a ? fl->panel(a->id) : nullptr, device_surface, frame->page_shown());
  });
  host.on_frame_change(kAnyFrameChange, fl, [fl] {
    emit fl->layoutChanged();
    for (const auto& [thread, panel] : fl->panels()) panel->layout_changed();
  });
  QObject::connect(fl, &FloatingDevice::panelEvent, fl, [this](const QString& thread, DevicePanelEvent e) {
    on_panel_event(thread.toStdString(), e);
  });
  // Queued: a panel changes inside the frame's own layout passes, which must not run again inside.
  QObject::connect(fl, &FloatingDevice::changed, fl, [frame] { frame->refresh(); }, Qt::QueuedConnection);

  // Devices opened or closed for a thread by an agent's tool reach its panel.
  if (device_host)
    events_->receiver = device_host->subscribe([this](std::vector<device::HostEvent>&& batch) {
      for (auto& e : batch) {
        if (auto* opened = std::get_if<device::DeviceOpened>(&e)) device_opened(opened->thread_id, opened->device);
        if (auto* closed = std::get_if<device::DeviceClosed>(&e)) device_closed(closed->thread_id, closed->device_id);
      }
    });
}

void DevicesFeature::on_panel_event(const std::string& thread, DevicePanelEvent event) {
  if (!host_) return;
  Workspace* ws = host_->workspace();
  Session* s = ws ? ws->find_thread(thread) : nullptr;
  const bool active = s && ws->active() == s;
  if (!s) return;
  if (event == DevicePanelEvent::Dock) {
    if (active)
      host_->set_surface(std::string(kDeviceSurface));
    else
      host_->set_surface_of(*s, std::string(kDeviceSurface));
  } else if (host_->surface_of(*s) == std::optional<std::string>(kDeviceSurface)) {
    host_->set_surface_of(*s, std::nullopt);
  }
  host_->refresh();
}

void DevicesFeature::device_opened(const std::string& thread, const device::DeviceSummary& device) {
  if (!host_) return;
  Workspace* ws = host_->workspace();
  Session* s = ws ? ws->find_thread(thread) : nullptr;
  if (!s) return;
  const bool float_it = host_->services().settings && host_->services().settings->snapshot().auto_float_preview;
  DevicePanel* panel = device_panel_for(thread);
  panel->show_device(device, float_it);
  if (float_it) {
    if (host_->surface_of(*s) == std::optional<std::string>(kDeviceSurface)) host_->set_surface_of(*s, std::nullopt);
  } else {
    host_->set_surface_of(*s, std::string(kDeviceSurface));
  }
  host_->refresh();
}

void DevicesFeature::device_closed(const std::string& thread, const std::optional<std::string>& device) {
  DevicePanel* panel = float_->panel(thread);
  if (!panel) return;
  if (device) return panel->close_device_tabs(*device);
  std::vector<std::string> ids;
  for (const auto& t : panel->tab_list())
    if (t.view) ids.push_back(t.view->device().id);
  for (const auto& id : ids) panel->close_device_tabs(id);
}

}  // namespace qc::ui
