#pragma once
// The app's own tools as the modules register them: each tool with its definition, its group and
// its handler, each group with the section that tells an agent about it. The MCP server answers
// tools/list and initialize from it for the calling thread's groups; the tool router hands each
// call to its tool's handler. Modules register on the UI thread while the program starts; once
// sealed (the server starting) it is only read, from any thread.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "json/json.h"
#include "mcp/router_reply.h"

namespace qc::mcp {

// The groups of tools a thread's agent is offered, by name.
using ToolGroups = std::vector<std::string>;

// One call as the router hands it to the tool's handler: the calling thread (there, and run on
// this machine), the tool's name as the agent sent it (it may carry a prefix), its arguments as
// sent and the way back.
struct ToolCall {
  std::string thread;
  std::string name;
  json::Value arguments;
  RouterReply reply;
};
// Answers the call through its reply once, now or later.
using ToolHandler = std::function<void(ToolCall call)>;

struct ToolGroup {
  std::string name;
  // The system-prompt section about the group's tools (the server's instructions, jcode's reminder).
  std::string instructions;
  // Offered to a thread that never recorded its groups.
  bool by_default = false;
};

struct Tool {
  std::string group;
  json::Value definition;  // name, description, inputSchema, annotations
  ToolHandler handler;
};

class ToolRegistry {
 public:
  // False once sealed or when the name is taken.
  bool add_group(ToolGroup group);
  // False once sealed, for a definition without a name, a name taken or a group not added.
  bool add(Tool tool);
  // Nothing is added from now on.
  void seal() { sealed_ = true; }

  // The tool of `name`, bare or behind either prefix the agents put before a server's tools;
  // none when there is none.
  const Tool* find(std::string_view name) const;
  // The definitions of the groups' tools, in the order the tools were added.
  json::Value definitions(const ToolGroups& groups) const;
  // The groups' instructions, in the order the groups were added, joined by a blank line; empty
  // for none.
  std::string instructions(const ToolGroups& groups) const;
  ToolGroups default_groups() const;
  // Every tool's name, in the order added.
  std::vector<std::string> names() const;

 private:
  struct Entry {
    std::string name;
    Tool tool;
  };
  bool has_group(std::string_view name) const;

  std::vector<ToolGroup> groups_;
  std::vector<Entry> tools_;
  bool sealed_ = false;
};

// The name without the one prefix the agents put before our tools, when it has one (the
// timeline's rule, timeline/tool_names.h).
std::string_view bare_tool_name(std::string_view name);

}  // namespace qc::mcp
