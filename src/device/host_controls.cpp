#include "device/host_controls.h"

#include "device/host/device_host.h"
#include "device/host/tool_install.h"
#include "device/mod/hub/device_operations.h"
#include "jobs/jobs.h"
#include "settings/settings_service.h"
#include "store/settings_edits.h"

namespace qc {

namespace {

HostStatus watch_status(device::HostStatus s) {
  switch (s) {
    case device::HostStatus::Disabled: return HostStatus::Disabled;
    case device::HostStatus::Idle: return HostStatus::Idle;
    case device::HostStatus::Installing: return HostStatus::Installing;
    case device::HostStatus::Starting: return HostStatus::Starting;
    case device::HostStatus::Ready: return HostStatus::Ready;
    case device::HostStatus::Failed: return HostStatus::Failed;
  }
  return HostStatus::Disabled;
}

ToolVersion watch_tool(const device::ToolVersion& v) { return {v.required_version, v.installed_versions, v.running_version}; }

std::optional<bool> given(Wanted w) {
  if (w == Wanted::Unchanged) return std::nullopt;
  return w == Wanted::On;
}

}  // namespace

DeviceState watch_state(const device::State& state) {
  DeviceState out;
  out.host_status = watch_status(state.host_status);
  out.agent_access = state.agent_access;
  out.detail = state.host_detail;
  for (const auto& h : state.hosts) {
    HostSummary summary{h.id, watch_tool(h.hub), watch_tool(h.agent), false, false};
    for (const auto& p : h.platforms) (p.platform == device::Platform::Ios ? summary.ios : summary.android) = p.available;
    out.hosts.push_back(std::move(summary));
  }
  return out;
}

// The watch follows the host: every batch of events is one fresh copy.
struct HostControls::Feed {
  std::unique_ptr<device::HostEvents> events;
};

HostControls::HostControls(device::DeviceHost& host, jobs::Jobs& jobs, settings::SettingsService* settings,
                           DeviceWatch* watch, QObject* parent)
    : QObject(parent), host_(host), jobs_(jobs), settings_(settings), feed_(std::make_unique<Feed>()) {
  if (!watch) return;
  watch->set_state(watch_state(host_.snapshot()));
  feed_->events = host_.subscribe([this, watch](std::vector<device::HostEvent>&&) {
    watch->set_state(watch_state(host_.snapshot()));
  });
}

HostControls::~HostControls() = default;

void HostControls::run(const char* name, std::function<std::optional<std::string>()> work, Answer done) {
  jobs_.run_long(name, this, std::move(work), [done = std::move(done)](std::optional<std::string> failure) {
    done(std::move(failure));
  });
}

void HostControls::configure(Wanted device_support, Wanted agent_access, Answer done) {
  const auto support = given(device_support);
  const auto agent = given(agent_access);
  // Stored first, on this thread, by the settings' only writer.
  if (settings_)
    settings_->update([&](Settings& s) { settings_store::set_device_settings(s, support, agent, std::nullopt); });
  run("device-config", [this, agent]() -> std::optional<std::string> {
    auto state = device::apply_device_configuration(host_, agent);
    if (!state) return state.error().text();
    return std::nullopt;
  }, std::move(done));
}

void HostControls::check_support(Answer done) {
  run("device-check", [this]() -> std::optional<std::string> {
    device::refresh_host_summary(host_);
    return std::nullopt;
  }, std::move(done));
}

void HostControls::check_versions(Answer done) { check_support(std::move(done)); }

void HostControls::install_tool(int tool, Answer done) {
  run("device-install", [this, tool]() -> std::optional<std::string> {
    const auto which = tool == 0 ? device::DeviceTool::DeviceHub : device::DeviceTool::AgentTools;
    auto installed = device::install_tool({host_.services().data_dir, host_.services().env}, which);
    device::refresh_host_summary(host_);
    if (!installed) return installed.error().text();
    return std::nullopt;
  }, std::move(done));
}

}  // namespace qc
