// Sending the composer: answers, plan feedback, queue edits, delivery or the queue; steering a
// queued message; a plan implemented in a new thread.
#include <algorithm>

#include "session/session.h"
#include "session/thread_commands.h"
#include "text/white_space.h"
#include "ui/chat/composer/send_rules.h"
#include "ui/chat/view/chat_view.h"
#include "workspace/workspace.h"
#include "workspace/workspace_git_actions.h"

namespace qc::chat {

bool ComposerModel::busy() const {
  const Session* session = view_.session();
  return session && (session->status == SessionStatus::Working || session->preparing);
}

void ComposerModel::send(bool alternate) {
  Session* session = view_.session();
  if (!session) return;
  const ComposerFacts f = view_.facts();
  const std::string t(text::trim(text()));
  SendFacts sf;
  sf.trigger_active = view_.menu().active_trigger().has_value();
  sf.question_pending = f.question.has_value();
  sf.approval_pending = f.approval_waiting();
  sf.plan_pending = f.approval && f.plan_approval;
  sf.text_empty = t.empty();
  sf.attachments_empty = attachments_.empty();
  sf.editing_queued = editing_queued_.has_value();
  sf.busy = busy();
  sf.follow_up = view_.settings().follow_up;
  sf.alternate = alternate;

  switch (decide_send(sf)) {
    case SendStep::Nothing: return;
    case SendStep::AnswerQuestion:
      answer_question();
      session->commands().advance_question(*f.question);
      return;
    case SendStep::ApprovePlan: session->commands().answer_permission(*f.approval, PermissionDecision::Allow); return;
    case SendStep::RefinePlan:
      set_text("");
      session->commands().answer_permission(*f.approval, PermissionDecision::Deny);
      session->commands().send(t, {});
      return;
    case SendStep::ReplaceQueued: {
      auto atts = std::move(attachments_);
      attachments_.clear();
      set_text("");
      const std::size_t k = *editing_queued_;
      editing_queued_.reset();
      session->commands().replace_queued(k, t, std::move(atts));
      view_.notify();
      return;
    }
    case SendStep::Deliver:
    case SendStep::Queue: {
      const bool now = decide_send(sf) == SendStep::Deliver;
      auto atts = std::move(attachments_);
      attachments_.clear();
      set_text("");
      ThreadCommands& thread = session->commands();
      if (auto branch = project_branch_for_send()) thread.continue_on_branch(*branch);
      if (now)
        thread.send(t, std::move(atts));
      else
        thread.queue(t, std::move(atts));
      view_.menu().forget_dismissal();
      emit view_.followEnd();
      view_.notify();
      return;
    }
  }
}

std::optional<std::string> ComposerModel::project_branch_for_send() const {
  const Session* session = view_.session();
  Workspace* workspace = view_.workspace();
  if (!session || !workspace) return std::nullopt;
  const auto project = workspace->project_of(session);
  if (!project) return std::nullopt;
  const auto& p = workspace->projects()[*project];
  if (p.git && p.git->branch) return p.git->branch;
  const auto& facts = workspace->git_actions().git_facts();
  const auto it = facts.find(p.path);
  if (it != facts.end() && it->second.branch) return it->second.branch;
  return std::nullopt;
}

void ComposerModel::steer_next_queued() {
  Session* session = view_.session();
  if (!session || session->queue.empty()) return;
  session->commands().steer_queued(0);
  view_.notify();
}

void ComposerModel::edit_queued_message(std::size_t k) {
  Session* session = view_.session();
  if (!session || k >= session->queue.size()) return;
  editing_queued_ = k;
  set_draft(session->queue[k].text, session->queue[k].attachments);
  emit view_.focusComposer();
  view_.notify();
}

void ComposerModel::cancel_queued_edit() {
  if (!editing_queued_) return;
  editing_queued_.reset();
  attachments_.clear();
  set_text("");
  view_.notify();
}

void ComposerModel::implement_plan_in_new_thread(std::size_t item) {
  Session* session = view_.session();
  if (!session || item >= session->items.size()) return;
  const auto* tool = session->items[item].as<item::Tool>();
  if (!tool || !tool->permission || tool->permission->permission != PermissionState::Pending) return;
  std::string plan;
  if (tool->input.is_object())
    if (auto it = tool->input.find("plan"); it != tool->input.end() && it->is_string()) plan = it->get<std::string>();
  session->commands().answer_permission(item, PermissionDecision::Deny);
  startPlanThread(QString::fromStdString(plan));
}

void ComposerModel::implement_waiting_plan() {
  const ComposerFacts f = view_.facts();
  if (f.approval && f.plan_approval) implement_plan_in_new_thread(*f.approval);
}

void ComposerModel::startPlanThread(const QString& plan) {
  emit view_.implementPlanRequested(plan);
  Workspace* workspace = view_.workspace();
  Session* session = view_.session();
  if (workspace && session) workspace->implement_plan_in_new_thread(session, plan.toStdString());
}

}  // namespace qc::chat
