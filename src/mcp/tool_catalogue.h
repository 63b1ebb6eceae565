#pragma once
// The forms a thread's tools take beyond the MCP server's list: jcode's custom tools and the Pi
// extension's names. Built afresh on each call; any thread may call them.

#include "json/value_fwd.h"
#include "mcp/tool_registry.h"

namespace qc::mcp {

// Each definition as {name, description, parameters}, the last being its inputSchema; a
// missing member gives null.
json::Value custom_tool_definitions(const json::Value& definitions);
// Each definition's name (null where it has none).
json::Value tool_names(const json::Value& definitions);

// jcode's "configure_tools" member: its own subagent tools off, the groups' tools as custom tools.
json::Value jcode_tool_config(const ToolRegistry& tools, const ToolGroups& groups);

}  // namespace qc::mcp
