#include "session/mirror_applier.h"

#include <algorithm>

#include "records/record_time.h"
#include "remote/protocol/client_message.h"
#include "remote/protocol/server_message.h"
#include "session/session.h"

namespace qc {
namespace {

SessionStatus status_of(std::string_view wire) {
  if (wire == "starting") return SessionStatus::Starting;
  if (wire == "working") return SessionStatus::Working;
  if (wire == "exited") return SessionStatus::Exited;
  return SessionStatus::Idle;
}

// A held item the host sent again: a reply that only grew keeps its view and takes the rest.
bool grow_reply(Session& s, std::size_t pos, const SavedItem& incoming) {
  auto* held = s.items[pos].as<item::Assistant>();
  const auto* next = std::get_if<SavedItem::Assistant>(&incoming.kind);
  if (!held || !next) return false;
  const std::string_view old_text = held->text.view();
  const std::string_view new_text = next->text.view();
  if (new_text.substr(0, old_text.size()) != old_text) return false;
  if (new_text.size() > old_text.size()) {
    held->text.append(new_text.substr(old_text.size()));
    s.touch(pos);
  }
  if (held->shown != held->text.size()) {
    held->shown = held->text.size();  // shown at once
    s.touch(pos);
  }
  return true;
}

void replace_item(Session& s, std::size_t pos, const SavedItem& incoming) {
  if (grow_reply(s, pos, incoming)) return;
  if (item_to_saved(s.items[pos]) == incoming) return;
  TimelineItem next = restore_item(incoming, true);
  const auto* old_tool = s.items[pos].as<item::Tool>();
  if (auto* tool = next.as<item::Tool>(); tool && old_tool && old_tool->id == tool->id)
    tool->view_flag = old_tool->view_flag;
  s.items[pos] = std::move(next);
  s.touch(pos);
}

void take_summary(Session& s, const remote::ThreadSummary& summary) {
  s.title = summary.title;
  s.provider = summary.provider;
  s.instance = summary.instance;
  s.model = summary.model;
  s.permission_mode = parse_permission_mode(summary.permission_mode).value_or(PermissionMode::Default);
  s.reasoning = parse_reasoning_choice(summary.reasoning).value_or(ReasoningChoice::default_choice());
  s.fast_mode = summary.fast_mode;
  s.status = status_of(summary.status);
  s.settled = summary.settled;
  s.pinned = summary.pinned;
  s.snoozed_until = summary.snoozed_until;
  s.updated = summary.updated;
  s.last_message = summary.last_message;
  s.total_cost = summary.total_cost;
  s.project = summary.project.string();
  if (summary.branch)
    s.worktree = Worktree{s.cwd, *summary.branch, summary.project};
  else
    s.worktree.reset();
  if (s.remote) s.remote->attention = summary.attention;
  if (summary.parent)
    s.delegation = Delegation{*summary.parent, true, false};
  else
    s.delegation.reset();
}

}  // namespace

std::unique_ptr<Session> create_remote(ThreadSetup setup, RemoteThreadLink link, SessionServices services,
                                       QObject* parent) {
  const std::uint64_t now = now_millis();
  std::string id = "remote-" + std::to_string(now) + "-" + std::to_string(peek_session_counter());
  auto s = std::make_unique<Session>(std::move(id), std::move(setup), now, std::move(services), parent);
  s->status = SessionStatus::Idle;
  link.state = RemoteThreadLink::State::Bound;
  link.thread.reset();
  s->remote = std::move(link);
  return s;
}

std::unique_ptr<Session> mirror(const remote::ThreadSummary& summary, RemoteThreadLink link,
                                SessionServices services, QObject* parent) {
  ThreadSetup setup;
  setup.instance = summary.instance;
  setup.project = summary.project.string();
  setup.model = summary.model;
  setup.provider = summary.provider;
  auto s = std::make_unique<Session>(summary.id, std::move(setup), summary.created, std::move(services), parent);
  s->remote = std::move(link);
  take_summary(*s, summary);
  return s;
}

void apply_summary(Session& s, const remote::ThreadSummary& summary) {
  take_summary(s, summary);
  s.notify();
}

void apply_detail(Session& s, const remote::ServerThread& thread) {
  take_summary(s, thread.summary);
  const remote::ThreadDetail& d = thread.detail;
  s.cwd = d.cwd.string();
  if (s.worktree) s.worktree->root = d.cwd;
  s.active_model = d.active_model;
  s.thinking = d.thinking;
  s.preparing = d.preparing;
  if (d.turn_elapsed_ms)
    s.turn_started = Session::Clock::now() - std::chrono::milliseconds(*d.turn_elapsed_ms);
  else
    s.turn_started.reset();
  s.context_tokens = d.context_tokens;
  s.context_window = d.context_window;
  s.queue = d.queue;
  s.limit_resets = d.limit_resets;
  s.resume_at = d.resume_at;
  s.pull_request = d.pull_request;
  if (!d.pending_worktree) s.worktree_plan.reset();
  s.turn_changes = d.turn_changes;
  const auto now = std::chrono::steady_clock::now();
  s.background_tasks.clear();
  for (const auto& task : d.background_tasks)
    s.background_tasks.push_back({task.task_id, now - std::chrono::milliseconds(task.elapsed_ms), task.description});

  std::size_t pos = std::min<std::uint64_t>(thread.from, s.items.size());
  for (const SavedItem& incoming : thread.items) {
    if (pos < s.items.size())
      replace_item(s, pos, incoming);
    else
      s.items.push_back(restore_item(incoming, true));
    ++pos;
  }
  if (s.items.size() > thread.len) s.items.erase(s.items.begin() + static_cast<std::ptrdiff_t>(thread.len), s.items.end());
  if (s.remote) s.remote->loaded = true;
  s.notify();
}

void bind_host_thread(Session& s, const std::string& host_id) {
  if (!s.remote) return;
  RemoteThreadLink& link = *s.remote;
  link.state = RemoteThreadLink::State::Bound;
  link.thread = host_id;
  s.id = host_id;
  if (link.client) {
    link.client->send(remote::ClientMessage{remote::ClientSubscribe{host_id}});
    link.subscribed = true;
    for (auto& action : link.held) link.client->send(remote::ClientMessage{remote::ClientAction{host_id, std::move(action)}});
  }
  link.held.clear();
  // The host's own queue shows them from now on.
  s.queue.clear();
  s.notify();
}

}  // namespace qc
