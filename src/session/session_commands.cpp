#include "session/session_commands.h"

#include "session/session.h"
#include "session/thread_rules.h"
#include "text/white_space.h"

namespace qc {

bool SessionCommands::runs_here() const { return true; }

bool SessionCommands::made_on_host() const { return false; }

// ---- messages ----

void SessionCommands::send(std::string text, Attachments attachments) {
  s_.send_message(std::move(text), std::move(attachments));
}

void SessionCommands::queue(std::string text, Attachments attachments) {
  if (s_.status == SessionStatus::Working || !s_.preparing) {
    s_.submit(std::move(text), std::move(attachments));
    return;
  }
  // The worktree is being made: the message waits as it would behind a running turn.
  if (text::is_blank(text) && attachments.empty()) return;
  s_.queue.push_back({std::move(text), std::move(attachments)});
  s_.notify();
}

void SessionCommands::replace_queued(std::size_t index, std::string text, Attachments attachments) {
  s_.replace_queued_message(index, std::move(text), std::move(attachments));
}

void SessionCommands::remove_queued(std::size_t index) { s_.remove_queued_message(index); }

void SessionCommands::move_queued(std::size_t from, std::size_t to) { s_.move_queued_message(from, to); }

void SessionCommands::steer_queued(std::size_t index) { s_.steer_queued(index); }

void SessionCommands::continue_on_branch(std::string branch) {
  // A worktree's branch is its own.
  if (s_.worktree || s_.worktree_plan || s_.branch == branch) return;
  s_.branch = std::move(branch);
  s_.notify();
}

// ---- the turn and the agent ----

void SessionCommands::interrupt() { s_.interrupt(); }

void SessionCommands::stop_task(const std::string& task_id) { s_.stop_task(task_id); }

void SessionCommands::stop_target(const StopTarget& target) { s_.stop_target(target); }

void SessionCommands::move_to_background(std::size_t item) { s_.move_to_background(item); }

bool SessionCommands::restart_agent() { return s_.restart_agent(); }

// ---- model and modes ----

void SessionCommands::set_model(std::optional<std::string> model) { s_.set_model(std::move(model)); }

void SessionCommands::set_reasoning(ReasoningChoice choice) { s_.set_reasoning(choice); }

void SessionCommands::set_fast_mode(bool on) { s_.set_fast_mode(on); }

void SessionCommands::choose_access_mode(PermissionMode mode) {
  if (s_.permission_mode == PermissionMode::Plan) {
    s_.mode_before_plan = mode;  // takes effect when plan mode ends
    s_.notify();
    return;
  }
  s_.set_permission_mode(mode);
}

void SessionCommands::set_plan_mode(bool on) {
  const bool plan = s_.permission_mode == PermissionMode::Plan;
  if (on == plan) return;
  if (on) {
    s_.mode_before_plan = s_.permission_mode;
    s_.set_permission_mode(PermissionMode::Plan);
  } else {
    s_.set_permission_mode(s_.mode_before_plan);
  }
}

void SessionCommands::toggle_plan_mode() { set_plan_mode(s_.permission_mode != PermissionMode::Plan); }

// ---- permission requests and questions ----

void SessionCommands::answer_permission(std::size_t item, PermissionDecision decision) {
  s_.answer_permission(item, decision);
}

void SessionCommands::skip_questions(std::size_t item) { s_.skip_questions(item); }

void SessionCommands::submit_question_answers(std::size_t item, std::vector<std::optional<std::string>> answers) {
  s_.submit_question_answers(item, std::move(answers));
}

void SessionCommands::choose_question_option(std::size_t item, std::size_t option) {
  s_.choose_question_option(item, option);
}

bool SessionCommands::toggle_question_option(std::size_t item, std::size_t option) {
  return s_.toggle_question_option(item, option);
}

void SessionCommands::type_question_answer(std::size_t item, std::string text) {
  s_.type_question_answer(item, std::move(text));
}

void SessionCommands::advance_question(std::size_t item) { s_.advance_question(item); }

void SessionCommands::previous_question(std::size_t item) {
  if (item >= s_.items.size()) return;
  auto* tool = s_.items[item].as<item::Tool>();
  if (!tool || !tool->questions || !tool->permission || tool->questions->shown == 0) return;
  --tool->questions->shown;
  s_.touch(item);
  s_.notify();
}

void SessionCommands::toggle_selection(std::uint64_t key, const std::string& text) { s_.toggle_selection(key, text); }

void SessionCommands::clear_selection(std::uint64_t key) { s_.clear_selection(key); }

// ---- the thread in the lists ----

void SessionCommands::rename(std::string title) { s_.rename(std::move(title)); }

void SessionCommands::pin(bool pinned) { pin_rule(s_, pinned); }

void SessionCommands::snooze(std::optional<std::uint64_t> until, std::uint64_t now_ms) {
  snooze_rule(s_, until, now_ms);
}

void SessionCommands::settle() { s_.settle(); }

void SessionCommands::wake(std::uint64_t now_ms) { wake_rule(s_, now_ms); }

void SessionCommands::unsettle(std::uint64_t now_ms) { unsettle_rule(s_, now_ms); }

void SessionCommands::dismiss_woke() {
  if (!s_.woke) return;
  s_.woke = false;
  s_.notify();
}

void SessionCommands::schedule_resume(std::uint64_t at_ms) { schedule_resume_rule(s_, at_ms); }

void SessionCommands::cancel_resume() { cancel_resume_rule(s_); }

// ---- the worktree of a thread not started yet ----

void SessionCommands::set_worktree(std::optional<Worktree> worktree) { s_.set_worktree(std::move(worktree)); }

void SessionCommands::set_worktree_plan(std::optional<WorktreePlan> plan) { s_.set_worktree_plan(std::move(plan)); }

void SessionCommands::set_worktree_base(std::string ref) {
  if (!s_.worktree_plan) return;
  s_.worktree_plan->base = std::move(ref);
  s_.notify();
}

void SessionCommands::set_worktree_from_origin(bool on) {
  if (!s_.worktree_plan) return;
  s_.worktree_plan->from_origin = on;
  s_.notify();
}

bool SessionCommands::set_setup_choice(git::SetupChoice choice) { return s_.set_setup_choice(choice); }

// ---- how the transcript shows it ----

void SessionCommands::toggle_turn_folded(std::size_t turn_end) {
  if (turn_end >= s_.items.size() || !s_.items[turn_end].is<item::TurnEnd>()) return;
  if (!s_.unfolded_turns.erase(turn_end)) s_.unfolded_turns.insert(turn_end);
  s_.notify();
}

void SessionCommands::toggle_tool_expanded(std::size_t item) {
  if (item >= s_.items.size()) return;
  auto* tool = s_.items[item].as<item::Tool>();
  if (!tool) return;
  tool->view_flag = !tool->view_flag;
  s_.touch(item);
  s_.notify();
}

}  // namespace qc
