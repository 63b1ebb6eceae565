#pragma once
// The delegation tools as the agents are offered them: their definitions, the section of the
// system prompt about them, and their group in the tool registry.

#include <string>
#include <string_view>

#include "json/value_fwd.h"
#include "mcp/tool_registry.h"

namespace qc {

// Offered to every thread that is no delegated child (and to one that never recorded its groups).
inline constexpr std::string_view kDelegationGroup = "delegation";

// delegate_task, task_status, task_cancel, orchestrator_capabilities.
json::Value delegation_tool_definitions();

// "## Quorline Rido subagents": what the tools do and how to use them.
std::string subagents_section();

struct DelegationHandlers {
  mcp::ToolHandler delegate_task;
  mcp::ToolHandler task_status;
  mcp::ToolHandler task_cancel;
  mcp::ToolHandler orchestrator_capabilities;
};

// Registers the group and its four tools with their handlers.
void add_delegation_tools(mcp::ToolRegistry& registry, DelegationHandlers handlers = {});

}  // namespace qc
