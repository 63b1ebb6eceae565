#include "device/mod/hub/device_sessions.h"

#include <algorithm>

#include "device/host/agent_daemon.h"
#include "device/mod/hub/device_operations.h"
#include "device/mod/hub/hub_client.h"
#include "json/json.h"

namespace qc::device {

using namespace std::chrono_literals;

namespace {

std::optional<DeviceSummary> listed(const State& state, const std::string& id) {
  for (const auto& d : state.devices)
    if (d.host_id == kLocalHostId && d.id == id) return d;
  return std::nullopt;
}

Result<void> post_hub_shutdown(const HubEndpoint& hub, const std::string& path, const json::Value& body) {
  auto reply = post_hub_json(hub.base_url + path, body, 15s);
  if (!reply)
    return Failure("Device shutdown failed: Could not communicate with device support. (" + reply.error().text() +
                   ")");
  if (!reply->ok) return Failure("Device shutdown failed: The device hub could not complete the request.");
  return {};
}

Result<void> shut_down(DeviceHost& host, const DeviceSession& session) {
  auto hub = ensure_device_tools(host);
  if (!hub) return hub.error();
  if (session.platform == Platform::Android) {
    json::Value body = json::Value::object();
    body["platform"] = "android";
    body["id"] = session.device_id;
    return post_hub_shutdown(*hub, "/api/devices/shutdown", body);
  }
  json::Value body = json::Value::object();
  body["udid"] = session.device_id;
  auto done = post_hub_shutdown(*hub, "/vendor/serve-sim/grid/api/shutdown", body);
  if (done) return done;
  // A simulator the hub now lists as not running is off, whatever the request said.
  auto list = fetch_hub_devices(host, *hub);
  if (!list) return done;
  for (const auto& d : list->devices)
    if (d.id == session.device_id) return d.booted ? done : Result<void>();
  return done;
}

}  // namespace

std::string_view vendor_prefix(Platform platform) {
  return platform == Platform::Ios ? "/vendor/serve-sim" : "/vendor/serve-emu";
}

std::string percent_encode_id(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '.' || c == '_' || c == '~';
    if (plain) {
      out += char(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

Result<LocalDevice> find_local_device(DeviceHost& host, const std::string& device_id) {
  auto hub = ensure_device_tools(host);
  if (!hub) return hub.error();
  auto device = listed(host.snapshot(), device_id);
  if (!device) {
    auto state = refresh_devices(host, *hub);
    if (!state) return state.error();
    device = listed(*state, device_id);
  }
  if (!device) return Failure("Device " + device_id + " was not found on host " + std::string(kLocalHostId) + ".");
  return LocalDevice{*hub, *device};
}

Result<Screenshot> capture_device_screenshot(DeviceHost& host, const std::string& device_id) {
  auto found = find_local_device(host, device_id);
  if (!found) return found.error();
  const std::string url = found->hub.base_url + std::string(vendor_prefix(found->device.platform)) +
                          "/api/screenshot?device=" + percent_encode_id(device_id);
  // A tablet's full-resolution PNG can pass the 10 MiB a reply may have.
  auto body = hub_request("POST", url, std::nullopt, 20s, 256u << 20);
  if (!body)
    return Failure("Device screenshot failed: Could not communicate with device support. (" + body.error().text() + ")");
  return Screenshot{found->device, std::move(*body)};
}

Result<void> close_device_local(DeviceHost& host, const std::string& thread_id,
                                const std::optional<std::string>& device_id, bool shutdown) {
  auto matches = [&](const DeviceSession& s) {
    return s.thread_id == thread_id && (!device_id || s.device_id == *device_id);
  };
  std::vector<DeviceSession> closing;
  for (const auto& s : host.snapshot().sessions)
    if (matches(s)) closing.push_back(s);
  if (closing.empty()) return {};
  host.edit_state([&](State& s) {
    std::erase_if(s.sessions, [&](const DeviceSession& x) {
      return std::find(closing.begin(), closing.end(), x) != closing.end();
    });
  });
  if (!shutdown) return {};
  for (const auto& session : closing) {
    if (auto done = shut_down(host, session); !done) return done;
    host.edit_state([&](State& s) {
      for (auto& d : s.devices)
        if (d.id == session.device_id) d.booted = false;
      std::erase_if(s.sessions, [&](const DeviceSession& x) { return x.device_id == session.device_id; });
    });
    if (auto hub = ensure_device_tools(host)) (void)refresh_devices(host, *hub);
  }
  return {};
}

State refresh_device_support(DeviceHost& host) {
  const DeviceFlags flags = host.services().settings ? host.services().settings() : DeviceFlags{};
  if (!flags.device_support) return host.snapshot();
  if (!host.any_platform_available()) {
    HostSummary summary = host.local_host_summary();
    return host.edit_state([&](State& s) {
      s.hosts = {std::move(summary)};
      s.devices.clear();
      s.host_status = HostStatus::Ready;
    });
  }
  auto hub = ensure_device_tools(host);
  if (!hub) return host.snapshot();  // already recorded as failed
  auto state = refresh_devices(host, *hub);
  if (state) return *state;
  host.set_host_status(HostStatus::Failed, state.error().text());
  return host.snapshot();
}

State retry_device_support(DeviceHost& host) {
  const DeviceFlags flags = host.services().settings ? host.services().settings() : DeviceFlags{};
  if (!flags.device_support) return host.snapshot();
  std::optional<Failure> failure;
  auto tools = ensure_agent_tools(host);
  if (!tools) {
    failure = tools.error();
  } else {
    std::optional<HubEndpoint> hub;
    if (*tools) {
      hub = (*tools)->hub;
    } else if (auto ensured = ensure_device_tools(host)) {
      hub = *ensured;
    } else {
      failure = ensured.error();
    }
    if (hub)
      if (auto state = refresh_devices(host, *hub); !state) failure = state.error();
  }
  if (failure) host.set_host_status(HostStatus::Failed, failure->text());
  return host.snapshot();
}

}  // namespace qc::device
