#pragma once
// Pi as the launch sees it: its program (also under nvm's Node versions), its RPC-mode command
// line with the extension file, the MCP endpoint in two variables, and its one-shot run.

#include "agents/core/agent_backend.h"

namespace qc::pi {

const agents::AgentBackend& backend();

}  // namespace qc::pi
