#include "mcp/tool_catalogue.h"
#include "mcp/tool_schema.h"

namespace qc::mcp {

using detail::property;
using detail::tool;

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

}  // namespace qc::mcp
