#include "device/mod/hub/device_sessions.h"

#include "device/mod/hub/device_operations.h"
#include "device/mod/hub/hub_client.h"

namespace qc::device {

using namespace std::chrono_literals;

namespace {

std::optional<DeviceSummary> listed(const State& state, const std::string& id) {
  for (const auto& d : state.devices)
    if (d.host_id == kLocalHostId && d.id == id) return d;
  return std::nullopt;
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

}  // namespace qc::device
