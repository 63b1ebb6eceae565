// Swarms seen from the thread: the poller through which the protocol asks about the members,
// stopping what the subagents panel points at, and delegated child threads.

#include <QtCore/QTimer>

#include "jobs/jobs.h"
#include "records/record_time.h"
#include "session/session.h"
#include "text/white_space.h"
#include "timeline/swarm_members.h"

namespace qc {
namespace {

constexpr std::chrono::seconds kSwarmPollInterval{3};

}  // namespace

void Session::ensure_swarm_poller() {
  if (swarm_poller_ || !swarm_running(items)) return;
  swarm_poller_ = std::make_unique<QTimer>();
  swarm_poller_->setSingleShot(true);
  swarm_poller_->setInterval(kSwarmPollInterval);
  connect(swarm_poller_.get(), &QTimer::timeout, this, &Session::poll_swarm);
  swarm_poller_->start();
}

void Session::poll_swarm() {
  const bool again = refresh_swarm();
  notify();
  if (again && swarm_poller_) swarm_poller_->start();
}

void Session::stop_swarm_poller() {
  // The poll under way may be the timer's own signal: the timer goes after it returns.
  if (swarm_poller_) swarm_poller_.release()->deleteLater();
}

bool Session::refresh_swarm() {
  if (!agent_ || !swarm_running(items)) {
    stop_swarm_poller();
    return false;
  }
  protocol_->ask_swarm_progress();
  return true;
}

void Session::stop_target(const StopTarget& target) {
  switch (target.kind) {
    case StopTarget::Kind::Task: stop_task(target.id); return;
    case StopTarget::Kind::Thread: return;  // the workspace stops its delegated threads
    case StopTarget::Kind::Turn: interrupt(); return;
    case StopTarget::Kind::SwarmAgent: break;
  }
  const std::string member_id = target.id;
  ProviderInstance inst;
  if (services_->provider_instance) {
    inst = services_->provider_instance(instance, provider);
  } else {
    inst.id = instance;
    inst.kind = provider;
  }
  // The member shows "stopped" only once jcode confirmed the cancel; until then it keeps its
  // status, and a cancel that failed says so on the member.
  auto done = [this, member_id](bool stopped) {
    SubagentMember* m = find_swarm_member(items, member_id);
    if (!m) return;
    if (stopped)
      m->set_status(SubagentStatus::Stopped);
    else
      m->summary = "Couldn't stop this agent.";
    for (std::size_t i = 0; i < items.size(); ++i)
      if (is_timed_swarm_item(items[i])) touch(i);
    notify();
  };
  if (!services_->cancel_swarm_agent || !services_->jobs) {
    done(false);
    return;
  }
  services_->jobs->run_long(
      "swarm-stop", this,
      [cancel = services_->cancel_swarm_agent, inst = std::move(inst), member_id] { return cancel(inst, member_id); },
      std::move(done));
  notify();
}

std::unique_ptr<Session> start_delegated_task(ThreadSetup setup, const DelegationParent& parent,
                                              std::optional<std::string> title, std::string task,
                                              SessionServices services, QObject* qt_parent) {
  auto session =
      std::make_unique<Session>(new_thread_id(), std::move(setup), now_millis(), std::move(services), qt_parent);
  session->status = SessionStatus::Idle;
  session->cwd = parent.cwd;
  session->branch = parent.branch;
  session->delegation = Delegation{parent.id, false, false};
  if (title && !text::is_blank(*title)) {
    session->title = std::string(text::trim(*title));
    session->title_custom = true;
  }
  session->send_message(std::move(task), {});
  return session;
}

}  // namespace qc
