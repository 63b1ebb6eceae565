#pragma once
// What the launch needs to know of one kind of agent program: where its program file is found,
// the environment it needs, its command line for a thread and for a one-shot run, and how the
// MCP server reaches it, and the protocol object a thread talks to it through. Each kind's module
// implements it beside its protocol.

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "agents/core/agent_program.h"
#include "agents/core/agent_protocol.h"
#include "agents/core/launch_request.h"
#include "agents/core/protocol_host.h"
#include "core/provider.h"
#include "core/reasoning_level.h"

namespace qc::agents {

class AgentBackend {
 public:
  virtual ~AgentBackend() = default;

  virtual Provider kind() const = 0;
  // The program's file name is the kind's wire name.
  std::string_view program_name() const { return wire_name(kind()); }

  // --- finding the program

  // Names the program file of the built-in instance (the one whose id is the program name).
  virtual std::string_view override_variable() const = 0;
  // Tried under the home folder, in order, after the PATH folders.
  virtual std::span<const std::string_view> home_fallbacks() const = 0;
  // Tried last, after the system folders; `home` is an absolute folder.
  virtual std::vector<std::string> late_fallbacks(const std::string& home) const { return {}; }

  // --- its environment

  // Points the program at the instance's home folder (expanded, never empty).
  virtual void set_home(process::Command& command, const std::string& home) const = 0;
  // The last step of agent_command, after the instance's own variables; `env` is the workbench's.
  virtual void finish_command(AgentCommand& command, const process::Environment& env) const {}

  // --- a thread's launch

  // The words of the command line; `launch_args` are the words of the instance's `args`.
  virtual std::vector<std::string> launch_arguments(const LaunchRequest& launch,
                                                    std::vector<std::string> launch_args) const = 0;
  // Wires the MCP server and the extension in. `endpoint` is the thread's when the server runs and
  // the thread may use tools.
  virtual void wire_tools(const LaunchRequest& launch, const std::optional<McpEndpoint>& endpoint,
                          const LaunchServices& services, LaunchPlan& plan) const = 0;
  // Whether the launch's paragraphs go onto the command line ("--append-system-prompt").
  virtual bool takes_system_prompt() const = 0;

  // --- one-shot runs

  // The words after the program, without the prompt; none when the kind has no one-shot mode.
  virtual std::optional<std::vector<std::string>> one_shot_arguments(std::string_view model,
                                                                     std::optional<ReasoningLevel> level) const = 0;

  // --- a thread's protocol

  // The protocol object of one thread, which changes the thread only through `host`.
  virtual std::unique_ptr<AgentProtocol> make_protocol(ProtocolHost& host) const = 0;
  // Reads the kind's hot messages on the reader thread for its protocol's apply_read_line; none
  // reads every message as a Value.
  virtual LineReader line_reader() const { return nullptr; }
};

}  // namespace qc::agents
