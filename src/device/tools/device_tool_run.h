#pragma once
// One call of an agent's device tool, carried out on this machine's device host: device_list,
// device_open, device_close, device_screenshot. Blocks (the hub, the agent tools, files): only
// on a job's thread.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/result.h"
#include "device/host/device_host.h"
#include "json/json.h"

namespace qc::device {

// The four tools' bare names; none for any other.
std::optional<std::string> device_tool_by_name(std::string_view name);

struct DeviceToolPlace {
  // Where the screenshot copy goes (screenshot_folder), and the time that names it.
  std::function<std::filesystem::path()> temp_dir;
  std::function<std::int64_t()> now_ms;
};

// `tool` is a bare name device_tool_by_name gave.
Result<json::Value> run_device_tool(DeviceHost& host, const DeviceToolPlace& place, const std::string& thread_id,
                                    const std::string& tool, const json::Value& arguments);

}  // namespace qc::device
