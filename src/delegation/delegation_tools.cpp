#include "delegation/delegation_tools.h"

#include "mcp/tool_schema.h"

namespace qc {

using mcp::schema::property;
using mcp::schema::tool;

namespace {

constexpr std::string_view kSubagents =
    "## Quorline Rido subagents\n"
    "\n"
    "Quorline Rido runs this conversation and offers app-owned subagents through its `delegate_task`, "
    "`task_status`, `task_cancel` and `orchestrator_capabilities` tools. Tool names may carry a prefix, such as "
    "`mcp__quorline-code__delegate_task`; they work the same.\n"
    "\n"
    "- `delegate_task` starts a child agent of this thread, working in the same folder. It sees only the task you "
    "give it, none of this conversation, so make the task self-contained: the goal, the files and facts that "
    "matter, and what to report back. The user watches it work in Quorline Rido's subagents panel.\n"
    "- The child runs this thread's agent and model unless `target` names others. `orchestrator_capabilities` "
    "lists every agent (provider instance) and model the app has, so a task can go to another agent entirely.\n"
    "- Use `delegate_task` for subagent work; other subagent tools may be switched off. For independent pieces of "
    "work, start several tasks so they run in parallel.\n"
    "- `mode` defaults to `async`: the call returns a `taskId` at once, and the child's result arrives in this "
    "thread as a message once it finishes. Carry on with other work, or end your turn instead of polling. Use "
    "`task_status` only when you need a result mid-turn. `mode: \"wait\"` blocks until the child is done or "
    "`timeoutMs` runs out; the child keeps working after a timeout.\n"
    "- `task_cancel` stops a task. For a further round of work, call `delegate_task` again with the full context: "
    "the brief, what came back and what's still open.";

}  // namespace

json::Value delegation_tool_definitions() {
  json::Value tools = json::Value::array();

  json::Value target_props = json::Value::object();
  target_props["providerInstanceId"] = property("string", "A provider instance id from orchestrator_capabilities.");
  target_props["model"] = property("string", "A model id that instance offers.");
  json::Value target = json::Value::object();
  target["type"] = "object";
  target["description"] = "Which agent and model run the task. Omitted fields inherit this thread's.";
  target["properties"] = std::move(target_props);

  json::Value delegate = json::Value::object();
  delegate["task"] = property("string", "The complete, self-contained task for the child agent.");
  delegate["title"] = property("string", "A short title for the subagent, shown to the user.");
  delegate["target"] = std::move(target);
  delegate["mode"] =
      property("string", "async (default) returns at once; wait blocks for the result.", {"async", "wait"});
  delegate["timeoutMs"] = property("number", "How long mode 'wait' waits. The child isn't stopped when it runs out.");
  tools.push_back(tool(
      "delegate_task",
      "Delegate one task to a subagent: a child agent of this thread that Quorline Rido runs in a thread of its own, "
      "in this thread's working folder. It gets only the task text, not this conversation, so make it "
      "self-contained. The provider instance and model default to this thread's; orchestrator_capabilities lists the "
      "others. mode 'async' (the default) returns a taskId at once, and the result arrives in this thread as a "
      "message when the child finishes; end your turn rather than polling. mode 'wait' blocks until the child "
      "finishes or timeoutMs passes (the child carries on after a timeout; its result then arrives as a message).",
      std::move(delegate), {"task"}, "Delegate a task", {.destructive = true, .open_world = true}));

  json::Value status = json::Value::object();
  status["taskId"] = property("string");
  tools.push_back(tool("task_status",
                       "Where a delegated task stands: running, completed, failed or cancelled, and once it's done, "
                       "its result.",
                       std::move(status), {"taskId"}, "Get a task's status", {.read_only = true}));

  json::Value cancel = json::Value::object();
  cancel["taskId"] = property("string");
  cancel["reason"] = property("string");
  tools.push_back(tool("task_cancel",
                       "Stop a delegated task that's still running. Its result so far stays readable with task_status.",
                       std::move(cancel), {"taskId"}, "Cancel a task", {.destructive = true}));

  tools.push_back(tool("orchestrator_capabilities",
                       "The agents (provider instances) and models Quorline Rido can run a delegated task with, and "
                       "which ones this thread uses.",
                       json::Value::object(), {}, "List agents and models", {.read_only = true}));
  return tools;
}

std::string subagents_section() { return std::string(kSubagents); }

void add_delegation_tools(mcp::ToolRegistry& registry, DelegationHandlers handlers) {
  registry.add_group({std::string(kDelegationGroup), subagents_section(), /*by_default=*/true});
  mcp::ToolHandler* in_order[] = {&handlers.delegate_task, &handlers.task_status, &handlers.task_cancel,
                                  &handlers.orchestrator_capabilities};
  std::size_t i = 0;
  for (auto& definition : delegation_tool_definitions())
    registry.add({std::string(kDelegationGroup), std::move(definition), std::move(*in_order[i++])});
}

}  // namespace qc
