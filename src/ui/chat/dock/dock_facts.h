#pragma once
// What the dock above the composer shows, worked out from the thread's items: the request that
// waits for the user, the notices, the agent's task list and the running-tasks line.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "timeline/background_tasks.h"
#include "timeline/timeline_helpers.h"

namespace qc::dock {

struct DockFacts {
  std::optional<std::size_t> pending_approval;  // the first tool call waiting for a permission
  std::size_t pending_approvals = 0;
  std::optional<std::string> ready_plan;         // the waiting call is "ExitPlanMode"
  bool plan_ready = false;
  std::optional<std::size_t> pending_question;   // an ask-user call waiting for answers
  std::optional<std::size_t> open_extension_question;
};

DockFacts dock_facts(const Items& items);

// The one request card, the first that applies.
enum class RequestCard : std::uint8_t { None, PlanReady, Approval, Question, ExtensionQuestion };
RequestCard request_card(const DockFacts& facts);

struct Todo {
  enum class Status : std::uint8_t { Pending, InProgress, Completed };
  std::string text;
  Status status = Status::Pending;
  friend bool operator==(const Todo&, const Todo&) = default;
};

// The latest "TodoWrite" list of the thread.
std::vector<Todo> agent_todos(const Items& items);

struct TaskSummary {
  std::string current;  // the first in progress, else the first pending, else the last
  std::string count;    // "{completed}/{total}"
  bool all_done = false;
  bool progress_strip = false;  // 2 to 10 todos
};

// Shown when no request waits, there are todos, and the turn works or some todo is open.
bool shows_task_summary(const DockFacts& facts, const std::vector<Todo>& todos, bool working);
TaskSummary task_summary(const std::vector<Todo>& todos);

enum class BackgroundTaskKind : std::uint8_t { Subagent, Command, Monitor, Background };
BackgroundTaskKind background_task_kind(const Items& items, std::string_view task_id);

struct RunningTasks {
  std::string text;                   // "Running a command", "Waiting on 2 subagents and 1 command"
  std::optional<std::string> labels;  // all labels, for several tasks
  bool waiting = false;
};
RunningTasks running_tasks_summary(const Items& items, const std::vector<BackgroundTask>& tasks);

struct DockNotice {
  enum class Kind : std::uint8_t { RunningTasks, UsageLimit, BranchChanged };
  Kind kind = Kind::RunningTasks;
  RunningTasks tasks;
  std::uint64_t resets_at = 0;  // ms since the epoch
  std::optional<std::uint64_t> resume_at;
  std::string recorded_branch;
  std::string current_branch;
};

struct NoticeInputs {
  std::uint64_t now_ms = 0;
  std::optional<std::uint64_t> limit_resets;
  std::optional<std::uint64_t> resume_at;
  std::string_view composer_text;
  std::optional<std::string> recorded_branch;
  std::optional<std::string> current_branch;
};

// In this order: running tasks, the usage limit, a branch change (only while there is text to send).
std::vector<DockNotice> dock_notices(const Items& items, const std::vector<BackgroundTask>& tasks,
                                     const NoticeInputs& inputs);

// The stash badge hides while an approval waits.
inline bool shows_stash_badge(bool stash_empty, const DockFacts& facts) {
  return !stash_empty && !facts.pending_approval;
}

}  // namespace qc::dock
