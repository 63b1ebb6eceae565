// jcode swarms seen from the thread: the poller that asks jcode about the members, the merging
// of its answers, stopping what the subagents panel points at, and delegated child threads.

#include <QtCore/QTimer>

#include <set>

#include "agents/jcode/jcode_requests.h"
#include "jobs/jobs.h"
#include "records/record_time.h"
#include "session/json_access.h"
#include "session/session.h"
#include "session/swarm_members.h"
#include "session/swarm_summary.h"
#include "text/white_space.h"

namespace qc {

using namespace agent_json;

namespace {

constexpr std::chrono::seconds kSwarmPollInterval{3};

std::optional<std::string> first_string_field(const json::Value& input, std::initializer_list<const char*> keys) {
  for (const char* key : keys)
    if (const auto& v = member(input, key); v.is_string()) return v.get<std::string>();
  return std::nullopt;
}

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
  auto list = jcode::list_sessions();
  send_jcode_request(list.label, list.body);
  for (const auto& item : items) {
    if (!is_timed_swarm_item(item)) continue;
    for (const auto& m : item.as<item::Tool>()->subagent->members) {
      if (m.status != "running") continue;
      auto peek = jcode::peek_session(m.id);
      send_jcode_request(peek.label, peek.body);
    }
  }
  return true;
}

void Session::apply_swarm_sessions(const json::Value& sessions) {
  if (!jcode_session || !sessions.is_array()) return;
  const std::string& own = *jcode_session;

  std::set<std::string, std::less<>> known{own};
  for (const auto& item : items)
    if (is_timed_swarm_item(item))
      for (const auto& m : item.as<item::Tool>()->subagent->members) known.insert(m.id);
  // The list comes in no particular order: a grandchild may precede its parent.
  for (bool grew = true; grew;) {
    grew = false;
    for (const auto& entry : sessions) {
      const auto& sid = member(entry, "session_id");
      if (!sid.is_string() || known.contains(sid.get_ref<const std::string&>())) continue;
      if (known.contains(text_of(entry, "parent_session_id"))) {
        known.insert(sid.get<std::string>());
        grew = true;
      }
    }
  }

  for (const auto& entry : sessions) {
    const auto& sid_value = member(entry, "session_id");
    if (!sid_value.is_string()) continue;
    const std::string& sid = sid_value.get_ref<const std::string&>();
    if (sid == own || !known.contains(sid)) continue;
    const SubagentStatus status_now = swarm_entry_status(entry);
    SubagentMember* m = find_swarm_member(items, sid);
    if (!m) {
      std::optional<std::size_t> newest;
      for (std::size_t i = items.size(); i-- > 0;)
        if (is_timed_swarm_item(items[i])) {
          newest = i;
          break;
        }
      if (!newest) return;
      SubagentMember added;
      added.id = sid;
      added.started = now_millis();
      auto& members = items[*newest].as<item::Tool>()->subagent->members;
      members.push_back(std::move(added));
      m = &members.back();
    }
    const auto& agent_label = member(entry, "agent_label");
    const auto& title_value = member(entry, "title");
    if (agent_label.is_string() && !text::is_blank(agent_label.get_ref<const std::string&>()))
      m->label = agent_label.get<std::string>();
    else if (title_value.is_string() && !text::is_blank(title_value.get_ref<const std::string&>()))
      m->label = title_value.get<std::string>();
    if (m->label.empty()) m->label = default_agent_label();
    m->set_status(status_now);
  }
  for (std::size_t i = 0; i < items.size(); ++i)
    if (is_timed_swarm_item(items[i])) touch(i);
}

void Session::apply_swarm_history(const std::string& session_id, const json::Value& messages) {
  auto line = latest_assistant_summary(messages);
  if (!line) return;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (!is_timed_swarm_item(items[i])) continue;
    for (auto& m : items[i].as<item::Tool>()->subagent->members)
      if (m.id == session_id) {
        m.summary = std::move(*line);
        touch(i);
        return;
      }
  }
}

void Session::add_spawned_swarm_member(std::size_t tool_item, const std::string& output) {
  if (tool_item >= items.size() || !is_timed_swarm_item(items[tool_item])) return;
  auto* tool = items[tool_item].as<item::Tool>();
  auto id = parse_spawned_agent_id(output);
  if (!id) return;
  SubagentMember m;
  m.id = std::move(*id);
  auto label_source = first_string_field(tool->input, {"label", "prompt"});
  m.label = label_source ? first_line_label(*label_source).value_or(default_agent_label()) : default_agent_label();
  m.kind = non_agent_kind(first_string_field(tool->input, {"role"}));
  m.status = std::string(subagent_status_text(SubagentStatus::Running));
  m.started = tool->subagent->started;
  tool->subagent->members.push_back(std::move(m));
  touch(tool_item);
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
  if (services_.provider_instance) {
    inst = services_.provider_instance(instance, provider);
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
  if (!services_.cancel_swarm_agent || !services_.jobs) {
    done(false);
    return;
  }
  services_.jobs->run_long(
      "swarm-stop", this,
      [cancel = services_.cancel_swarm_agent, inst = std::move(inst), member_id] { return cancel(inst, member_id); },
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
