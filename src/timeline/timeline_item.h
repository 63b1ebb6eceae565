#pragma once
// One live item of a thread's transcript, and its conversion from and to the saved item of
// the thread file.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/heap_optional.h"
#include "json/json.h"
#include "records/saved_item.h"
#include "records/subagent_progress.h"
#include "text/shared_text.h"
#include "timeline/agent_questions.h"
#include "timeline/stream_reveal.h"

namespace qc {

enum class ToolState : std::uint8_t { Running, Done, Error };
enum class PermissionState : std::uint8_t { Pending, Allowed, Denied, Cancelled };
enum class TaskStatus : std::uint8_t { Running, Completed, Failed, Stopped };

std::string_view tool_state_text(ToolState state);              // "running", "done", "error"
std::string_view permission_state_text(PermissionState state);  // "pending", "allowed", ...
std::string_view task_status_text(TaskStatus status);           // "running", "completed", ...
// "running" and "pending" give running, "completed" and "failed" themselves, anything else stopped.
TaskStatus parse_task_status(std::string_view text);

// The agent's request for the user's permission before a tool runs.
struct PermissionRequest {
  std::string request_id;
  json::Value input;
  // What "always allow" would grant, kept so that the card can show it before the user picks it.
  std::vector<json::Value> suggestions;
  PermissionState permission = PermissionState::Pending;
};

// The questions of one question-tool call and the user's progress through them.
struct QuestionSet {
  std::vector<AskQuestion> questions;
  std::vector<std::vector<std::size_t>> chosen;  // per question, in the order chosen
  std::vector<std::string> typed;                // per question
  std::vector<std::optional<std::string>> answers;
  std::size_t shown = 0;

  explicit QuestionSet(std::vector<AskQuestion> qs = {})
      : questions(std::move(qs)), chosen(questions.size()), typed(questions.size()), answers(questions.size()) {}
};

namespace item {

struct User {
  std::string text;
  std::vector<std::string> attachments;  // display names
  std::uint64_t at = 0;                  // milliseconds since the epoch
};
struct Assistant {
  // Shared with the saved snapshots taken of it while it streams, which copy none of it.
  text::SharedText text;
  std::size_t shown = 0;   // bytes of `text` passed to the view
  ParagraphReveal reveal;  // where the "paragraphs" scan stopped
};
struct Tool {
  std::string id;
  std::string name;
  json::Value input;
  std::string partial_input;  // argument text still streaming in
  std::optional<text::SharedText> result;  // shared with saved snapshots, like a reply's text
  ToolState state = ToolState::Running;
  // The rare parts live on the heap, so that a long transcript of plain tool calls stays small.
  HeapOptional<PermissionRequest> permission;
  HeapOptional<QuestionSet> questions;
  std::optional<TaskStatus> background;
  HeapOptional<SubagentProgress> subagent;
  HeapOptional<std::string> background_task_id;
  std::uint64_t subagent_tool_count = 0;
  bool view_flag = false;
  bool opened_by_request = false;
};
struct Notice {
  std::string text;
  bool error = false;
};
// What a notice keeps of a text an agent or a file hands it: a few KiB, ending in "…" when cut,
// so no output can grow a notice past what the view can lay out.
inline constexpr std::size_t kNoticeTextBytes = 8 * 1024;
std::string cut_notice_text(std::string text);
struct Question {
  std::string title;
  std::optional<std::string> message;
  std::vector<std::string> options;
  bool confirm = false;
  std::optional<std::string> answer;
  std::string request_id;  // empty after a restore
};
struct TaskEvent {
  std::string summary;
  TaskStatus status = TaskStatus::Completed;
};
struct TurnEnd {
  std::optional<double> cost;
  std::uint64_t at = 0;
  std::uint64_t duration_ms = 0;
};

}  // namespace item

struct TimelineItem {
  using Kind = std::variant<item::User, item::Assistant, item::Tool, item::Notice, item::Question, item::TaskEvent,
                            item::TurnEnd>;
  Kind kind;

  template <class T>
  T* as() {
    return std::get_if<T>(&kind);
  }
  template <class T>
  const T* as() const {
    return std::get_if<T>(&kind);
  }
  template <class T>
  bool is() const {
    return std::holds_alternative<T>(kind);
  }
};

// A saved item as a live one. Without `live` (a thread read from its own file) nothing runs or
// waits any more: a running tool ends in error, a pending permission is cancelled, an open
// question is answered "No answer". An assistant text is shown whole.
TimelineItem restore_item(const SavedItem& saved, bool live);
TimelineItem restore_item(SavedItem&& saved, bool live);  // takes its texts

// The saved form: permission suggestions only while the request is pending, `answers` when the
// call has questions.
SavedItem item_to_saved(const TimelineItem& item);
std::vector<SavedItem> items_to_saved(const std::vector<TimelineItem>& items, std::size_t from = 0);

}  // namespace qc
