#include "delegation/delegated_tasks.h"

#include <algorithm>

#include "mcp/tool_registry.h"
#include "records/record_time.h"
#include "store/settings_store.h"
#include "workspace/delegation_links.h"
#include "workspace/turn_notices.h"
#include "workspace/workspace.h"
#include "workspace/workspace_saving.h"

namespace qc {

namespace {

std::uint64_t wall_ms(const Workspace& workspace) {
  return workspace.services().wall_ms ? workspace.services().wall_ms() : now_millis();
}

}  // namespace

DelegatedTasks::DelegatedTasks(DelegationServices services, QObject* parent)
    : QObject(parent), services_(std::move(services)) {}

DelegatedTasks::~DelegatedTasks() = default;

void DelegatedTasks::orchestrator_capabilities(Session& caller, mcp::RouterReply reply) {
  const auto usable = services_.usable_instances ? services_.usable_instances() : std::vector<CapabilityInstance>{};
  reply.send(orchestrator_capabilities_json(caller, usable));
}

void DelegatedTasks::task_status(Workspace& workspace, Session& caller, const json::Value& arguments,
                                 mcp::RouterReply reply) {
  auto found = find_child(workspace, caller, arguments);
  if (!found) {
    reply.send(found.error());
    return;
  }
  Session& child = **found;
  if (workspace.thread_status_code(child) >= 2 && child.delegation && !child.delegation->delivered) {
    child.delegation->delivered = true;
    workspace.saving().mark_dirty(&child);
  }
  reply.send(task_status_record(child, workspace.thread_status_code(child), false));
}

void DelegatedTasks::task_cancel(Workspace& workspace, Session& caller, const json::Value& arguments,
                                 mcp::RouterReply reply) {
  auto found = find_child(workspace, caller, arguments);
  if (!found) {
    reply.send(found.error());
    return;
  }
  Session& child = **found;
  if (workspace.thread_status_code(child) <= 1) {
    if (child.delegation) {
      child.delegation->delivered = true;
      child.delegation->cancelled = true;
    }
    child.interrupt();
    workspace.saving().mark_dirty(&child);
  }
  const int code = workspace.thread_status_code(child);
  json::Value record = task_status_record(child, code, false);
  if (code <= 1) record["status"] = "cancel_requested";
  reply.send(std::move(record));
}

void DelegatedTasks::delegate_task(Workspace& workspace, Session& caller, const json::Value& arguments,
                                   mcp::RouterReply reply) {
  auto child = make_child(workspace, caller, arguments);
  if (!child) {
    reply.send(child.error());
    return;
  }
  const auto mode = arguments.is_object() ? arguments.find("mode") : arguments.end();
  if (arguments.is_object() && mode != arguments.end() && mode->is_string() &&
      mode->get_ref<const std::string&>() == "wait") {
    wait_for(workspace, caller, **child, arguments, std::move(reply));
    return;
  }
  reply.send(task_status_record(**child, workspace.thread_status_code(**child), false));
}

Result<Session*> DelegatedTasks::make_child(Workspace& workspace, Session& caller, const json::Value& arguments) {
  auto task = trimmed_string_arg(arguments, "task");
  if (!task) return Failure("delegate_task needs a task.");
  const auto given_title = trimmed_string_arg(arguments, "title");

  std::optional<std::string> target_instance;
  std::optional<std::string> target_model;
  if (arguments.is_object()) {
    if (auto target = arguments.find("target"); target != arguments.end() && target->is_object()) {
      target_instance = trimmed_string_arg(*target, "providerInstanceId");
      target_model = trimmed_string_arg(*target, "model");
    }
  }
  const std::string instance_id = target_instance.value_or(caller.instance);
  const auto instances =
      services_.provider_instances ? services_.provider_instances() : settings_store::provider_instances();
  auto found = std::find_if(instances.begin(), instances.end(), [&](const auto& i) { return i.id == instance_id; });
  if (found == instances.end())
    return Failure("There's no provider instance \"" + instance_id + "\"; orchestrator_capabilities lists them.");
  if (!found->enabled)
    return Failure("The provider instance \"" + instance_id + "\" is turned off in Quorline Rido's settings.");

  const bool same_instance = instance_id == caller.instance;
  ThreadSetup setup;
  setup.instance = instance_id;
  setup.provider = found->kind;
  setup.model = target_model ? target_model : (same_instance ? caller.model : std::nullopt);
  if (same_instance) {
    setup.reasoning = caller.reasoning;
    setup.fast_mode = caller.fast_mode;
  }
  if (found->kind == caller.provider) setup.permission_mode = caller.permission_mode;
  const bool same_model = setup.model == caller.model;
  auto agent_label = delegated_agent_label(same_instance && same_model, found->name, found->kind, setup.model);

  auto project = workspace.project_of(&caller);
  if (!project) return Failure("The thread's project is gone.");
  setup.project = caller.project;
  const std::string title = delegated_title(given_title, *task);

  auto session = start_delegated_task(std::move(setup), DelegationParent{caller.id, caller.cwd, caller.branch}, title,
                                      *task, workspace.session_services());
  Session* child = workspace.add_thread(*project, std::move(session));

  SubagentMember member;
  member.id = child->id;
  member.label = child->title;
  member.status = "running";
  member.kind = agent_label;
  member.started = wall_ms(workspace);
  if (auto index = attach_delegate_member(caller.items, arguments, member)) {
    caller.touch(*index);
    caller.notify();
  } else {
    // The agent's own record of the call can reach us after its tool call does; the member goes
    // on when it arrives.
    unattached_[caller.id].push_back({arguments, std::move(member)});
  }
  workspace.saving().mark_dirty(child);
  workspace.saving().mark_dirty(&caller);
  emit workspace.redraw();
  return child;
}

Result<Session*> DelegatedTasks::find_child(Workspace& workspace, const Session& caller,
                                            const json::Value& arguments) const {
  const auto id = arguments.is_object() ? arguments.find("taskId") : arguments.end();
  if (!arguments.is_object() || id == arguments.end() || !id->is_string()) return Failure("Name the task with taskId.");
  const std::string& task_id = id->get_ref<const std::string&>();
  Session* child = workspace.find_thread(task_id);
  if (!child || child->is_mirror() || !child->delegation || child->delegation->parent != caller.id)
    return Failure("This thread delegated no task " + task_id + ".");
  child->ensure_items();  // its answer is read from them
  return child;
}

void DelegatedTasks::wait_for(Workspace& workspace, Session& caller, Session& child, const json::Value& arguments,
                              mcp::RouterReply reply) {
  const auto duration = delegation_wait_duration(arguments, caller.provider);
  const std::uint64_t id = ++last_wait_id_;
  Wait wait;
  wait.child_thread = child.id;
  wait.child = &child;
  wait.workspace = &workspace;
  wait.reply = std::move(reply);
  wait.id = id;
  wait.timer = std::make_unique<QTimer>();
  wait.timer->setSingleShot(true);
  // QTimer counts in int milliseconds; every ceiling is far below that.
  wait.timer->setInterval(static_cast<int>(std::min<std::chrono::milliseconds::rep>(duration.count(), 1'800'000)));
  connect(wait.timer.get(), &QTimer::timeout, this, [this, id] { expire(id); });
  wait.timer->start();
  waits_.push_back(std::move(wait));
}

void DelegatedTasks::expire(std::uint64_t id) {
  auto it = std::find_if(waits_.begin(), waits_.end(), [&](const auto& w) { return w.id == id; });
  if (it == waits_.end()) return;  // the child finished first
  Wait wait = std::move(*it);
  waits_.erase(it);
  if (wait.child && wait.workspace)
    wait.reply.send(task_status_record(*wait.child, wait.workspace->thread_status_code(*wait.child), true));
  else if (wait.last_record)
    wait.reply.send(std::move(*wait.last_record));
  else
    wait.reply.send(Failure("The thread calling this is gone from Quorline Rido."));
}

std::size_t DelegatedTasks::answer_waits(Workspace& workspace, const Session& child) {
  std::vector<Wait> taken;
  for (auto it = waits_.begin(); it != waits_.end();) {
    if (it->child_thread == child.id) {
      taken.push_back(std::move(*it));
      it = waits_.erase(it);
    } else {
      ++it;
    }
  }
  if (taken.empty()) return 0;
  const json::Value record = task_status_record(child, workspace.thread_status_code(child), false);
  for (auto& wait : taken) wait.reply.send(record);
  return taken.size();
}

void DelegatedTasks::keep_wait_records(Workspace& workspace, const Session& child) {
  for (auto& wait : waits_)
    if (wait.child_thread == child.id)
      wait.last_record = task_status_record(child, workspace.thread_status_code(child), true);
}

void DelegatedTasks::attach_pending_members(Session& parent) {
  auto it = unattached_.find(parent.id);
  if (it == unattached_.end()) return;
  auto& pending = it->second;
  bool touched = false;
  for (auto p = pending.begin(); p != pending.end();) {
    if (auto index = attach_delegate_member(parent.items, p->arguments, p->member)) {
      parent.touch(*index);
      touched = true;
      p = pending.erase(p);
    } else {
      ++p;
    }
  }
  if (pending.empty()) unattached_.erase(it);
  if (touched) parent.notify();
}

bool DelegatedTasks::update_member(Workspace& workspace, Session& parent, const Session& child, int code) {
  for (std::size_t i = 0; i < parent.items.size(); ++i) {
    auto* tool = parent.items[i].as<item::Tool>();
    if (!tool || !tool->subagent || !is_delegate_task_call(tool->name)) continue;
    auto& members = tool->subagent->members;
    auto member = std::find_if(members.begin(), members.end(), [&](const auto& m) { return m.id == child.id; });
    if (member == members.end()) continue;

    SubagentMember next = *member;
    const std::string_view word = code == 2 ? "completed" : code == 3 ? "failed" : code >= 4 ? "stopped" : "running";
    if (next.status != word) {
      next.status = std::string(word);
      if (word == "running")
        next.finished.reset();
      else
        next.finished = wall_ms(workspace);
    }
    std::uint64_t tool_uses = 0;
    std::optional<ToolPair> last_tool;
    for (const auto& item : child.items)
      if (const auto* t = item.as<item::Tool>()) {
        ++tool_uses;
        last_tool = ToolPair(t->name, t->input);
      }
    next.tool_uses = tool_uses;
    next.tool = std::move(last_tool);
    if (child.context_tokens) next.tokens = child.context_tokens;
    if (auto summary = delegation_summary_line(child.items)) next.summary = std::move(summary);
    if (next == *member) return false;
    *member = std::move(next);
    parent.touch(i);
    parent.notify();
    return true;
  }
  return false;
}

void DelegatedTasks::report(Workspace& workspace, Session& child) {
  if (child.is_mirror() || !child.delegation) return;
  Session* parent = workspace.find_thread(child.delegation->parent);
  if (!parent || parent->is_mirror()) return;
  // The member is counted from the child's items and kept in the parent's.
  parent->ensure_items();
  child.ensure_items();
  const int code = workspace.thread_status_code(child);
  if (update_member(workspace, *parent, child, code)) workspace.saving().mark_dirty(parent);
  if (code < 2 || child.delegation->delivered) return;
  child.delegation->delivered = true;
  workspace.saving().mark_dirty(&child);
  if (answer_waits(workspace, child) > 0) return;
  deliver_delegated_result(*parent, delegated_result_message(child.id, child.title, code, task_summary(child)));
}

void DelegatedTasks::thread_changed(Workspace& workspace, Session& thread) {
  if (!unattached_.empty()) attach_pending_members(thread);
  report(workspace, thread);
}

void DelegatedTasks::thread_removed(Workspace& workspace, Session& thread) { keep_wait_records(workspace, thread); }

}  // namespace qc
