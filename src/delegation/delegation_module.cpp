#include "delegation/delegation_module.h"

#include "agents/core/launch_contribution.h"
#include "catalog/catalog.h"
#include "delegation/delegated_tasks.h"
#include "delegation/delegation_tools.h"
#include "mcp/tool_registry.h"
#include "workspace/module_hooks.h"
#include "workspace/workspace.h"

namespace qc {

namespace {

using Run = void (*)(DelegatedTasks& tasks, Workspace& workspace, Session& caller, mcp::ToolCall& call);

// The call's caller in the program's workspace, refused when it is a delegated child.
mcp::ToolHandler for_caller(const modules::ModuleHost& host, DelegatedTasks& tasks, Run run) {
  return [&host, &tasks, run](mcp::ToolCall call) {
    Workspace* workspace = host.find<Workspace>();
    Session* caller = workspace ? workspace->find_thread(call.thread) : nullptr;
    if (!caller) {
      call.reply.send(Failure("The thread calling this is gone from Quorline Rido."));
      return;
    }
    if (caller->delegation) {
      call.reply.send(Failure("A subagent can't delegate tasks of its own; do the work yourself."));
      return;
    }
    run(tasks, *workspace, *caller, call);
  };
}

}  // namespace

std::vector<CapabilityInstance> usable_instances(const catalog::Catalog* catalog) {
  std::vector<CapabilityInstance> out;
  if (!catalog) return out;
  for (const auto& entry : catalog->entries()) {
    if (!entry.instance.enabled || entry.status.kind == catalog::ProbeStatus::Kind::Off) continue;
    CapabilityInstance instance{entry.instance.id, entry.instance.kind, entry.instance.name, {}};
    for (const auto& model : entry.models) instance.models.push_back({model.id, model.display_name, model.description});
    out.push_back(std::move(instance));
  }
  return out;
}

void DelegationModule::attach(modules::ModuleHost& host) {
  const auto* given = host.find<DelegationServices>();
  DelegationServices services = given ? *given : DelegationServices{};
  if (!services.usable_instances)
    services.usable_instances = [&host] { return usable_instances(host.find<catalog::Catalog>()); };
  DelegatedTasks& tasks = host.emplace<DelegatedTasks>(std::move(services));

  if (auto* tools = host.find<mcp::ToolRegistry>()) {
    DelegationHandlers handlers;
    handlers.delegate_task = for_caller(host, tasks, [](DelegatedTasks& t, Workspace& w, Session& s, mcp::ToolCall& c) {
      t.delegate_task(w, s, c.arguments, std::move(c.reply));
    });
    handlers.task_status = for_caller(host, tasks, [](DelegatedTasks& t, Workspace& w, Session& s, mcp::ToolCall& c) {
      t.task_status(w, s, c.arguments, std::move(c.reply));
    });
    handlers.task_cancel = for_caller(host, tasks, [](DelegatedTasks& t, Workspace& w, Session& s, mcp::ToolCall& c) {
      t.task_cancel(w, s, c.arguments, std::move(c.reply));
    });
    handlers.orchestrator_capabilities =
        for_caller(host, tasks, [](DelegatedTasks& t, Workspace&, Session& s, mcp::ToolCall& c) {
          t.orchestrator_capabilities(s, std::move(c.reply));
        });
    add_delegation_tools(*tools, std::move(handlers));
  }

  // A delegated child delegates nothing of its own.
  agents::LaunchContribution launch;
  launch.tool_group = [](const agents::LaunchFacts& facts) -> std::optional<std::string> {
    if (facts.delegated_child) return std::nullopt;
    return std::string(kDelegationGroup);
  };
  host.emplace<agents::LaunchContribution>(std::move(launch));

  ThreadHooks hooks;
  hooks.changed = [&tasks](Workspace& workspace, Session& thread) { tasks.thread_changed(workspace, thread); };
  hooks.removed = [&tasks](Workspace& workspace, Session& thread) { tasks.thread_removed(workspace, thread); };
  host.emplace<ThreadHooks>(std::move(hooks));
}

}  // namespace qc
