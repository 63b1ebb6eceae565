#pragma once
// What a send of the composer does, from the thread's pending requests, the queue edit under
// way and whether the turn is running.
#include "core/settings_enums.h"

namespace qc::chat {

struct SendFacts {
  bool trigger_active = false;    // Enter belongs to the completion menu
  bool question_pending = false;  // a multiple-question prompt waits
  bool approval_pending = false;  // a tool approval other than the plan's waits
  bool plan_pending = false;      // the plan ("ExitPlanMode") waits for approval
  bool text_empty = true;         // after trimming
  bool attachments_empty = true;
  bool editing_queued = false;
  bool busy = false;  // working, or preparing
  FollowUp follow_up = FollowUp::Queue;
  bool alternate = false;  // Ctrl+Enter, Ctrl-click: the opposite of the setting
};

enum class SendStep {
  Nothing,
  AnswerQuestion,  // the typed answer, then the prompt's answers go
  RefinePlan,      // deny the plan, send the text as feedback
  ApprovePlan,     // allow the plan
  ReplaceQueued,   // the edited queued message takes its place
  Deliver,         // now (starts a turn, or steers the running one)
  Queue,           // waits for the turn's end
};

SendStep decide_send(const SendFacts& facts);

// Whether a message goes out now: always when idle; when busy, when steering is what the
// setting and the gesture together ask for.
bool deliver_now(bool busy, FollowUp follow_up, bool alternate);

}  // namespace qc::chat
