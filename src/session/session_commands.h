#pragma once
// A thread's commands carried out by its own session, for a thread whose agent runs here.

#include "session/thread_commands.h"

namespace qc {

class Session;

class SessionCommands final : public ThreadCommands {
 public:
  explicit SessionCommands(Session& session) : s_(session) {}

  bool runs_here() const override;
  bool made_on_host() const override;

  void send(std::string text, Attachments attachments) override;
  void queue(std::string text, Attachments attachments) override;
  void replace_queued(std::size_t index, std::string text, Attachments attachments) override;
  void remove_queued(std::size_t index) override;
  void move_queued(std::size_t from, std::size_t to) override;
  void steer_queued(std::size_t index) override;
  void continue_on_branch(std::string branch) override;

  void interrupt() override;
  void stop_task(const std::string& task_id) override;
  void stop_target(const StopTarget& target) override;
  void move_to_background(std::size_t item) override;
  bool restart_agent() override;

  void set_model(std::optional<std::string> model) override;
  void set_reasoning(ReasoningChoice choice) override;
  void set_fast_mode(bool on) override;
  void choose_access_mode(PermissionMode mode) override;
  void set_plan_mode(bool on) override;
  void toggle_plan_mode() override;

  void answer_permission(std::size_t item, PermissionDecision decision) override;
  void skip_questions(std::size_t item) override;
  void submit_question_answers(std::size_t item, std::vector<std::optional<std::string>> answers) override;
  void choose_question_option(std::size_t item, std::size_t option) override;
  bool toggle_question_option(std::size_t item, std::size_t option) override;
  void type_question_answer(std::size_t item, std::string text) override;
  void advance_question(std::size_t item) override;
  void previous_question(std::size_t item) override;
  void toggle_selection(std::uint64_t key, const std::string& text) override;
  void clear_selection(std::uint64_t key) override;

  void rename(std::string title) override;
  void pin(bool pinned) override;
  void snooze(std::optional<std::uint64_t> until, std::uint64_t now_ms) override;
  void settle() override;
  bool announce_delete() override { return true; }
  void wake(std::uint64_t now_ms) override;
  void unsettle(std::uint64_t now_ms) override;
  void dismiss_woke() override;
  void schedule_resume(std::uint64_t at_ms) override;
  void cancel_resume() override;

  void set_worktree(std::optional<Worktree> worktree) override;
  void set_worktree_plan(std::optional<WorktreePlan> plan) override;
  void set_worktree_base(std::string ref) override;
  void set_worktree_from_origin(bool on) override;
  bool set_setup_choice(git::SetupChoice choice) override;

  void toggle_turn_folded(std::size_t turn_end) override;
  void toggle_tool_expanded(std::size_t item) override;

 private:
  Session& s_;
};

}  // namespace qc
