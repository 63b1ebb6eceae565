// Sending the composer: answers, plan feedback, queue edits, delivery or the queue; the stash;
// steering a queued message; find in thread; the status line's action.
#include <algorithm>

#include "session/session.h"
#include "session/thread_commands.h"
#include "text/white_space.h"
#include "ui/chat/composer/send_rules.h"
#include "ui/chat/view/chat_view.h"
#include "ui/chat/composer/triggers.h"
#include "workspace/workspace.h"
#include "workspace/workspace_git_actions.h"

namespace qc::chat {

void ChatView::send_composer(bool alternate) {
  if (!session_) return;
  const ComposerFacts f = facts();
  const std::string t(text::trim(composer_text()));
  SendFacts sf;
  sf.trigger_active = active_trigger().has_value();
  sf.question_pending = f.question.has_value();
  sf.approval_pending = f.approval_waiting();
  sf.plan_pending = f.approval && f.plan_approval;
  sf.text_empty = t.empty();
  sf.attachments_empty = attachments_.empty();
  sf.editing_queued = editing_queued_.has_value();
  sf.busy = busy();
  sf.follow_up = settings_().follow_up;
  sf.alternate = alternate;

  switch (decide_send(sf)) {
    case SendStep::Nothing: return;
    case SendStep::AnswerQuestion:
      answer_question_from_composer();
      session_->commands().advance_question(*f.question);
      return;
    case SendStep::ApprovePlan: session_->commands().answer_permission(*f.approval, PermissionDecision::Allow); return;
    case SendStep::RefinePlan:
      set_composer_text("");
      session_->commands().answer_permission(*f.approval, PermissionDecision::Deny);
      session_->commands().send(t, {});
      return;
    case SendStep::ReplaceQueued: {
      auto atts = std::move(attachments_);
      attachments_.clear();
      set_composer_text("");
      const std::size_t k = *editing_queued_;
      editing_queued_.reset();
      session_->commands().replace_queued(k, t, std::move(atts));
      notify();
      return;
    }
    case SendStep::Deliver:
    case SendStep::Queue: {
      const bool now = decide_send(sf) == SendStep::Deliver;
      auto atts = std::move(attachments_);
      attachments_.clear();
      set_composer_text("");
      ThreadCommands& thread = session_->commands();
      if (auto branch = project_branch_for_send()) thread.continue_on_branch(*branch);
      if (now)
        thread.send(t, std::move(atts));
      else
        thread.queue(t, std::move(atts));
      dismissed_trigger_.reset();
      emit followEnd();
      notify();
      return;
    }
  }
}

void ChatView::implement_plan_in_new_thread(std::size_t item) {
  if (!session_ || item >= session_->items.size()) return;
  const auto* tool = session_->items[item].as<item::Tool>();
  if (!tool || !tool->permission || tool->permission->permission != PermissionState::Pending) return;
  std::string plan;
  if (tool->input.is_object())
    if (auto it = tool->input.find("plan"); it != tool->input.end() && it->is_string()) plan = it->get<std::string>();
  session_->commands().answer_permission(item, PermissionDecision::Deny);
  startPlanThread(QString::fromStdString(plan));
}

void ChatView::implementPlanInNewThread() {
  const ComposerFacts f = facts();
  if (f.approval && f.plan_approval) implement_plan_in_new_thread(*f.approval);
}

void ChatView::startPlanThread(const QString& plan) {
  emit implementPlanRequested(plan);
  if (workspace_ && session_) workspace_->implement_plan_in_new_thread(session_, plan.toStdString());
}

std::optional<std::string> ChatView::project_branch_for_send() const {
  if (!session_ || !workspace_) return std::nullopt;
  const auto project = workspace_->project_of(session_);
  if (!project) return std::nullopt;
  const auto& p = workspace_->projects()[*project];
  if (p.git && p.git->branch) return p.git->branch;
  const auto it = workspace_->git_actions().git_facts().find(p.path);
  if (it != workspace_->git_actions().git_facts().end() && it->second.branch) return it->second.branch;
  return std::nullopt;
}

void ChatView::steer_next_queued() {
  if (!session_ || session_->queue.empty()) return;
  session_->commands().steer_queued(0);
  notify();
}

void ChatView::edit_queued_message(std::size_t k) {
  if (!session_ || k >= session_->queue.size()) return;
  editing_queued_ = k;
  attachments_ = session_->queue[k].attachments;
  set_composer_text(session_->queue[k].text);
  emit focusComposer();
  notify();
}

void ChatView::cancel_queued_edit() {
  if (!editing_queued_) return;
  editing_queued_.reset();
  attachments_.clear();
  set_composer_text("");
  notify();
}

void ChatView::stash_composer() {
  const std::string text = composer_text();
  if (facts().question || (text::is_blank(text) && attachments_.empty())) {
    toggle_stash_panel();
    return;
  }
  stash_.push_back({text, std::move(attachments_), std::chrono::system_clock::now()});
  stashed_at_ = std::chrono::steady_clock::now();
  attachments_.clear();
  set_composer_text("");
  notify();
}

dock::StashState ChatView::stash_state() const {
  dock::StashState st;
  for (const auto& p : stash_) {
    dock::StashedPrompt d;
    d.text = p.text;
    for (const auto& a : p.attachments) d.attachments.push_back(a.string());
    d.created_ms = static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(p.created.time_since_epoch()).count());
    st.prompts.push_back(std::move(d));
  }
  st.open = stash_open_;
  st.selection = stash_selection_;
  st.stashed_at = stashed_at_;
  return st;
}

void ChatView::toggle_stash_panel() {
  stash_open_ = !stash_open_;
  stash_selection_ = stash_.empty() ? 0 : stash_.size() - 1;
  notify();
}

QMetaObject::Connection ChatView::on_stash_changed(QObject* context, std::function<void()> fn) {
  return connect(this, &ChatView::stashChanged, context, std::move(fn));
}

void ChatView::restore_stashed_prompt(std::size_t k) {
  if (k >= stash_.size()) return;
  StashedPrompt entry = std::move(stash_[k]);
  stash_.erase(stash_.begin() + static_cast<std::ptrdiff_t>(k));
  const std::string draft = composer_text();
  if (!text::is_blank(draft) || !attachments_.empty())
    stash_.push_back({draft, std::move(attachments_), std::chrono::system_clock::now()});
  attachments_ = std::move(entry.attachments);
  set_composer_text(entry.text);
  stash_open_ = false;
  emit focusComposer();
  notify();
}

void ChatView::delete_stashed_prompt(std::size_t k) {
  if (k >= stash_.size()) return;
  stash_.erase(stash_.begin() + static_cast<std::ptrdiff_t>(k));
  stash_selection_ = stash_.empty() ? 0 : std::min(stash_selection_, stash_.size() - 1);
  notify();
}

// ---- find ----

namespace {

bool item_matches_query(const TimelineItem& item, const std::string& query) {
  auto has = [&](std::string_view s) { return lower_text(s).find(query) != std::string::npos; };
  if (const auto* u = item.as<item::User>()) return has(u->text);
  if (const auto* a = item.as<item::Assistant>()) return has(a->text);
  if (const auto* t = item.as<item::Tool>()) {
    // A plan up for approval is read in its "plan" argument.
    if (t->name == "ExitPlanMode" && t->input.is_object())
      if (auto it = t->input.find("plan"); it != t->input.end() && it->is_string() && has(it->get<std::string>())) return true;
    return has(t->name) || (t->result && has(*t->result));
  }
  if (const auto* n = item.as<item::Notice>()) return has(n->text);
  if (const auto* q = item.as<item::Question>()) return has(q->title);
  if (const auto* e = item.as<item::TaskEvent>()) return has(e->summary);
  return false;
}

}  // namespace

void ChatView::open_find() {
  if (!find_) find_ = FindState{};
  update_find_matches();
  notify();
}

void ChatView::setFindQuery(const QString& query) {
  if (!find_) return;
  find_->query = query.toStdString();
  find_->current = 0;
  update_find_matches();
  if (!find_->matches.empty()) emit scrollToItem(static_cast<int>(find_->matches[find_->current]));
  notify();
}

void ChatView::update_find_matches() {
  if (!find_) return;
  find_->matches.clear();
  const std::string q = lower_text(text::trim(find_->query));
  if (q.empty() || !session_) return;
  for (std::size_t i = 0; i < session_->items.size(); ++i)
    if (item_matches_query(session_->items[i], q)) find_->matches.push_back(i);
  if (find_->current >= find_->matches.size()) find_->current = find_->matches.empty() ? 0 : find_->matches.size() - 1;
}

void ChatView::jumpToMatch(bool forward) {
  if (!find_ || find_->matches.empty()) return;
  const std::size_t n = find_->matches.size();
  find_->current = forward ? (find_->current + 1) % n : (find_->current + n - 1) % n;
  emit scrollToItem(static_cast<int>(find_->matches[find_->current]));
  notify();
}

QString ChatView::find_status() const {
  if (!find_ || text::is_blank(find_->query)) return {};
  if (find_->matches.empty()) return QStringLiteral("No matches");
  return QStringLiteral("%1 of %2").arg(find_->current + 1).arg(find_->matches.size());
}

// ---- the status line ----

void ChatView::statusLineAction() {
  if (!session_) return;
  const std::uint64_t now = now_ms();
  if (session_->snoozed_until && *session_->snoozed_until > now)
    session_->commands().wake(now);
  else if (session_->settled)
    session_->commands().unsettle(now);
  notify();
}

}  // namespace qc::chat
