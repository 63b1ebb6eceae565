#pragma once
// The device tools as the agents are offered them: their definitions, the section of the system
// prompt about them, and their group in the tool registry.

#include <string>
#include <string_view>

#include "json/value_fwd.h"
#include "mcp/tool_registry.h"

namespace qc {

// Offered to a thread whose project allows device tools.
inline constexpr std::string_view kDeviceGroup = "devices";

// device_list, device_open, device_screenshot, device_close.
json::Value device_tool_definitions();

// "## Quorline Rido devices": what the tools do and how to drive a device.
std::string devices_section();

// Registers the group and its four tools, each answered by `handler`.
void add_device_tools(mcp::ToolRegistry& registry, const mcp::ToolHandler& handler = {});

}  // namespace qc
