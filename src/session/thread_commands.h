#pragma once
// What a view does to one thread. Views call these and never write the session's fields or build
// the link's messages themselves, so a thread that a linked machine runs can be given commands of
// its own (each operation relayed as a thread action) without any view changing.
// `Session::commands()` gives a thread's commands.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "git/worktree_flow.h"
#include "session/session_types.h"

namespace qc {

class ThreadCommands {
 public:
  using Attachments = std::vector<std::filesystem::path>;

  virtual ~ThreadCommands() = default;

  // ---- where the thread runs ----
  // Its agent and folder are on this machine: its files, refs and diffs are read here and its
  // queued messages are reordered and edited in place.
  virtual bool runs_here() const = 0;
  // A thread that a linked machine runs, once that machine has made it.
  virtual bool made_on_host() const = 0;

  // ---- messages ----
  // Delivers now: starts a turn, or steers the running one.
  virtual void send(std::string text, Attachments attachments) = 0;
  // Waits behind the running turn or the worktree being made; goes at once when there is neither.
  virtual void queue(std::string text, Attachments attachments) = 0;
  virtual void replace_queued(std::size_t index, std::string text, Attachments attachments) = 0;
  virtual void remove_queued(std::size_t index) = 0;
  virtual void move_queued(std::size_t from, std::size_t to) = 0;
  // Sends queued message `index` into the running turn; it leaves the queue once it went out.
  virtual void steer_queued(std::size_t index) = 0;
  // The branch of the project's checkout that the thread's messages go out on from now on; a
  // thread in a worktree, or with one planned, keeps its own.
  virtual void continue_on_branch(std::string branch) = 0;

  // ---- the turn and the agent ----
  virtual void interrupt() = 0;
  virtual void stop_task(const std::string& task_id) = 0;
  virtual void stop_target(const StopTarget& target) = 0;
  virtual void move_to_background(std::size_t item) = 0;
  // False when the agent is busy or not running.
  virtual bool restart_agent() = 0;

  // ---- model and modes ----
  virtual void set_model(std::optional<std::string> model) = 0;
  virtual void set_reasoning(ReasoningChoice choice) = 0;
  virtual void set_fast_mode(bool on) = 0;
  // In plan mode the chosen mode is the one leaving plan mode returns to.
  virtual void choose_access_mode(PermissionMode mode) = 0;
  // Entering plan mode remembers the mode to return to; leaving it returns there.
  virtual void set_plan_mode(bool on) = 0;
  virtual void toggle_plan_mode() = 0;

  // ---- permission requests and questions (by the item that asks) ----
  virtual void answer_permission(std::size_t item, PermissionDecision decision) = 0;
  virtual void skip_questions(std::size_t item) = 0;
  virtual void submit_question_answers(std::size_t item, std::vector<std::optional<std::string>> answers) = 0;
  virtual void choose_question_option(std::size_t item, std::size_t option) = 0;
  // False when the shown question has no such option.
  virtual bool toggle_question_option(std::size_t item, std::size_t option) = 0;
  virtual void type_question_answer(std::size_t item, std::string text) = 0;
  virtual void advance_question(std::size_t item) = 0;
  // Back to the question before the shown one of a card still waiting.
  virtual void previous_question(std::size_t item) = 0;
  virtual void toggle_selection(std::uint64_t key, const std::string& text) = 0;
  virtual void clear_selection(std::uint64_t key) = 0;

  // ---- the thread in the lists ----
  virtual void rename(std::string title) = 0;
  virtual void pin(bool pinned) = 0;
  // `until` none wakes the thread.
  virtual void snooze(std::optional<std::uint64_t> until, std::uint64_t now_ms) = 0;
  virtual void settle() = 0;
  // The thread is being deleted here; a linked machine is asked to delete its own. False when
  // that could not be asked, and the thread stays.
  virtual bool announce_delete() = 0;
  // The snooze ends.
  virtual void wake(std::uint64_t now_ms) = 0;
  virtual void unsettle(std::uint64_t now_ms) = 0;
  // The mark of a thread that woke from a snooze goes.
  virtual void dismiss_woke() = 0;
  virtual void schedule_resume(std::uint64_t at_ms) = 0;
  virtual void cancel_resume() = 0;

  // ---- the worktree of a thread not started yet ----
  virtual void set_worktree(std::optional<Worktree> worktree) = 0;
  virtual void set_worktree_plan(std::optional<WorktreePlan> plan) = 0;
  // The ref the planned worktree starts from, and whether from origin's copy of it.
  virtual void set_worktree_base(std::string ref) = 0;
  virtual void set_worktree_from_origin(bool on) = 0;
  // The setup card's choice; false when no worktree is being made.
  virtual bool set_setup_choice(git::SetupChoice choice) = 0;

  // ---- how the transcript shows it (kept with the thread) ----
  virtual void toggle_turn_folded(std::size_t turn_end) = 0;
  // A tool entry's details, or a plan's whole text.
  virtual void toggle_tool_expanded(std::size_t item) = 0;
};

}  // namespace qc
