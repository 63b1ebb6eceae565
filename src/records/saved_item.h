#pragma once
// One timeline item of a thread as it is saved and sent to linked machines, tagged by `type`.
// The compact written form is deterministic: it doubles as the item's fingerprint.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "records/record_reader.h"
#include "records/subagent_progress.h"
#include "text/shared_text.h"

namespace qc {

namespace records {
struct TextSplice;  // records/record_writer.h
}  // namespace records

struct SavedItemUser {
  std::string text;
  std::vector<std::string> attachments;  // display names, in attachment order
  std::uint64_t at = 0;
  bool operator==(const SavedItemUser&) const = default;
};
struct SavedItemAssistant {
  text::SharedText text;  // shared with the live thread's, so a snapshot copies no reply
  bool operator==(const SavedItemAssistant&) const = default;
};
struct SavedItemTool {
  std::string id;
  std::string name;
  json::Value input;                      // as the agent sent it
  std::optional<text::SharedText> result;  // none while there is no output; shared like a reply's text
  std::string state;                      // "running", "done", "error"
  std::optional<std::string> permission;  // none, "pending", "allowed", "denied", "cancelled"
  std::vector<json::Value> suggestions;   // written only when not empty
  std::uint64_t subagent_tool_count = 0;
  std::optional<std::vector<std::optional<std::string>>> answers;  // one per question
  std::optional<std::string> background;                           // "running", "completed", "failed", "stopped"
  std::optional<SubagentProgress> subagent;
  bool operator==(const SavedItemTool&) const = default;
};
struct SavedItemNotice {
  bool error = false;
  std::string text;
  bool operator==(const SavedItemNotice&) const = default;
};
struct SavedItemTaskEvent {
  std::string summary;
  std::string status;  // "running", "completed", "failed", "stopped"
  bool operator==(const SavedItemTaskEvent&) const = default;
};
struct SavedItemQuestion {
  std::string title;
  std::optional<std::string> message;
  std::vector<std::string> options;
  bool confirm = false;
  std::optional<std::string> answer;  // none while open
  bool operator==(const SavedItemQuestion&) const = default;
};
struct SavedItemTurnEnd {
  std::uint64_t duration_ms = 0;
  std::optional<double> cost;  // US dollars; none without a figure (a non-finite one is written as null)
  std::uint64_t at = 0;
  bool operator==(const SavedItemTurnEnd&) const = default;
};

struct SavedItem {
  using User = SavedItemUser;
  using Assistant = SavedItemAssistant;
  using Tool = SavedItemTool;
  using Notice = SavedItemNotice;
  using TaskEvent = SavedItemTaskEvent;
  using Question = SavedItemQuestion;
  using TurnEnd = SavedItemTurnEnd;

  // Declaration order = tag order: "user", "assistant", "tool", "notice", "task_event",
  // "question", "turn_end".
  using Kind = std::variant<User, Assistant, Tool, Notice, TaskEvent, Question, TurnEnd>;
  Kind kind;

  bool operator==(const SavedItem&) const = default;

  std::string_view tag() const;

  // Appends the compact object: `type` first, then the kind's fields. With `splices`, long
  // texts are left out for the caller to stream in (records::TextSplice).
  void serialize(std::string& out, std::vector<records::TextSplice>* splices = nullptr) const;
  // The compact written form alone (the item's fingerprint text).
  std::string serialize() const;
  QC_RECORD_READERS(SavedItem)
};

namespace records {
extern const Shape saved_item_shape;
}  // namespace records

records::Status take(json::Value& v, SavedItem& out);
// A list of items in timeline order; one bad element fails the list.
records::Status take(json::Value& v, std::vector<SavedItem>& out);
// Appends the items as a JSON array (`splices` as for SavedItem::serialize).
void serialize_items(std::string& out, const std::vector<SavedItem>& items,
                     std::vector<records::TextSplice>* splices = nullptr);

// An item as a thread restored from its own file takes it back: nothing runs or waits any more.
// Tool state "done" stays, any other becomes "error"; permission "allowed" and "denied" stay,
// any other becomes "cancelled" (none stays none); background "completed" and "failed" stay,
// any other becomes "stopped"; a task event "running" or "pending" is "running", "completed" and
// "failed" stay, any other is "stopped"; an open question is answered "No answer"; a subagent
// tool without progress gets an empty one (`started` 0). Items of a thread still running on
// another machine are taken as they are, without this.
SavedItem restore_saved_item(SavedItem item);

}  // namespace qc
