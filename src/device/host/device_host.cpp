#include "device/host/device_host.h"

#include <signal.h>

#include <thread>

#include "device/host/hub_process.h"
#include "device/host/tool_install.h"

namespace qc::device {

namespace {

class SystemClock : public HostClock {
 public:
  std::chrono::steady_clock::time_point now() override { return std::chrono::steady_clock::now(); }
  void sleep_for(std::chrono::nanoseconds duration) override { std::this_thread::sleep_for(duration); }
};

ToolVersion to_record(InstalledVersions v) {
  return ToolVersion{std::move(v.required), std::move(v.installed), std::move(v.running)};
}

}  // namespace

std::shared_ptr<HostClock> system_host_clock() {
  static auto clock = std::make_shared<SystemClock>();
  return clock;
}

DeviceHost::DeviceHost(HostServices services) : services_(std::move(services)), slot_(std::make_shared<HubSlot>()) {
  if (!services_.clock) services_.clock = system_host_clock();
  const DeviceFlags flags = services_.settings ? services_.settings() : DeviceFlags{};
  state_.enabled = flags.device_support;
  state_.agent_access = flags.agent_access;
  state_.onboarding_completed = flags.onboarding_completed;
  state_.host_status = flags.device_support ? HostStatus::Idle : HostStatus::Disabled;
  state_.hosts = {local_host_summary()};
}

// Without a stop the hub child still goes, as it would with the program, and its supervisor ends
// at its next look; hub.json and the agent daemon are left as a crash leaves them.
DeviceHost::~DeviceHost() {
  std::optional<RunningHub> hub;
  {
    std::lock_guard lock(slot_->lock);
    hub = std::move(slot_->hub);
    slot_->hub.reset();
  }
  if (hub) stop_hub_child(hub->child, hub->pid);
}

State DeviceHost::snapshot() const {
  std::lock_guard lock(state_mu_);
  return state_;
}

std::unique_ptr<HostEvents> DeviceHost::subscribe(HostEvents::Handler handler) {
  // Unbounded: a publisher never waits for a busy listener.
  auto receiver = std::make_unique<HostEvents>(std::move(handler), nullptr, SIZE_MAX);
  std::lock_guard lock(listeners_mu_);
  listeners_.push_back(receiver->sender());
  return receiver;
}

void DeviceHost::publish(const HostEvent& event) {
  std::lock_guard lock(listeners_mu_);
  std::erase_if(listeners_, [&](const auto& sender) { return !sender->send(event); });
}

void DeviceHost::set_host_status(HostStatus status, std::optional<std::string> detail) {
  edit_state([&](State& s) {
    s.host_status = status;
    s.host_detail = std::move(detail);
  });
}

void DeviceHost::publish_device_opened(const std::string& thread_id, const DeviceSummary& device) {
  publish(DeviceOpened{thread_id, device});
}

void DeviceHost::publish_device_closed(const std::string& thread_id, std::optional<std::string> device_id) {
  publish(DeviceClosed{thread_id, std::move(device_id)});
}

std::vector<DeviceSession> DeviceHost::sessions_for_thread(const std::string& thread_id) const {
  std::lock_guard lock(state_mu_);
  std::vector<DeviceSession> out;
  for (const auto& session : state_.sessions)
    if (session.thread_id == thread_id) out.push_back(session);
  return out;
}

std::optional<HubEndpoint> DeviceHost::running_hub() { return device::running_hub(*slot_, services_.data_dir); }

HostSummary DeviceHost::local_host_summary() {
  const ToolPlace place{services_.data_dir, services_.env};
  const bool hub_live = running_hub().has_value();
  std::optional<DaemonFile> daemon;
  {
    std::lock_guard lock(slot_->lock);
    if (slot_->agent_daemon) daemon = read_daemon_file(state_dir());
  }
  std::optional<std::string> agent_running;
  if (daemon && (!daemon->pid || ::kill(*daemon->pid, 0) == 0)) agent_running = daemon->version;
  HostSummary summary;
  if (services_.platforms) summary.platforms = services_.platforms();
  summary.hub = to_record(tool_version(place, DeviceTool::DeviceHub,
                                       hub_live ? std::optional<std::string>(std::string(tool_facts(DeviceTool::DeviceHub).version))
                                                : std::nullopt));
  summary.agent = to_record(tool_version(place, DeviceTool::AgentTools, agent_running));
  summary.hub_installed = required_version_installed(place, DeviceTool::DeviceHub);
  summary.agent_device_installed = required_version_installed(place, DeviceTool::AgentTools);
  return summary;
}

bool DeviceHost::any_platform_available() const {
  if (!services_.platforms) return false;
  for (const auto& p : services_.platforms())
    if (p.available) return true;
  return false;
}

bool DeviceHost::started_anything() const { return started_.load(); }
void DeviceHost::mark_started() { started_.store(true); }

}  // namespace qc::device
