#include "ui/chat/composer/send_rules.h"

namespace qc::chat {

bool deliver_now(bool busy, FollowUp follow_up, bool alternate) {
  return !busy || ((follow_up == FollowUp::Steer) != alternate);
}

SendStep decide_send(const SendFacts& f) {
  if (f.trigger_active) return SendStep::Nothing;
  if (f.question_pending) return SendStep::AnswerQuestion;
  if (f.approval_pending) return SendStep::Nothing;
  if (f.plan_pending) return f.text_empty ? SendStep::ApprovePlan : SendStep::RefinePlan;
  if (f.text_empty && f.attachments_empty) return SendStep::Nothing;
  if (f.editing_queued) return SendStep::ReplaceQueued;
  return deliver_now(f.busy, f.follow_up, f.alternate) ? SendStep::Deliver : SendStep::Queue;
}

}  // namespace qc::chat
