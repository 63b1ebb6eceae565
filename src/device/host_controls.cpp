#include "device/host_controls.h"

#include "device/host/device_host.h"
#include "device/host/tool_install.h"
#include "device/mod/hub/device_operations.h"
#include "device/mod/hub/device_support.h"
#include "jobs/jobs.h"
#include "settings/settings_service.h"
#include "store/settings_edits.h"

namespace qc {

namespace {

std::optional<bool> given(Wanted w) {
  if (w == Wanted::Unchanged) return std::nullopt;
  return w == Wanted::On;
}

}  // namespace

HostControls::HostControls(device::DeviceHost& host, jobs::Jobs& jobs, settings::SettingsService* settings,
                           QObject* parent)
    : QObject(parent), host_(host), jobs_(jobs), settings_(settings) {}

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
    device::refresh_device_support(host_);
    return std::nullopt;
  }, std::move(done));
}

void HostControls::check_versions(Answer done) {
  run("device-versions", [this]() -> std::optional<std::string> {
    device::refresh_host_summary(host_);
    return std::nullopt;
  }, std::move(done));
}

void HostControls::install_tool(int tool, Answer done) {
  run("device-install", [this, tool]() -> std::optional<std::string> {
    const auto which = tool == 0 ? device::DeviceTool::DeviceHub : device::DeviceTool::AgentTools;
    auto installed = device::install_tool({host_.services().data_dir, host_.services().env}, which);
    if (!installed) return installed.error().text();
    device::refresh_host_summary(host_);
    return std::nullopt;
  }, std::move(done));
}

}  // namespace qc
