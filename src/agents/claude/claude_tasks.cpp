// Claude Rido's tasks: subagents and background work started by a tool call, their progress
// and end on that call's item, and the thread's list of background tasks.

#include <algorithm>

#include "agents/claude/claude_protocol.h"
#include "agents/core/json_access.h"
#include "text/white_space.h"

namespace qc::claude {

using namespace agent_json;

void ClaudeProtocol::apply_tasks(const std::string& subtype, const json::Value& value) {
  Items& items = host_.items();
  auto& background_tasks = host_.background_tasks();
  const auto& task_v = member(value, "task_id");
  const bool has_task = task_v.is_string();
  const std::string task_id = has_task ? task_v.get<std::string>() : std::string();
  if (subtype == "task_started") {
    if (!has_task) return;
    const auto& tool_v = member(value, "tool_use_id");
    std::optional<std::string> tool =
        tool_v.is_string() ? std::optional<std::string>(tool_v.get<std::string>()) : std::nullopt;
    tasks[task_id] = TaskEntry{tool, std::chrono::steady_clock::now()};
    const bool backgrounded = bool_of(member(value, "is_backgrounded")).value_or(false);
    if (auto i = find_tool_item_by_id(items, tool.value_or(""))) {
      auto& t = *items[*i].as<item::Tool>();
      t.background_task_id = task_id;
      if (backgrounded) t.background = TaskStatus::Running;
      host_.touch(*i);
    }
  } else if (subtype == "task_updated") {
    if (!bool_of(pointer(value, {"patch", "is_backgrounded"})).value_or(false)) return;
    std::optional<std::string> tool;
    if (has_task)
      if (auto it = tasks.find(task_id); it != tasks.end()) tool = it->second.tool_use_id;
    if (auto i = find_tool_item_by_id(items, tool.value_or(""))) {
      items[*i].as<item::Tool>()->background = TaskStatus::Running;
      host_.touch(*i);
    }
  } else if (subtype == "task_progress") {
    const std::string tool_id = text_of(value, "tool_use_id");
    if (tool_id.empty() || items.empty()) return;
    auto i = find_tool_item_by_id(items, tool_id);
    if (!i) return;
    auto& t = *items[*i].as<item::Tool>();
    host_.touch(*i);
    const auto uses = count_of(pointer(value, {"usage", "tool_uses"}));
    const auto tokens = count_of(pointer(value, {"usage", "total_tokens"}));
    if (uses) t.subagent_tool_count = std::max(t.subagent_tool_count, *uses);
    if (!t.subagent) return;
    if (tokens) t.subagent->tokens = tokens;
    const auto& last = member(value, "last_tool_name");
    if (last.is_string() && (!t.subagent->tool || t.subagent->tool->first != last.get_ref<const std::string&>()))
      t.subagent->tool = ToolPair(last.get<std::string>(), json::Value());
    const auto& summary = member(value, "summary");
    if (summary.is_string()) {
      const auto trimmed = text::trim(summary.get_ref<const std::string&>());
      if (!trimmed.empty()) t.subagent->summary = std::string(trimmed);
    }
  } else if (subtype == "task_notification") {
    const TaskStatus task_status = parse_task_status(text_of(value, "status"));
    bool listed = false;
    if (has_task) {
      listed = std::any_of(background_tasks.begin(), background_tasks.end(),
                           [&](const BackgroundTask& t) { return t.task_id == task_id; });
      if (task_status != TaskStatus::Running) {
        tasks.erase(task_id);
        std::erase_if(background_tasks, [&](const BackgroundTask& t) { return t.task_id == task_id; });
      }
    }
    if (auto i = find_tool_item_by_id(items, text_of(value, "tool_use_id"))) {
      auto& t = *items[*i].as<item::Tool>();
      host_.touch(*i);
      if (t.background) {
        t.background = task_status;
        listed = true;
      }
      if (t.subagent) {
        if (auto tokens = count_of(pointer(value, {"usage", "total_tokens"}))) t.subagent->tokens = tokens;
        if (task_status != TaskStatus::Running && t.background) t.subagent->mark_finished();
      }
    }
    if (listed) {
      const auto& summary = member(value, "summary");
      items.push_back({item::TaskEvent{summary.is_string() ? summary.get<std::string>() : "A background task finished.",
                                       task_status}});
      host_.mark_updated();
    }
  } else if (subtype == "background_tasks_changed") {
    TaskStarts starts;
    for (const auto& [tid, entry] : tasks) starts[tid] = entry.started;
    background_tasks = background_tasks_from_event(value, starts);
  }
}

}  // namespace qc::claude
