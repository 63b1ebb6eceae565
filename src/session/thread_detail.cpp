#include "session/thread_detail.h"

#include "session/session.h"

namespace qc {
namespace {

std::uint64_t whole_ms_since(Session::Clock::time_point start, Session::Clock::time_point now) {
  if (now <= start) return 0;
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now - start).count());
}

}  // namespace

remote::ThreadDetail thread_detail(const Session& s) {
  const auto now = Session::Clock::now();
  remote::ThreadDetail d;
  d.cwd = s.cwd;
  d.active_model = s.active_model;
  d.thinking = s.thinking;
  d.preparing = s.preparing;
  if (s.turn_started) d.turn_elapsed_ms = whole_ms_since(*s.turn_started, now);
  d.context_tokens = s.context_tokens;
  d.context_window = s.context_window;
  d.queue = s.queue;
  d.limit_resets = s.limit_resets;
  d.resume_at = s.resume_at;
  d.pending_worktree = s.worktree_plan.has_value();
  d.pull_request = s.pull_request;
  d.turn_changes = s.turn_changes;
  for (const auto& task : s.background_tasks)
    d.background_tasks.push_back({task.task_id, task.description, whole_ms_since(task.started, now)});
  return d;
}

}  // namespace qc
