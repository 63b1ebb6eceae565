#pragma once
// The backend of each agent kind, and program discovery by an instance's own kind.

#include <optional>
#include <string>

#include "agents/core/agent_backend.h"
#include "agents/core/agent_program.h"

namespace qc::agents {

const AgentBackend& backend(Provider kind);

// resolve_agent_program and agent_command with the backend of the instance's kind.
std::optional<std::string> resolve_agent_program(const ProviderInstance& instance, const process::Environment& env);
Result<AgentCommand> agent_command(const ProviderInstance& instance, const process::Environment& env,
                                   const SecretsLoader& secrets = {});

}  // namespace qc::agents
