#include "device/mod/hub/device_operations.h"

#include <algorithm>
#include <cctype>

#include "device/host/agent_daemon.h"
#include "device/host/hub_process.h"
#include "device/mod/hub/hub_client.h"
#include "json/json.h"

namespace qc::device {

using namespace std::chrono_literals;

namespace {

bool device_support_on(const DeviceHost& host) {
  const auto& settings = host.services().settings;
  return settings && settings().device_support;
}

std::optional<DeviceSummary> find_local(const State& state, const std::string& id) {
  for (const auto& d : state.devices)
    if (d.host_id == kLocalHostId && d.id == id) return d;
  return std::nullopt;
}

Failure not_found(const std::string& id) {
  return Failure("Device " + id + " was not found on host " + std::string(kLocalHostId) + ".");
}

std::optional<std::string> platform_reason(const DeviceHost& host, Platform platform) {
  if (!host.services().platforms) return "no platform check";
  for (const auto& p : host.services().platforms())
    if (p.platform == platform) return p.available ? std::nullopt : p.reason;
  return std::nullopt;
}

}  // namespace

Result<HubEndpoint> ensure_device_tools(DeviceHost& host) {
  if (!device_support_on(host)) return Failure(kDeviceSupportOff);
  std::lock_guard operation(host.operation_lock());
  Result<HubEndpoint> hub = Failure("no hub");
  {
    std::lock_guard start(host.start_lock());
    hub = ensure_hub(host, [&](HostStatus s, std::optional<std::string> t) { host.set_host_status(s, std::move(t)); });
  }
  if (!hub) {
    const std::string text = hub.error().text();
    host.set_host_status(HostStatus::Failed, text);
    return Failure(text);
  }
  if (host.snapshot().host_status != HostStatus::Ready) {
    HostSummary summary = host.local_host_summary();
    host.edit_state([&](State& s) {
      s.hosts = {std::move(summary)};
      s.host_status = HostStatus::Ready;
    });
  }
  return hub;
}

std::optional<std::string> local_hub_url(DeviceHost& host) {
  if (auto running = host.running_hub()) return running->base_url;
  if (!device_support_on(host)) return std::nullopt;
  auto hub = ensure_device_tools(host);
  if (!hub) return std::nullopt;
  return hub->base_url;
}

Result<HubDevices> fetch_hub_devices(DeviceHost& host, const HubEndpoint& hub) {
  auto failed = [](const Failure& f) {
    return Failure("Device list failed: Could not communicate with device support. Try refreshing devices. (" +
                   f.text() + ")");
  };
  auto body = hub_request("GET", hub.base_url + "/api/devices", std::nullopt, 15s);
  if (!body) return failed(body.error());
  auto list = read_hub_device_list(*body);
  if (!list) return failed(list.error());
  HubDevices out;
  for (const auto* group : {&list->simulators, &list->emulators})
    for (const auto& d : *group)
      out.devices.push_back(DeviceSummary{std::string(kLocalHostId), d.id, d.platform, d.name, d.version, d.booted, d.physical});
  // Virtual devices the SDK names but the hub does not list yet.
  if (!platform_reason(host, Platform::Android) && host.services().list_avds) {
    auto avds = host.services().list_avds();
    if (!avds) return avds.error();
    std::size_t start = 0;
    const std::string& text = *avds;
    while (start < text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(start, end - start);
      start = end + 1;
      while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
      line.erase(0, std::min(line.find_first_not_of(" \t\r"), line.size()));
      if (line.empty() || line.starts_with("INFO")) continue;
      const bool listed = std::any_of(out.devices.begin(), out.devices.end(), [&](const DeviceSummary& d) {
        return d.platform == Platform::Android && d.name == line;
      });
      if (!listed)
        out.devices.push_back(DeviceSummary{std::string(kLocalHostId), line, Platform::Android, line, "Android", false, false});
    }
  }
  std::string errors;
  for (const auto& e : list->errors) {
    if (e.message.find("xcrun") != std::string::npos || e.message.find("apple-utils") != std::string::npos) continue;
    if (!errors.empty()) errors += '\n';
    errors += e.message;
  }
  if (!errors.empty()) out.errors = std::move(errors);
  return out;
}

Result<State> refresh_devices(DeviceHost& host, const HubEndpoint& hub) {
  auto fetched = fetch_hub_devices(host, hub);
  if (!fetched) return fetched.error();
  HostSummary summary = host.local_host_summary();
  std::lock_guard operation(host.operation_lock());
  if (!device_support_on(host)) return host.snapshot();
  return host.edit_state([&](State& s) {
    s.hosts = {std::move(summary)};
    s.devices = std::move(fetched->devices);
    s.host_status = HostStatus::Ready;
    s.host_detail = std::move(fetched->errors);
  });
}

State current_device_state(const DeviceHost& host) { return host.snapshot(); }

std::string boot_failure_text(std::string error) {
  std::transform(error.begin(), error.end(), error.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  auto has = [&](const char* word) { return error.find(word) != std::string::npos; };
  if ((has("disk") || has("space")) && (has("insufficient") || has("not enough") || has("no space")))
    return "There is not enough free disk space on this machine.";
  if (has("timeout") || has("timed out")) return "The device did not become ready in time.";
  return "The simulator or emulator could not start. Check its configuration.";
}

Result<DeviceSession> open_device(DeviceHost& host, const std::string& thread_id, const std::string& device_id,
                                  bool boot) {
  auto hub = ensure_device_tools(host);
  if (!hub) return hub.error();
  auto state = refresh_devices(host, *hub);
  if (!state) return state.error();
  auto device = find_local(*state, device_id);
  if (!device) return not_found(device_id);
  if (auto reason = platform_reason(host, device->platform))
    return Failure(std::string(wire_name(device->platform)) + " devices are unavailable on host " +
                   std::string(kLocalHostId) + ": " + *reason);

  if (boot && !device->booted) {
    const std::string old_id = device->id;
    host.edit_state([&](State& s) {
      std::erase_if(s.booting, [&](const BootingEntry& b) { return b.device.id == old_id; });
      s.booting.push_back(BootingEntry{*device, thread_id});
    });
    json::Value body = json::Value::object();
    body["platform"] = std::string(wire_name(device->platform));
    body["id"] = device->id;
    body["name"] = device->name;
    auto reply = post_hub_json(hub->base_url + "/api/devices/boot", body, 180s);
    std::optional<Failure> outcome;
    std::string new_id = old_id;
    if (!reply) {
      outcome = Failure("Device boot failed: Could not communicate with device support. (" + reply.error().text() + ")");
    } else if (reply->ok) {
      new_id = reply->serial ? *reply->serial : reply->id ? *reply->id : old_id;
    } else {
      outcome = Failure("Device " + old_id + " failed to boot: " + boot_failure_text(reply->error.value_or("")));
    }
    host.edit_state([&](State& s) {
      std::erase_if(s.booting, [&](const BootingEntry& b) { return b.device.id == old_id; });
    });
    if (outcome) return *outcome;
    auto again = refresh_devices(host, *hub);
    if (!again) return again.error();
    auto found = find_local(*again, new_id);
    if (!found) found = find_local(*again, old_id);
    if (!found) return not_found(new_id);
    device = found;
  }

  DeviceSession session{thread_id, std::string(kLocalHostId), device->id, device->platform, rfc3339_now()};
  std::lock_guard operation(host.operation_lock());
  if (!device_support_on(host)) return Failure("Device support was turned off while the device was opening.");
  host.edit_state([&](State& s) {
    std::erase_if(s.sessions, [&](const DeviceSession& x) {
      return x.thread_id == session.thread_id && x.device_id == session.device_id;
    });
    s.sessions.push_back(session);
  });
  return session;
}

}  // namespace qc::device

namespace qc::device {

State refresh_host_summary(DeviceHost& host) {
  HostSummary summary = host.local_host_summary();
  return host.edit_state([&](State& s) { s.hosts = {std::move(summary)}; });
}

Result<State> apply_device_configuration(DeviceHost& host, std::optional<bool> agent_access_given) {
  const DeviceFlags flags = host.services().settings ? host.services().settings() : DeviceFlags{};
  {
    std::unique_lock operation(host.operation_lock());
    if (!flags.device_support) {
      operation.unlock();
      stop_device_host(host);
      operation.lock();
    } else if (agent_access_given == false) {
      std::optional<std::filesystem::path> node;
      {
        std::lock_guard lock(host.hub_slot()->lock);
        node = host.hub_slot()->node;
      }
      stop_agent_daemon(host.services(), node);
      std::lock_guard lock(host.hub_slot()->lock);
      host.hub_slot()->agent_daemon.reset();
    }
    HostSummary summary = host.local_host_summary();
    host.edit_state([&](State& s) {
      s.enabled = flags.device_support;
      s.agent_access = flags.device_support && flags.agent_access;
      s.onboarding_completed = flags.onboarding_completed;
      s.host_status = flags.device_support ? HostStatus::Idle : HostStatus::Disabled;
      s.host_detail.reset();
      s.hosts = {std::move(summary)};
      if (!flags.device_support) {
        s.devices.clear();
        s.sessions.clear();
        s.booting.clear();
      }
    });
  }
  if (flags.device_support && flags.agent_access && agent_access_given == true) {
    auto tools = ensure_agent_tools(host);
    if (!tools) return tools.error();
  }
  if (!flags.device_support) return host.snapshot();
  auto hub = ensure_device_tools(host);
  if (!hub) return hub.error();
  auto state = refresh_devices(host, *hub);
  if (!state) {
    host.set_host_status(HostStatus::Failed, state.error().text());
    return state.error();
  }
  return state;
}

}  // namespace qc::device
