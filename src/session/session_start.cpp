// Starting the thread's agent program, whose protocol then writes its first requests, and the
// worktree choices that start it again elsewhere.

#include "session/session.h"

#include "agents/launch/agent_backends.h"

namespace qc {
namespace {

// Compared component by component: a trailing separator makes no other folder.
bool same_folder(const std::filesystem::path& a, const std::filesystem::path& b) {
  auto strip = [](std::filesystem::path p) {
    p = p.lexically_normal();
    if (!p.has_filename() && p.has_relative_path()) p = p.parent_path();
    return p;
  };
  return strip(a) == strip(b);
}

}  // namespace

void Session::start_agent(std::optional<std::string> resume) {
  ensure_items();  // the agent's protocol reads and adds to them
  auto receiver = std::make_unique<agents::AgentEventReceiver>(
      [this](std::vector<agents::AgentEvent>&& batch) { apply_events(std::move(batch)); }, this,
      agents::AgentEventReceiver::kDefaultCapacity, agents::kQueuedAgentBytes);

  agents::LaunchRequest launch;
  if (services_->provider_instance) {
    launch.instance = services_->provider_instance(instance, provider);
  } else {
    launch.instance.id = instance;
    launch.instance.kind = provider;
  }
  launch.cwd = cwd;
  launch.thread_id = id;
  launch.model = model;
  launch.resume = std::move(resume);
  const agents::LaunchFacts facts = launch_facts();
  launch.tool_groups = agents::launch_tool_groups(services_->launch_contributions, facts);
  for (const auto& contribution : services_->launch_contributions)
    if (contribution.prepare) launch.additions.push_back(contribution.prepare(facts));
  launch.permission_mode = permission_mode;
  launch.effort = effort_level(reasoning);

  auto started = agents::launch_agent(launch, receiver->sender(), services_->launch);
  if (!started) {
    status = SessionStatus::Exited;
    push_notice(started.error().text(), true);
    return;
  }
  status = SessionStatus::Starting;
  stderr_tail.clear();
  drop_agent();
  agent_ = std::move(*started);
  stop_swarm_poller();  // it followed the last process's swarms
  protocol_->start(launch);
  pump_ = std::move(receiver);
}

agents::LaunchFacts Session::launch_facts() const {
  agents::LaunchFacts facts;
  facts.kind = provider;
  facts.thread_id = id;
  facts.project = project;
  facts.delegated_child = delegation.has_value();
  facts.command_line_prompt = agents::backend(provider).takes_system_prompt();
  return facts;
}

void Session::stop_agent_for_worktree() {
  drop_agent();
  protocol_->forget_agent();
}

void Session::set_worktree(std::optional<Worktree> new_worktree) {
  if (remote || !items.empty()) return;
  std::filesystem::path folder = project;
  if (new_worktree) {
    const std::filesystem::path repo = new_worktree->repo;
    std::filesystem::path relative;
    auto rel = std::filesystem::path(project).lexically_relative(repo);
    // A project outside the repository (or the repository itself) works in the root.
    if (!rel.empty() && *rel.begin() != ".." && rel != ".") relative = rel;
    folder = new_worktree->root / relative;
    if (relative.empty()) folder = new_worktree->root / "";
  }
  worktree = std::move(new_worktree);
  worktree_plan.reset();
  if (same_folder(folder, cwd)) {
    notify();
    return;
  }
  cwd = folder.string();
  stop_agent_for_worktree();
  start_agent(std::nullopt);
  notify();
}

void Session::move_to_worktree(Worktree new_worktree, std::string folder) {
  if (remote || !items.empty()) return;
  stop_agent_for_worktree();
  worktree_plan.reset();
  cwd = std::move(folder);
  worktree = std::move(new_worktree);
  start_agent(std::nullopt);
  notify();
}

void Session::set_worktree_plan(std::optional<WorktreePlan> plan) {
  if (remote || !items.empty() || worktree) return;
  const bool had_plan = worktree_plan.has_value();
  worktree_plan = std::move(plan);
  if (!had_plan) {
    if (worktree_plan) {
      stop_agent_for_worktree();
      status = SessionStatus::Idle;
    }
  } else if (!worktree_plan && !agent_) {
    start_agent(std::nullopt);
  }
  notify();
}

}  // namespace qc
