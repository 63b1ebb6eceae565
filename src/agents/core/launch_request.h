#pragma once
// What a session hands the launch of its agent program, the services the launch wires in, and
// the command the launch plans before anything is started.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "agents/core/agent_program.h"
#include "agents/core/launch_contribution.h"
#include "core/permission_mode.h"
#include "core/reasoning_level.h"
#include "process/child_process.h"
#include "store/settings_lists.h"

namespace qc::agents {

struct LaunchRequest {
  ProviderInstance instance;
  std::string cwd;
  std::string thread_id;
  std::optional<std::string> model;
  std::optional<std::string> resume;
  // What the program's modules add: the MCP tool groups the agent is offered, and each
  // contribution's variables and paragraph, in their order.
  std::vector<std::string> tool_groups;
  std::vector<LaunchAddition> additions;
  PermissionMode permission_mode = PermissionMode::Default;
  std::optional<ReasoningLevel> effort;
};

struct McpEndpoint {
  std::string url;
  std::string token;
};

// The neighbours of the launch. An empty function means that service is absent: no MCP server,
// no Pi extension file; the launch then goes on without it.
struct LaunchServices {
  // The workbench's own environment, which the agent's is made from.
  process::Environment environment = process::Environment::current();
  SecretsLoader secrets = default_secrets_loader();
  // Records the thread's tool groups with the MCP server (started on demand); false when the
  // server is absent.
  std::function<bool(const std::string& thread_id, const std::vector<std::string>& groups)> set_mcp_thread_tools;
  std::function<std::optional<McpEndpoint>(const std::string& thread_id)> mcp_endpoint_for_thread;
  std::function<std::optional<std::string>()> pi_extension_path;
  // Parent of the private folder that holds Claude Rido's MCP configuration; empty picks
  // $XDG_RUNTIME_DIR, else $TMPDIR, else /tmp.
  std::string private_root;
  // Every JSON message reaches the session as a Value, none read by the kind's LineReader (a
  // recording of the agent's output keeps them whole).
  bool whole_messages = false;
};

// The command for a launch, before anything is started.
struct LaunchPlan {
  process::Command command;
  std::string program;
  // Claude Rido with MCP tools: the configuration text, and the argument that is to hold the
  // path of the private file it is written to (left empty here).
  std::optional<std::string> mcp_config;
  std::optional<std::size_t> mcp_config_arg;
};

}  // namespace qc::agents
