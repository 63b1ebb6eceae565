#include "device/tools/device_tool_run.h"

#include <chrono>

#include "agents/core/agent_image.h"
#include "device/launcher/agent_launcher.h"
#include "device/launcher/agent_names.h"
#include "device/mod/hub/device_operations.h"
#include "device/mod/hub/device_sessions.h"
#include "device/mod/hub/device_support.h"
#include "device/tools/device_pick.h"
#include "device/tools/screenshot_file.h"
#include "device/tools/tool_arguments.h"

namespace qc::device {

namespace {

constexpr std::string_view kPrefixes[] = {"mcp__quorline_code__", "mcp__quorline-code__"};
constexpr std::string_view kTools[] = {"device_list", "device_open", "device_close", "device_screenshot"};

constexpr const char* kSupportOff =
    "Device support is off. Ask the user to enable it in the Device panel before installing or starting device tools.";

json::Value overview(const State& state, const std::vector<DeviceSession>& open) {
  json::Value local = json::Value::object();
  local["status"] = std::string(wire_name(state.host_status));
  local["detail"] = state.host_detail ? json::Value(*state.host_detail) : json::Value();
  json::Value statuses = json::Value::object();
  statuses["local"] = std::move(local);
  json::Value hosts = json::Value::array();
  for (const auto& h : state.hosts) hosts.push_back(h.serialize());
  json::Value devices = json::Value::array();
  for (const auto& d : state.devices) devices.push_back(d.serialize());
  json::Value sessions = json::Value::array();
  for (const auto& s : open) {
    json::Value entry = json::Value::object();
    entry["hostId"] = s.host_id;
    entry["deviceId"] = s.device_id;
    sessions.push_back(std::move(entry));
  }
  json::Value out = json::Value::object();
  out["hostStatuses"] = std::move(statuses);
  out["hosts"] = std::move(hosts);
  out["devices"] = std::move(devices);
  out["open"] = std::move(sessions);
  return out;
}

Result<State> usable_state(DeviceHost& host) {
  State state = refresh_device_support(host);
  if (state.host_status == HostStatus::Disabled) return Failure(kSupportOff);
  return state;
}

Result<json::Value> device_list(DeviceHost& host, const std::string& thread_id) {
  auto state = usable_state(host);
  if (!state) return state.error();
  return overview(*state, host.sessions_for_thread(thread_id));
}

Result<json::Value> device_open(DeviceHost& host, const std::string& thread_id, const json::Value& arguments) {
  auto state = usable_state(host);
  if (!state) return state.error();
  auto chosen = pick_device(state->devices, string_arg(arguments, "deviceId"), platform_arg(arguments));
  if (!chosen) return chosen.error();
  auto session_args = agent_device_args(host, thread_id, chosen->id);
  if (!session_args) return Failure(session_args.error().text());
  auto session = open_device(host, thread_id, chosen->id, true);
  if (!session) return Failure(session.error().text());
  DeviceSummary device = *chosen;
  for (const auto& d : current_device_state(host).devices)
    if (d.host_id == session->host_id && d.id == session->device_id) {
      device = d;
      break;
    }
  std::vector<std::string> target = agent_target_args(device);
  target.insert(target.end(), session_args->begin(), session_args->end());
  auto command = prepare_agent_launcher(host);
  if (!command) return Failure("Could not prepare the agent-device launcher: " + command.error().text());
  const std::string command_text = command->string();
  std::string quick_start = agent_quick_start(device, target, command_text);
  host.publish_device_opened(thread_id, device);

  json::Value agent = json::Value::object();
  agent["command"] = command_text;
  json::Value args = json::Value::array();
  for (auto& a : target) args.push_back(std::move(a));
  agent["targetArgs"] = std::move(args);
  json::Value out = json::Value::object();
  out["device"] = device.serialize();
  out["agentDevice"] = std::move(agent);
  out["quickStart"] = std::move(quick_start);
  return out;
}

Result<json::Value> device_close(DeviceHost& host, const std::string& thread_id, const json::Value& arguments) {
  const auto device_id = string_arg(arguments, "deviceId");
  if (auto closed = close_device_local(host, thread_id, device_id, flag_arg(arguments, "shutdown")); !closed)
    return Failure(closed.error().text());
  host.publish_device_closed(thread_id, device_id);
  return json::Value::object();
}

Result<json::Value> device_screenshot(DeviceHost& host, const DeviceToolPlace& place, const std::string& thread_id,
                                      const json::Value& arguments) {
  const auto device_id = string_arg(arguments, "deviceId");
  const auto sessions = host.sessions_for_thread(thread_id);
  const DeviceSession* session = nullptr;
  for (auto it = sessions.rbegin(); it != sessions.rend() && !session; ++it)
    if (!device_id || it->device_id == *device_id) session = &*it;
  if (!session) {
    if (device_id)
      return Failure("Device " + *device_id + " on host " + std::string(kLocalHostId) +
                     " is not open in this thread. Call device_open first.");
    return Failure("No device is open in this thread. Call device_open first.");
  }
  auto shot = capture_device_screenshot(host, session->device_id);
  if (!shot) return Failure(shot.error().text());
  const PngSize size = png_size(shot->bytes);
  const auto folder = place.temp_dir ? place.temp_dir() : screenshot_folder();
  const std::int64_t now = place.now_ms ? place.now_ms()
                                        : std::chrono::duration_cast<std::chrono::milliseconds>(
                                              std::chrono::system_clock::now().time_since_epoch())
                                              .count();
  const auto saved = save_screenshot_copy(shot->bytes, folder, now);

  json::Value image = json::Value::object();
  image["mimeType"] = "image/png";
  image["data"] = encode_base64(shot->bytes);
  image["width"] = size.width;
  image["height"] = size.height;
  json::Value out = json::Value::object();
  out["device"] = shot->device.serialize();
  out["screenshot"] = std::move(image);
  out["savedTo"] = saved ? json::Value(saved->string()) : json::Value();
  return out;
}

}  // namespace

std::optional<std::string> device_tool_by_name(std::string_view name) {
  for (auto prefix : kPrefixes)
    if (name.starts_with(prefix)) {
      name.remove_prefix(prefix.size());
      break;
    }
  for (auto tool : kTools)
    if (name == tool) return std::string(tool);
  return std::nullopt;
}

Result<json::Value> run_device_tool(DeviceHost& host, const DeviceToolPlace& place, const std::string& thread_id,
                                    const std::string& tool, const json::Value& arguments) {
  const DeviceFlags flags = host.services().settings ? host.services().settings() : DeviceFlags{};
  if (!(flags.device_support && flags.agent_access))
    return Failure("Agent device access is turned off for this environment.");
  if (const auto host_id = string_arg(arguments, "hostId"); host_id && *host_id != kLocalHostId)
    return Failure("Device host " + *host_id + " is unavailable: Unknown host.");
  if (tool == "device_list") return device_list(host, thread_id);
  if (tool == "device_open") return device_open(host, thread_id, arguments);
  if (tool == "device_close") return device_close(host, thread_id, arguments);
  if (tool == "device_screenshot") return device_screenshot(host, place, thread_id, arguments);
  return Failure("Quorline Rido has no tool named " + tool + ".");
}

}  // namespace qc::device
