#include "ui/chat/dock/dock_facts.h"

#include <algorithm>

#include "json/json.h"
#include "text/white_space.h"

namespace qc::dock {

namespace {

bool waiting(const item::Tool& t) { return t.permission && t.permission->permission == PermissionState::Pending; }

const json::Value* member(const json::Value& v, const char* key) {
  if (!v.is_object()) return nullptr;
  auto it = v.find(key);
  return it == v.end() ? nullptr : &*it;
}

std::optional<Todo> todo_from_json(const json::Value& element) {
  const json::Value* status = member(element, "status");
  Todo todo;
  if (status && status->is_string()) {
    const auto& s = status->get_ref<const std::string&>();
    if (s == "in_progress") todo.status = Todo::Status::InProgress;
    if (s == "completed") todo.status = Todo::Status::Completed;
  }
  const json::Value* active = member(element, "activeForm");
  const json::Value* text =
      todo.status == Todo::Status::InProgress && active ? active : member(element, "content");
  if (!text || !text->is_string()) return std::nullopt;
  todo.text = text->get<std::string>();
  return todo;
}

struct KindWords {
  const char* singular;
  const char* plural;
  bool waits;
};

KindWords words(BackgroundTaskKind kind) {
  switch (kind) {
    case BackgroundTaskKind::Subagent: return {"subagent", "subagents", true};
    case BackgroundTaskKind::Command: return {"command", "commands", false};
    case BackgroundTaskKind::Monitor: return {"monitor", "monitors", true};
    case BackgroundTaskKind::Background: return {"background task", "background tasks", false};
  }
  return {"background task", "background tasks", false};
}

}  // namespace

DockFacts dock_facts(const Items& items) {
  DockFacts f;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (const auto* t = items[i].as<item::Tool>(); t && waiting(*t)) {
      if (t->questions) {
        if (!f.pending_question) f.pending_question = i;
      } else {
        ++f.pending_approvals;
        if (!f.pending_approval) {
          f.pending_approval = i;
          if (t->name == "ExitPlanMode") {
            f.plan_ready = true;
            if (const auto* plan = member(t->input, "plan"); plan && plan->is_string()) f.ready_plan = plan->get<std::string>();
          }
        }
      }
    } else if (const auto* q = items[i].as<item::Question>(); q && !q->answer && !f.open_extension_question) {
      f.open_extension_question = i;
    }
  }
  return f;
}

RequestCard request_card(const DockFacts& f) {
  if (f.plan_ready) return RequestCard::PlanReady;
  if (f.pending_approval) return RequestCard::Approval;
  if (f.pending_question) return RequestCard::Question;
  if (f.open_extension_question) return RequestCard::ExtensionQuestion;
  return RequestCard::None;
}

std::vector<Todo> agent_todos(const Items& items) {
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    const auto* t = it->as<item::Tool>();
    if (!t || t->name != "TodoWrite") continue;
    const json::Value* todos = member(t->input, "todos");
    if (!todos || !todos->is_array()) continue;
    std::vector<Todo> out;
    for (const auto& element : *todos)
      if (auto todo = todo_from_json(element)) out.push_back(std::move(*todo));
    return out;
  }
  return {};
}

bool shows_task_summary(const DockFacts& f, const std::vector<Todo>& todos, bool working) {
  if (f.pending_approval || f.pending_question || f.open_extension_question || todos.empty()) return false;
  return working || std::any_of(todos.begin(), todos.end(), [](const Todo& t) { return t.status != Todo::Status::Completed; });
}

TaskSummary task_summary(const std::vector<Todo>& todos) {
  TaskSummary s;
  auto find = [&](Todo::Status status) {
    return std::find_if(todos.begin(), todos.end(), [&](const Todo& t) { return t.status == status; });
  };
  if (auto it = find(Todo::Status::InProgress); it != todos.end()) {
    s.current = it->text;
  } else if (auto pending = find(Todo::Status::Pending); pending != todos.end()) {
    s.current = pending->text;
  } else if (!todos.empty()) {
    s.current = todos.back().text;
  }
  const auto done = static_cast<std::size_t>(
      std::count_if(todos.begin(), todos.end(), [](const Todo& t) { return t.status == Todo::Status::Completed; }));
  s.count = std::to_string(done) + "/" + std::to_string(todos.size());
  s.all_done = done >= todos.size();
  s.progress_strip = todos.size() >= 2 && todos.size() <= 10;
  return s;
}

BackgroundTaskKind background_task_kind(const Items& items, std::string_view task_id) {
  for (const auto& item : items) {
    const auto* t = item.as<item::Tool>();
    if (!t || !t->background_task_id || *t->background_task_id != task_id) continue;
    if (t->name == "Agent" || t->name == "Task") return BackgroundTaskKind::Subagent;
    if (t->name == "Bash") return BackgroundTaskKind::Command;
    if (t->name == "Monitor") return BackgroundTaskKind::Monitor;
    return BackgroundTaskKind::Background;
  }
  return BackgroundTaskKind::Background;
}

RunningTasks running_tasks_summary(const Items& items, const std::vector<BackgroundTask>& tasks) {
  RunningTasks out;
  std::vector<std::pair<BackgroundTaskKind, const BackgroundTask*>> paired;
  for (const auto& task : tasks) paired.emplace_back(background_task_kind(items, task.task_id), &task);
  std::stable_sort(paired.begin(), paired.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& p : paired) out.waiting = out.waiting || words(p.first).waits;
  if (paired.empty()) return out;

  if (paired.size() == 1) {
    const KindWords w = words(paired[0].first);
    // A task the agent named nothing carries the placeholder description; it reads as unlabelled.
    std::string label = paired[0].second->description;
    if (label == kDefaultTaskDescription) label.clear();
    if (w.waits) {
      out.text = label.empty() ? std::string("Waiting on a ") + w.singular : std::string("Waiting on ") + w.singular + " " + label;
    } else {
      out.text = label.empty() ? std::string("Running a ") + w.singular : "Running: " + label;
    }
    return out;
  }
  std::vector<std::string> parts;
  for (auto kind : {BackgroundTaskKind::Subagent, BackgroundTaskKind::Command, BackgroundTaskKind::Monitor,
                    BackgroundTaskKind::Background}) {
    const auto n = static_cast<std::size_t>(
        std::count_if(paired.begin(), paired.end(), [&](const auto& p) { return p.first == kind; }));
    if (n == 0) continue;
    parts.push_back(std::to_string(n) + " " + (n == 1 ? words(kind).singular : words(kind).plural));
  }
  std::string joined = parts[0];
  if (parts.size() >= 2) {
    std::string head = parts[0];
    for (std::size_t i = 1; i + 1 < parts.size(); ++i) head += ", " + parts[i];
    joined = head + " and " + parts.back();
  }
  out.text = std::string(out.waiting ? "Waiting on" : "Running") + " " + joined;
  std::string labels;
  for (const auto& p : paired) {
    if (!labels.empty()) labels += ", ";
    labels += p.second->description;
  }
  out.labels = labels;
  return out;
}

std::vector<DockNotice> dock_notices(const Items& items, const std::vector<BackgroundTask>& tasks,
                                     const NoticeInputs& in) {
  std::vector<DockNotice> out;
  if (!tasks.empty()) {
    DockNotice n;
    n.kind = DockNotice::Kind::RunningTasks;
    n.tasks = running_tasks_summary(items, tasks);
    out.push_back(std::move(n));
  }
  if (in.limit_resets && *in.limit_resets > in.now_ms) {
    DockNotice n;
    n.kind = DockNotice::Kind::UsageLimit;
    n.resets_at = *in.limit_resets;
    n.resume_at = in.resume_at;
    out.push_back(std::move(n));
  }
  if (!text::is_blank(in.composer_text) && in.recorded_branch && in.current_branch &&
      *in.recorded_branch != *in.current_branch) {
    DockNotice n;
    n.kind = DockNotice::Kind::BranchChanged;
    n.recorded_branch = *in.recorded_branch;
    n.current_branch = *in.current_branch;
    out.push_back(std::move(n));
  }
  return out;
}

}  // namespace qc::dock
