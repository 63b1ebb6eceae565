#include "timeline/timeline_item.h"

#include "text/text_cut.h"

namespace qc {
namespace {

template <class... F>
struct Overload : F... {
  using F::operator()...;
};
template <class... F>
Overload(F...) -> Overload<F...>;

ToolState tool_state_from(const std::string& text, bool live) {
  if (text == "running" && live) return ToolState::Running;
  if (text == "done") return ToolState::Done;
  return ToolState::Error;
}

PermissionState permission_from(const std::string& text, bool live) {
  if (text == "allowed") return PermissionState::Allowed;
  if (text == "denied") return PermissionState::Denied;
  if (text == "pending" && live) return PermissionState::Pending;
  return PermissionState::Cancelled;
}

TaskStatus background_from(const std::string& text, bool live) {
  if (text == "completed") return TaskStatus::Completed;
  if (text == "failed") return TaskStatus::Failed;
  if ((text == "running" || text == "pending") && live) return TaskStatus::Running;
  return TaskStatus::Stopped;
}

// Takes the saved item's texts: a thread file's items are read once and dropped.
item::Tool restore_tool(SavedItem::Tool&& saved, bool live) {
  item::Tool tool;
  tool.id = std::move(saved.id);
  tool.name = std::move(saved.name);
  tool.result = std::move(saved.result);
  tool.state = tool_state_from(saved.state, live);
  if (saved.permission) {
    PermissionRequest request;
    request.input = saved.input;
    request.suggestions = std::move(saved.suggestions);
    request.permission = permission_from(*saved.permission, live);
    tool.permission = std::move(request);
  }
  if (saved.background) tool.background = background_from(*saved.background, live);
  if (saved.answers) {
    if (auto questions = ask_questions_from_input(saved.input)) {
      QuestionSet set(std::move(*questions));
      const auto& answers = *saved.answers;
      for (std::size_t i = 0; i < set.questions.size() && i < answers.size(); ++i) {
        set.answers[i] = answers[i];
        if (answers[i]) set.typed[i] = *answers[i];
      }
      set.shown = 0;
      for (std::size_t i = 0; i < set.questions.size(); ++i)
        if (!set.answers[i]) {
          set.shown = i;
          break;
        }
      tool.questions = std::move(set);
    }
  }
  tool.subagent = std::move(saved.subagent);
  if (!tool.subagent && is_subagent_tool_name(tool.name)) tool.subagent = SubagentProgress{};
  tool.subagent_tool_count = saved.subagent_tool_count;
  // Last: the permission and the questions above read it.
  tool.input = std::move(saved.input);
  return tool;
}

}  // namespace

std::string_view tool_state_text(ToolState state) {
  switch (state) {
    case ToolState::Running: return "running";
    case ToolState::Done: return "done";
    case ToolState::Error: break;
  }
  return "error";
}

std::string_view permission_state_text(PermissionState state) {
  switch (state) {
    case PermissionState::Pending: return "pending";
    case PermissionState::Allowed: return "allowed";
    case PermissionState::Denied: return "denied";
    case PermissionState::Cancelled: break;
  }
  return "cancelled";
}

std::string_view task_status_text(TaskStatus status) {
  switch (status) {
    case TaskStatus::Running: return "running";
    case TaskStatus::Completed: return "completed";
    case TaskStatus::Failed: return "failed";
    case TaskStatus::Stopped: break;
  }
  return "stopped";
}

TaskStatus parse_task_status(std::string_view text) {
  if (text == "running" || text == "pending") return TaskStatus::Running;
  if (text == "completed") return TaskStatus::Completed;
  if (text == "failed") return TaskStatus::Failed;
  return TaskStatus::Stopped;
}

std::string item::cut_notice_text(std::string text) { return text::cut_bytes(std::move(text), kNoticeTextBytes); }

TimelineItem restore_item(const SavedItem& saved, bool live) { return restore_item(SavedItem(saved), live); }

TimelineItem restore_item(SavedItem&& saved, bool live) {
  return std::visit(Overload{
                        [](SavedItem::User& u) {
                          return TimelineItem{item::User{std::move(u.text), std::move(u.attachments), u.at}};
                        },
                        [](SavedItem::Assistant& a) {
                          item::Assistant out;
                          out.shown = a.text.size();
                          out.text = std::move(a.text);
                          return TimelineItem{std::move(out)};
                        },
                        [live](SavedItem::Tool& t) { return TimelineItem{restore_tool(std::move(t), live)}; },
                        [](SavedItem::Notice& n) {
                          return TimelineItem{item::Notice{item::cut_notice_text(std::move(n.text)), n.error}};
                        },
                        [live](SavedItem::Question& q) {
                          item::Question out{std::move(q.title), std::move(q.message), std::move(q.options),
                                             q.confirm,         std::move(q.answer),  {}};
                          if (!live && !out.answer) out.answer = "No answer";
                          return TimelineItem{std::move(out)};
                        },
                        [](SavedItem::TaskEvent& e) {
                          return TimelineItem{item::TaskEvent{std::move(e.summary), parse_task_status(e.status)}};
                        },
                        [](SavedItem::TurnEnd& e) {
                          return TimelineItem{item::TurnEnd{e.cost, e.at, e.duration_ms}};
                        },
                    },
                    saved.kind);
}

SavedItem item_to_saved(const TimelineItem& item) {
  return std::visit(Overload{
                        [](const item::User& u) {
                          return SavedItem{SavedItem::User{u.text, u.attachments, u.at}};
                        },
                        [](const item::Assistant& a) { return SavedItem{SavedItem::Assistant{a.text}}; },
                        [](const item::Tool& t) {
                          SavedItem::Tool out;
                          out.id = t.id;
                          out.name = t.name;
                          out.input = t.input;
                          out.result = t.result;
                          out.state = std::string(tool_state_text(t.state));
                          if (t.permission) {
                            out.permission = std::string(permission_state_text(t.permission->permission));
                            if (t.permission->permission == PermissionState::Pending)
                              out.suggestions = t.permission->suggestions;
                          }
                          out.subagent_tool_count = t.subagent_tool_count;
                          if (t.questions) out.answers = t.questions->answers;
                          if (t.background) out.background = std::string(task_status_text(*t.background));
                          out.subagent = t.subagent.to_optional();
                          return SavedItem{std::move(out)};
                        },
                        [](const item::Notice& n) {
                          return SavedItem{SavedItem::Notice{n.error, n.text}};
                        },
                        [](const item::Question& q) {
                          return SavedItem{SavedItem::Question{q.title, q.message, q.options, q.confirm, q.answer}};
                        },
                        [](const item::TaskEvent& e) {
                          return SavedItem{SavedItem::TaskEvent{e.summary, std::string(task_status_text(e.status))}};
                        },
                        [](const item::TurnEnd& e) {
                          return SavedItem{SavedItem::TurnEnd{e.duration_ms, e.cost, e.at}};
                        },
                    },
                    item.kind);
}

std::vector<SavedItem> items_to_saved(const std::vector<TimelineItem>& items, std::size_t from) {
  std::vector<SavedItem> out;
  for (std::size_t i = from; i < items.size(); ++i) out.push_back(item_to_saved(items[i]));
  return out;
}

}  // namespace qc
