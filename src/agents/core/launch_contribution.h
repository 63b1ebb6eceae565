#pragma once
// What a module adds to the launch of a thread's agent: an MCP tool group it is offered, variables
// in its environment and a paragraph for its system prompt. The session asks each contribution
// the program registers at every launch; nothing here knows which module gives what.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/provider.h"
#include "process/environment.h"

namespace qc::agents {

// The launch a contribution is asked about.
struct LaunchFacts {
  Provider kind = Provider::Claude;
  std::string thread_id;
  std::string project;
  // A thread another thread delegated a task to.
  bool delegated_child = false;
  // Whether the agent takes the paragraphs on its command line, where the commands it runs see
  // the variables set here (Claude, Pi). jcode gets them with its first message, and its commands
  // do not see them.
  bool command_line_prompt = true;
};

// What one contribution gives a launch.
struct LaunchAddition {
  // Sets the variables in the agent's environment as the launch has made it.
  std::function<void(process::Environment& env)> environment;
  std::optional<std::string> paragraph;
};

struct LaunchContribution {
  // The MCP tool group the thread's agent is offered; none for none. Asked at the launch and
  // again whenever the agent's tools are described.
  std::function<std::optional<std::string>(const LaunchFacts& facts)> tool_group;
  // Asked once at each launch.
  std::function<LaunchAddition(const LaunchFacts& facts)> prepare;
};

// The tool groups the contributions give the launch, in their order, each once.
std::vector<std::string> launch_tool_groups(const std::vector<LaunchContribution>& contributions,
                                            const LaunchFacts& facts);

// The paragraphs joined by a blank line; none without one.
std::optional<std::string> joined_paragraphs(const std::vector<LaunchAddition>& additions);

}  // namespace qc::agents
