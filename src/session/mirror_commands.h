#pragma once
// The commands of a thread that a linked machine runs: each operation goes to the host as one
// thread action and changes nothing here (the host's reports bring its outcome back), except the
// choices a thread not made there yet keeps for its create. While the link is not welcomed an
// operation is refused where the user sees it; while the create is awaited it is held, and sent
// once the host made the thread.

#include <cstdint>
#include <list>
#include <memory>

#include "session/session_commands.h"
#include "session/thread_commands.h"

namespace qc::jobs {
class Jobs;
}

namespace qc::remote {
struct ThreadAction;
}

namespace qc {

class MirrorCommands final : public ThreadCommands {
 public:
  // Attachments are read through `jobs`; without them in place.
  MirrorCommands(Session& session, jobs::Jobs* jobs);
  ~MirrorCommands() override;

  bool runs_here() const override { return false; }
  bool made_on_host() const override;

  void send(std::string text, Attachments attachments) override;
  void queue(std::string text, Attachments attachments) override;
  void replace_queued(std::size_t, std::string, Attachments) override {}
  void remove_queued(std::size_t index) override;
  void move_queued(std::size_t, std::size_t) override {}
  void steer_queued(std::size_t index) override;
  void continue_on_branch(std::string) override {}  // the host records its own checkout's

  void interrupt() override;
  void stop_task(const std::string& task_id) override;
  void stop_target(const StopTarget& target) override;
  void move_to_background(std::size_t item) override;
  bool restart_agent() override { return false; }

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
  // The card's choices while they are made are the view's, kept here as for a local thread.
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
  bool announce_delete() override;
  void wake(std::uint64_t now_ms) override;
  void unsettle(std::uint64_t now_ms) override;
  void dismiss_woke() override;
  void schedule_resume(std::uint64_t at_ms) override;
  void cancel_resume() override;

  // A worktree is asked for with the create; the host keeps the thread's afterwards.
  void set_worktree(std::optional<Worktree>) override {}
  void set_worktree_plan(std::optional<WorktreePlan> plan) override;
  void set_worktree_base(std::string ref) override;
  void set_worktree_from_origin(bool on) override;
  bool set_setup_choice(git::SetupChoice) override { return false; }

  void toggle_turn_folded(std::size_t turn_end) override;
  void toggle_tool_expanded(std::size_t item) override;

 private:
  struct PendingSend;
  // Sends the action, or holds it until the host has made the thread; false, and the user is
  // told, when the link is not welcomed.
  bool forward_to_host(remote::ThreadAction action);
  bool welcomed() const;
  void refuse();
  // The mirror's road of a message: its files read, then a create, an action, or held.
  void send_to_host(std::string text, Attachments attachments, bool queue);
  void flush_sends();
  void deliver(PendingSend& send);

  Session& s_;
  jobs::Jobs* jobs_;
  SessionCommands view_;  // the transcript's and the cards' own state
  std::list<std::shared_ptr<PendingSend>> sends_;  // no block held while empty, as a deque would
};

// The create requests' reference counter, process-wide: the next value a create takes (from 1).
std::uint64_t peek_create_reference();

}  // namespace qc
