#pragma once
// Claude Rido as the launch sees it: its program, its stream-json command line, its one-shot
// run, and the MCP configuration that reaches it in a private file.

#include <string>

#include "agents/core/agent_backend.h"

namespace qc::claude {

const agents::AgentBackend& backend();

// Compact JSON of Claude Rido's MCP configuration for one endpoint.
std::string mcp_config_json(const agents::McpEndpoint& endpoint);

}  // namespace qc::claude
