#include "device/mod/hub/device_support.h"

#include <algorithm>
#include <chrono>

#include "device/host/agent_daemon.h"
#include "device/mod/hub/device_operations.h"
#include "device/mod/hub/hub_client.h"
#include "json/json.h"

namespace qc::device {

namespace {

bool support_on(const DeviceHost& host) {
  return host.services().settings && host.services().settings().device_support;
}

Result<void> shut_down(const HubEndpoint& hub, const DeviceSession& session) {
  json::Value body = json::Value::object();
  std::string path;
  if (session.platform == Platform::Android) {
    body["platform"] = "android";
    body["id"] = session.device_id;
    path = "/api/devices/shutdown";
  } else {
    body["udid"] = session.device_id;
    path = "/vendor/serve-sim/grid/api/shutdown";
  }
  auto reply = post_hub_json(hub.base_url + path, body, std::chrono::seconds(15));
  if (!reply)
    return Failure("Device shutdown failed: Could not communicate with device support. (" + reply.error().text() + ")");
  if (!reply.value().ok) return Failure("Device shutdown failed: The device hub could not complete the request.");
  return {};
}

// A simulator a fresh listing no longer shows booted was shut down already.
bool still_booted(DeviceHost& host, const HubEndpoint& hub, const DeviceSession& session) {
  auto listed = fetch_hub_devices(host, hub);
  if (!listed) return true;
  for (const auto& d : listed.value().devices)
    if (d.id == session.device_id) return d.booted;
  return false;
}

}  // namespace

State refresh_device_support(DeviceHost& host) {
  if (!support_on(host)) return host.snapshot();
  if (!host.any_platform_available()) {
    HostSummary summary = host.local_host_summary();
    return host.edit_state([&](State& s) {
      s.hosts = {std::move(summary)};
      s.host_status = HostStatus::Ready;
      s.devices.clear();
    });
  }
  auto hub = ensure_device_tools(host);
  if (hub) {
    auto listed = refresh_devices(host, hub.value());
    if (listed) return host.snapshot();
    host.set_host_status(HostStatus::Failed, listed.error().text());
  } else {
    host.set_host_status(HostStatus::Failed, hub.error().text());
  }
  return host.snapshot();
}

std::optional<DeviceSummary> find_device_entry(const State& state, const std::string& host_id,
                                               const std::string& device_id) {
  for (const auto& d : state.devices)
    if (d.host_id == host_id && d.id == device_id) return d;
  return std::nullopt;
}

Result<void> close_device_local(DeviceHost& host, const std::string& thread_id,
                                const std::optional<std::string>& device_id, bool shutdown) {
  std::vector<DeviceSession> removed;
  for (const auto& s : host.snapshot().sessions)
    if (s.thread_id == thread_id && (!device_id || s.device_id == *device_id)) removed.push_back(s);
  if (!removed.empty())
    host.edit_state([&](State& s) {
      std::erase_if(s.sessions, [&](const DeviceSession& x) {
        return x.thread_id == thread_id && (!device_id || x.device_id == *device_id);
      });
    });
  if (!shutdown || removed.empty()) return {};
  auto hub = ensure_device_tools(host);
  if (!hub) return hub.error();
  for (const auto& session : removed) {
    auto done = shut_down(hub.value(), session);
    if (!done && (session.platform == Platform::Android || still_booted(host, hub.value(), session)))
      return done.error();
    host.edit_state([&](State& s) {
      for (auto& d : s.devices)
        if (d.id == session.device_id && d.host_id == session.host_id) d.booted = false;
      std::erase_if(s.sessions, [&](const DeviceSession& x) { return x.device_id == session.device_id; });
    });
    (void)refresh_devices(host, hub.value());
  }
  return {};
}

State retry_device_support(DeviceHost& host) {
  if (!support_on(host)) return host.snapshot();
  const bool agents = host.services().settings().agent_access;
  if (agents) {
    auto tools = ensure_agent_tools(host);
    if (!tools) {
      host.set_host_status(HostStatus::Failed, tools.error().text());
      return host.snapshot();
    }
  }
  return refresh_device_support(host);
}

}  // namespace qc::device
