#pragma once
// jcode as the launch sees it: its program, its home and runtime folders, and its stdio-API
// command line. Model, effort, session and tools travel as requests, not as arguments.

#include "agents/core/agent_backend.h"

namespace qc::jcode {

const agents::AgentBackend& backend();

// "--no-update", "api", "--stdio": after the instance's launch arguments, for every jcode run.
void append_api_arguments(std::vector<std::string>& args);

}  // namespace qc::jcode
