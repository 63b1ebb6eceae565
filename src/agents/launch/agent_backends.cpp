#include "agents/launch/agent_backends.h"

#include "agents/claude/claude_backend.h"
#include "agents/jcode/jcode_backend.h"
#include "agents/pi/pi_backend.h"

namespace qc::agents {

const AgentBackend& backend(Provider kind) {
  switch (kind) {
    case Provider::Claude: return claude::backend();
    case Provider::Pi: return pi::backend();
    case Provider::Jcode: return jcode::backend();
  }
  return claude::backend();
}

std::optional<std::string> resolve_agent_program(const ProviderInstance& instance, const process::Environment& env) {
  return resolve_agent_program(backend(instance.kind), instance, env);
}

Result<AgentCommand> agent_command(const ProviderInstance& instance, const process::Environment& env,
                                   const SecretsLoader& secrets) {
  return agent_command(backend(instance.kind), instance, env, secrets);
}

}  // namespace qc::agents
