#pragma once
// A thread's long-running background tasks, from Claude Rido's "background_tasks_changed"
// events and from a linked host's thread detail.

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/value_fwd.h"

namespace qc {

struct BackgroundTask {
  std::string task_id;
  std::chrono::steady_clock::time_point started;
  std::string description;  // "Background task" when the agent gave none
};

using TaskStarts = std::map<std::string, std::chrono::steady_clock::time_point, std::less<>>;

inline constexpr std::string_view kDefaultTaskDescription = "Background task";

// One element of the event's "tasks": none without a string "task_id". A task whose id is in
// `known_starts` keeps that start; others start `now`.
std::optional<BackgroundTask> background_task_from_json(
    const json::Value& element, const TaskStarts& known_starts,
    std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now());

// The new list from the event: its "tasks" mapped in order; an empty list without a "tasks" array.
std::vector<BackgroundTask> background_tasks_from_event(
    const json::Value& event, const TaskStarts& known_starts,
    std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now());

// A task of a linked host: its running time goes on from the host's `elapsed_ms`.
BackgroundTask background_task_from_remote(
    std::string task_id, std::uint64_t elapsed_ms, std::string description,
    std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now());

// For the remote link's task record (task_id, elapsed_ms, description).
template <class RemoteTask>
BackgroundTask background_task_from_remote(
    const RemoteTask& task, std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now()) {
  return background_task_from_remote(task.task_id, task.elapsed_ms, task.description, now);
}

}  // namespace qc
