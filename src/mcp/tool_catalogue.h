#pragma once
// The eight tools the agents are offered (four delegation tools, four device tools), the
// catalogue of a thread's tool groups, and the forms it takes for jcode and the Pi extension.
// Everything here is built afresh from constants on each call and may run on any thread.

#include <optional>
#include <string>
#include <string_view>

#include "json/value_fwd.h"

namespace qc::mcp {

// Which tool groups a thread's agent is offered.
struct McpThreadTools {
  bool delegation = false;
  bool devices = false;
  bool operator==(const McpThreadTools&) const = default;
};

// delegate_task, task_status, task_cancel, orchestrator_capabilities.
json::Value delegation_tool_definitions();
// device_list, device_open, device_screenshot, device_close.
json::Value device_tool_definitions();

// The delegation tools when `delegation`, then the device tools when `devices`.
json::Value tool_catalogue(bool delegation, bool devices);

// Each definition as {name, description, parameters}, the last being its inputSchema; a
// missing member gives null.
json::Value custom_tool_definitions(const json::Value& definitions);
// Each definition's name (null where it has none).
json::Value tool_names(const json::Value& definitions);

// jcode's "configure_tools" member: its own subagent tools off, the catalogue as custom tools.
json::Value jcode_tool_config(bool delegation, bool devices);

// The tool's bare name when `name` is one of ours, bare or behind either of the prefixes the
// agents put before a server's tools ("mcp__quorline-code__", "mcp__quorline_code__").
std::optional<std::string_view> delegation_tool_by_name(std::string_view name);
std::optional<std::string_view> device_tool_by_name(std::string_view name);

}  // namespace qc::mcp
