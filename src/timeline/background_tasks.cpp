#include "timeline/background_tasks.h"

#include "json/json.h"

namespace qc {

std::optional<BackgroundTask> background_task_from_json(const json::Value& element, const TaskStarts& known_starts,
                                                        std::chrono::steady_clock::time_point now) {
  if (!element.is_object()) return std::nullopt;
  auto id = element.find("task_id");
  if (id == element.end() || !id->is_string()) return std::nullopt;
  BackgroundTask task;
  task.task_id = id->get<std::string>();
  auto known = known_starts.find(task.task_id);
  task.started = known != known_starts.end() ? known->second : now;
  auto description = element.find("description");
  task.description = description != element.end() && description->is_string() ? description->get<std::string>()
                                                                              : std::string(kDefaultTaskDescription);
  return task;
}

std::vector<BackgroundTask> background_tasks_from_event(const json::Value& event, const TaskStarts& known_starts,
                                                        std::chrono::steady_clock::time_point now) {
  std::vector<BackgroundTask> tasks;
  if (!event.is_object()) return tasks;
  auto list = event.find("tasks");
  if (list == event.end() || !list->is_array()) return tasks;
  for (const auto& element : *list)
    if (auto task = background_task_from_json(element, known_starts, now)) tasks.push_back(std::move(*task));
  return tasks;
}

BackgroundTask background_task_from_remote(std::string task_id, std::uint64_t elapsed_ms, std::string description,
                                           std::chrono::steady_clock::time_point now) {
  // A host's figure past what this machine's monotonic clock can go back would wrap: start at its origin then.
  const auto origin_ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  std::chrono::steady_clock::time_point started{};
  if (origin_ms > 0 && elapsed_ms < static_cast<std::uint64_t>(origin_ms))
    started = now - std::chrono::milliseconds(static_cast<std::int64_t>(elapsed_ms));
  return BackgroundTask{std::move(task_id), started, std::move(description)};
}

}  // namespace qc
