#include "device/device_tools.h"

#include "mcp/tool_schema.h"

namespace qc {

using mcp::schema::property;
using mcp::schema::tool;

namespace {

constexpr std::string_view kDevices =
    "## Quorline Rido devices\n"
    "\n"
    "Quorline Rido also offers `device_*` tools for iOS Simulators and Android Emulators on this machine. For "
    "mobile verification, call `device_list`, then `device_open` so the user can watch the device in their Device "
    "panel; its result explains how to drive the device. Driving happens through the `agent-device` CLI, using the "
    "exact launcher path returned by `device_open`. Keep the host config and session flags returned by "
    "`device_open` on every command so concurrent devices stay independent: prefer `agent-device snapshot -i` refs "
    "over coordinates, and use `device_screenshot` when you need to see the screen. Prefer these tools and "
    "`agent-device` for opening and driving devices. Platform tools such as `xcrun simctl` and `adb` remain "
    "available for anything they do not cover, such as builds, logs, or port forwarding. If `device_list` reports "
    "a platform as unavailable, say so.";

}  // namespace

json::Value device_tool_definitions() {
  json::Value tools = json::Value::array();

  json::Value list = json::Value::object();
  list["hostId"] = property("string", "Limit to one device host. Defaults to all hosts.");
  tools.push_back(tool("device_list",
                       "List iOS Simulators and Android Emulators on this machine, which platforms it can run, and "
                       "which devices are already open in this thread's Device panel. Call this before device_open "
                       "when you do not know a device id.",
                       std::move(list), {}, "List devices", {.read_only = true, .idempotent = true}));

  json::Value open = json::Value::object();
  open["deviceId"] = property("string",
                              "Simulator udid or emulator serial from device_list. Omit to use the booted device for "
                              "the platform, or the most recently used one.");
  open["platform"] =
      property("string", "Required when deviceId is omitted and both platforms are available.", {"ios", "android"});
  open["hostId"] = property("string", "Device host from device_list. Defaults to local.");
  tools.push_back(tool("device_open",
                       "Open a simulator or emulator for this thread: boots it if needed, starts its live stream, and "
                       "shows it in the user's Device panel so they can watch. Returns the agent-device CLI "
                       "invocation pinned to the device; drive the device with that CLI afterwards.",
                       std::move(open), {}, "Open device",
                       {.read_only = false, .destructive = false, .idempotent = true, .open_world = true}));

  json::Value shot = json::Value::object();
  shot["deviceId"] =
      property("string", "Device from device_list. Omit to use the device most recently opened in this thread.");
  shot["hostId"] = property("string");
  tools.push_back(tool("device_screenshot",
                       "Capture the current screen of an open device as a PNG image. Use it to see what the user "
                       "sees; for taps and text use the agent-device CLI.",
                       std::move(shot), {}, "Screenshot device",
                       {.read_only = true, .idempotent = true, .open_world = true}));

  json::Value close = json::Value::object();
  close["deviceId"] = property("string", "Device to close. Omit to close every device in this thread.");
  close["hostId"] = property("string");
  close["shutdown"] = property("boolean", "Also power the simulator or emulator off. Defaults to false.");
  tools.push_back(tool("device_close",
                       "Remove a device from this thread's Device panel. Pass shutdown=true to also power the "
                       "simulator or emulator off.",
                       std::move(close), {}, "Close device",
                       {.read_only = false, .destructive = true, .idempotent = true, .open_world = true}));
  return tools;
}

std::string devices_section() { return std::string(kDevices); }

void add_device_tools(mcp::ToolRegistry& registry, const mcp::ToolHandler& handler) {
  registry.add_group({std::string(kDeviceGroup), devices_section(), /*by_default=*/false});
  for (auto& definition : device_tool_definitions()) registry.add({std::string(kDeviceGroup), std::move(definition), handler});
}

}  // namespace qc
