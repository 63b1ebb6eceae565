#pragma once
// One operation on a host's thread, as a client sends it in an `action` message; tagged by
// "action". Positions (`ix`) and names are not checked here: the host settles them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "records/record_types.h"
#include "remote/protocol/upload.h"

namespace qc::remote {

struct ThreadActionSend {
  std::string text;
  std::vector<Upload> attachments;
  bool operator==(const ThreadActionSend&) const = default;
};
struct ThreadActionQueue {
  std::string text;
  std::vector<Upload> attachments;
  bool operator==(const ThreadActionQueue&) const = default;
};
struct ThreadActionSteerQueued {
  std::uint64_t ix = 0;  // in the thread's queue
  bool operator==(const ThreadActionSteerQueued&) const = default;
};
struct ThreadActionRemoveQueued {
  std::uint64_t ix = 0;  // in the thread's queue
  bool operator==(const ThreadActionRemoveQueued&) const = default;
};
struct ThreadActionInterrupt {
  bool operator==(const ThreadActionInterrupt&) const = default;
};
struct ThreadActionPermission {
  std::uint64_t ix = 0;   // the timeline item asking
  std::string decision;   // "allow", "always", "deny"; carried as written
  bool operator==(const ThreadActionPermission&) const = default;
};
struct ThreadActionAnswer {
  std::uint64_t ix = 0;
  std::uint64_t option = 0;
  bool operator==(const ThreadActionAnswer&) const = default;
};
struct ThreadActionAskSubmit {
  std::uint64_t ix = 0;
  std::vector<std::string> answers;  // one text per question, in order
  bool operator==(const ThreadActionAskSubmit&) const = default;
};
struct ThreadActionAskSkip {
  std::uint64_t ix = 0;
  bool operator==(const ThreadActionAskSkip&) const = default;
};
struct ThreadActionBackground {
  std::uint64_t ix = 0;
  bool operator==(const ThreadActionBackground&) const = default;
};
struct ThreadActionStopTask {
  std::string task_id;
  bool operator==(const ThreadActionStopTask&) const = default;
};
struct ThreadActionSetModel {
  std::optional<std::string> model;  // none: the instance's default
  bool operator==(const ThreadActionSetModel&) const = default;
};
struct ThreadActionSetPermissionMode {
  std::string mode;  // a permission mode's wire name
  bool operator==(const ThreadActionSetPermissionMode&) const = default;
};
struct ThreadActionSetReasoning {
  std::string reasoning;  // a reasoning choice's wire name
  bool operator==(const ThreadActionSetReasoning&) const = default;
};
struct ThreadActionSetFastMode {
  bool on = false;
  bool operator==(const ThreadActionSetFastMode&) const = default;
};
struct ThreadActionSettle {
  bool operator==(const ThreadActionSettle&) const = default;
};
struct ThreadActionUnsettle {
  bool operator==(const ThreadActionUnsettle&) const = default;
};
struct ThreadActionPin {
  bool pinned = false;
  bool operator==(const ThreadActionPin&) const = default;
};
struct ThreadActionSnooze {
  std::optional<std::uint64_t> until;  // milliseconds since the epoch; none wakes the thread
  bool operator==(const ThreadActionSnooze&) const = default;
};
struct ThreadActionRename {
  std::string title;
  bool operator==(const ThreadActionRename&) const = default;
};
struct ThreadActionCancelResume {
  bool operator==(const ThreadActionCancelResume&) const = default;
};
struct ThreadActionScheduleResume {
  std::uint64_t at = 0;  // milliseconds since the epoch
  bool operator==(const ThreadActionScheduleResume&) const = default;
};
struct ThreadActionDelete {
  bool operator==(const ThreadActionDelete&) const = default;
};

struct ThreadAction {
  using Send = ThreadActionSend;
  using Queue = ThreadActionQueue;
  using SteerQueued = ThreadActionSteerQueued;
  using RemoveQueued = ThreadActionRemoveQueued;
  using Interrupt = ThreadActionInterrupt;
  using Permission = ThreadActionPermission;
  using Answer = ThreadActionAnswer;
  using AskSubmit = ThreadActionAskSubmit;
  using AskSkip = ThreadActionAskSkip;
  using Background = ThreadActionBackground;
  using StopTask = ThreadActionStopTask;
  using SetModel = ThreadActionSetModel;
  using SetPermissionMode = ThreadActionSetPermissionMode;
  using SetReasoning = ThreadActionSetReasoning;
  using SetFastMode = ThreadActionSetFastMode;
  using Settle = ThreadActionSettle;
  using Unsettle = ThreadActionUnsettle;
  using Pin = ThreadActionPin;
  using Snooze = ThreadActionSnooze;
  using Rename = ThreadActionRename;
  using CancelResume = ThreadActionCancelResume;
  using ScheduleResume = ThreadActionScheduleResume;
  using Delete = ThreadActionDelete;

  // Declaration order = variant ordinal = tag order: "send", "queue", "steer_queued",
  // "remove_queued", "interrupt", "permission", "answer", "ask_submit", "ask_skip",
  // "background", "stop_task", "set_model", "set_permission_mode", "set_reasoning",
  // "set_fast_mode", "settle", "unsettle", "pin", "snooze", "rename", "cancel_resume",
  // "schedule_resume", "delete".
  using Kind = std::variant<Send, Queue, SteerQueued, RemoveQueued, Interrupt, Permission, Answer, AskSubmit, AskSkip,
                            Background, StopTask, SetModel, SetPermissionMode, SetReasoning, SetFastMode, Settle,
                            Unsettle, Pin, Snooze, Rename, CancelResume, ScheduleResume, Delete>;
  Kind kind;

  bool operator==(const ThreadAction&) const = default;

  std::string_view tag() const;

  // Appends the compact object, "action" first, then the members in declaration order.
  void serialize(std::string& out) const;
  // From the buffered value of an `action` message's `action` member: an object or an array,
  // its tag a text or the variant ordinal.
  static RecordResult<ThreadAction> deserialize(const json::Value& buffered);
};

}  // namespace qc::remote
