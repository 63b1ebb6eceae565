#include "device/device_watch.h"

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

DeviceWatch::DeviceWatch(QObject* parent) : QObject(parent), summary_(watch_state(local_)) {}

DeviceWatch::~DeviceWatch() = default;

void DeviceWatch::install(device::DeviceHost& host) {
  set_local(host.snapshot());
  // Whatever the events say, one fresh copy per batch: a burst costs one pass of renders.
  events_ = host.subscribe([this, &host](std::vector<device::HostEvent>&&) { set_local(host.snapshot()); });
}

device::State DeviceWatch::host_state(const std::optional<std::string>& host_id) const {
  if (!host_id) return local_;
  const auto it = remote_.find(*host_id);
  return it == remote_.end() ? device::State::awaiting_link() : it->second;
}

void DeviceWatch::set_local(device::State state) {
  local_ = std::move(state);
  summary_ = watch_state(local_);
  emit changed();
}

void DeviceWatch::set_remote(const std::string& host_id, device::State state, const std::string& label) {
  for (auto& h : state.hosts)
    if (h.id == device::kLocalHostId) h.label = label;
  remote_[host_id] = std::move(state);
  emit changed();
}

bool DeviceWatch::remove_remote(const std::string& host_id) {
  if (!remote_.erase(host_id)) return false;
  emit changed();
  return true;
}

void DeviceWatch::set_state(DeviceState state) {
  if (state == summary_) return;
  summary_ = std::move(state);
  emit changed();
}

const HostSummary* DeviceWatch::local_host() const {
  for (const HostSummary& h : summary_.hosts)
    if (h.id == "local") return &h;
  return nullptr;
}

}  // namespace qc
