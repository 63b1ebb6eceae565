#pragma once
// The session's side of a thread worktree: making it while the first message waits (with the
// progress the setup card shows and the user's choice to work locally or cancel), naming its
// branch afterwards, and bringing it back when its folder vanished. The session reaches in
// through a small interface; all git work runs in the repository's lane.

#include <QtCore/QObject>

#include <any>
#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "core/settings_enums.h"
#include "git/branch_names.h"
#include "git/worktrees.h"
#include "jobs/jobs.h"
#include "records/worktree.h"

namespace qc::git {

enum class SetupChoice : std::uint8_t { Cancel = 0, WorkLocally = 1, Proceed = 2 };

struct SetupStep {
  std::uint8_t id = 0;
  SetupState state = SetupState::Pending;
  std::optional<std::chrono::steady_clock::time_point> started;
  std::optional<std::chrono::steady_clock::time_point> finished;
};

// Steps 0 to 3, pending.
inline std::array<SetupStep, 4> numbered_steps() {
  std::array<SetupStep, 4> steps;
  for (std::uint8_t i = 0; i < steps.size(); ++i) steps[i].id = i;
  return steps;
}

struct WorktreeSetup {
  std::array<SetupStep, 4> steps = numbered_steps();
  std::string base;
  std::optional<std::string> branch;
  std::optional<std::string> path;
  std::optional<std::string> error;
  std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
  bool stopped = false;
  SetupChoice choice = SetupChoice::Proceed;
};

// Sets one step's state with its times (done and failed also stamp a missing start).
void apply_setup_progress(WorktreeSetup& setup, std::uint8_t step, SetupState state);

// The message the send path holds while git works: its text and whatever else the session sends.
struct HeldMessage {
  std::string text;
  std::any attachments;
};

// The project's branch naming settings, when its text model is set.
struct BranchNamingSettings {
  BranchNaming mode = BranchNaming::Static;
  std::string prefix;
  std::string instructions;
};

// What the flow needs of the session. Every call comes on the session's (UI) thread.
class WorktreeSessionHost {
 public:
  virtual ~WorktreeSessionHost() = default;
  virtual std::filesystem::path project() const = 0;
  virtual std::filesystem::path cwd() const = 0;
  virtual void set_cwd(const std::filesystem::path& cwd) = 0;
  virtual std::optional<Worktree> worktree() const = 0;
  virtual void set_worktree(const std::optional<Worktree>& worktree) = 0;
  // Status working, the turn's start now, its cost from zero.
  virtual void begin_turn() = 0;
  // Status idle, no turn start.
  virtual void go_idle() = 0;
  virtual void start_agent() = 0;
  // Drops the running agent, its pump and its pending controls (a fresh one starts in `cwd`).
  virtual void drop_agent() = 0;
  virtual void start_turn_snapshot() = 0;
  virtual void write_turn(const HeldMessage& message) = 0;
  virtual void add_error_notice(const std::string& text) = 0;
  virtual std::optional<BranchNamingSettings> branch_naming() const = 0;
  virtual void notify() = 0;
};

class WorktreeFlow : public QObject {
  Q_OBJECT
 public:
  WorktreeFlow(WorktreeSessionHost& host, jobs::Jobs& jobs, TextModelPrompt model,
               std::function<std::optional<std::filesystem::path>()> worktrees = nullptr, QObject* parent = nullptr);

  // The send path, once the message is in the timeline: brings a vanished worktree back, or makes
  // the planned one (the plan is taken), and holds the message meanwhile. False when neither
  // applies and the caller delivers at once.
  bool on_send(std::optional<WorktreePlan>& plan, HeldMessage message);

  // The setup card's buttons; taken only while the worktree is being made.
  bool set_choice(SetupChoice choice);

  bool preparing() const { return preparing_; }
  const std::optional<WorktreeSetup>& setup() const { return setup_; }

 private:
  void start_creation(WorktreePlan plan, HeldMessage message);
  void start_restore(HeldMessage message);
  void apply_worktree_result(HeldMessage message, WorktreeOutcome outcome);
  void apply_worktree_restore(HeldMessage message, std::optional<std::string> failure);
  void deliver(const HeldMessage& message);
  void stop_after_cancel();
  void apply_progress(std::uint8_t step, SetupState state);

  WorktreeSessionHost& host_;
  jobs::Jobs& jobs_;
  TextModelPrompt model_;
  std::function<std::optional<std::filesystem::path>()> worktrees_;
  bool preparing_ = false;
  std::optional<WorktreeSetup> setup_;
};

}  // namespace qc::git
