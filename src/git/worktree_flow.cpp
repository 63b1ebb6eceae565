#include "git/worktree_flow.h"

#include "jobs/mailbox.h"

#include <QtCore/QMetaObject>

#include <sys/stat.h>

#include "git/git_jobs.h"
#include "text/white_space.h"

namespace qc::git {

namespace {

using Clock = std::chrono::steady_clock;

bool folder_missing(const std::filesystem::path& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) != 0;
}

}  // namespace

void apply_setup_progress(WorktreeSetup& setup, std::uint8_t step, SetupState state) {
  for (auto& s : setup.steps) {
    if (s.id != step) continue;
    s.state = state;
    const auto now = Clock::now();
    if (state == SetupState::Running) s.started = now;
    if (state == SetupState::Done || state == SetupState::Failed) {
      if (!s.started) s.started = now;
      s.finished = now;
    }
  }
}

WorktreeFlow::WorktreeFlow(WorktreeSessionHost& host, jobs::Jobs& jobs, TextModelPrompt model,
                           std::function<std::optional<std::filesystem::path>()> worktrees, QObject* parent)
    : QObject(parent), host_(host), jobs_(jobs), model_(std::move(model)), worktrees_(std::move(worktrees)) {
  if (!worktrees_) worktrees_ = [] { return git::worktrees_dir(); };
}

bool WorktreeFlow::on_send(std::optional<WorktreePlan>& plan, HeldMessage message) {
  if (!preparing_) setup_.reset();
  if (auto worktree = host_.worktree(); worktree && folder_missing(worktree->root)) {
    start_restore(std::move(message));
    return true;
  }
  if (plan) {
    WorktreePlan taken = std::move(*plan);
    plan.reset();
    start_creation(std::move(taken), std::move(message));
    return true;
  }
  return false;
}

bool WorktreeFlow::set_choice(SetupChoice choice) {
  if (!setup_ || !preparing_) return false;
  setup_->choice = choice;
  host_.notify();
  return true;
}

void WorktreeFlow::start_creation(WorktreePlan plan, HeldMessage message) {
  host_.begin_turn();
  preparing_ = true;
  setup_.emplace();
  setup_->base = plan.base.value_or("HEAD");
  // Progress crosses to this thread one message at a time, in order, and stops when the flow goes.
  // The worker never looks at the flow itself: it may be going on the UI thread meanwhile.
  jobs::Mailbox mailbox(this);
  SetupProgress progress = [mailbox, this](std::uint8_t step, SetupState state) {
    mailbox.post([this, step, state] { apply_progress(step, state); });
  };
  auto folder = worktrees_();
  const auto project = plan.project;
  run_in_repository(
      jobs_, project, this,
      [plan = std::move(plan), folder, progress] { return create_worktree(plan, folder, progress); },
      [this, message = std::move(message)](WorktreeOutcome outcome) mutable {
        // Queued behind the last progress messages, which were posted before the job ended.
        QMetaObject::invokeMethod(
            this,
            [this, message = std::move(message), outcome = std::move(outcome)]() mutable {
              apply_worktree_result(std::move(message), std::move(outcome));
            },
            Qt::QueuedConnection);
      });
  host_.notify();
}

void WorktreeFlow::apply_progress(std::uint8_t step, SetupState state) {
  if (!setup_) return;
  apply_setup_progress(*setup_, step, state);
  host_.notify();
}

void WorktreeFlow::apply_worktree_result(HeldMessage message, WorktreeOutcome outcome) {
  preparing_ = false;
  const SetupChoice choice = setup_ ? setup_->choice : SetupChoice::Proceed;
  if (auto failed = std::get_if<WorktreeFailed>(&outcome)) {
    if (setup_) setup_->error = failed->text;
    host_.add_error_notice("Couldn't create a worktree: " + failed->text);
    if (choice == SetupChoice::Cancel) {
      stop_after_cancel();
    } else {
      deliver(message);
    }
    return;
  }
  const auto& made = std::get<WorktreeMade>(outcome);
  const Worktree worktree{made.root, made.branch, made.repo};
  if (choice == SetupChoice::Proceed) {
    host_.set_cwd(made.cwd);
    if (setup_) {
      setup_->branch = made.branch;
      setup_->path = made.root.string();
    }
    auto naming = host_.branch_naming();
    if (naming && !text::trim(message.text).empty()) {
      BranchNamingRequest request{host_.project().string(), message.text, naming->instructions, naming->prefix,
                                  made.root.string(),       made.branch,  made.repo.string(),   naming->mode};
      jobs_.run_long(
          "branch-name", this, [request, model = model_] { return ask_branch_name(request, model); },
          [this, request](std::optional<std::string> name) {
            if (!name) return;
            run_in_repository(
                jobs_, request.repo, this, [request, name = *name] { return rename_worktree_branch(request, name); },
                [this](std::optional<std::string> renamed) {
                  auto current = host_.worktree();
                  if (!renamed || !current) return;
                  current->branch = *renamed;
                  host_.set_worktree(current);
                  host_.notify();
                });
          });
    }
    host_.set_worktree(worktree);
    deliver(message);
    return;
  }
  run_in_repository(
      jobs_, made.repo, this, [worktree] { discard_worktree(worktree); }, [] {});
  if (choice == SetupChoice::WorkLocally) {
    deliver(message);
  } else {
    stop_after_cancel();
  }
}

void WorktreeFlow::stop_after_cancel() {
  if (setup_) setup_->stopped = true;
  host_.go_idle();
  host_.start_agent();
  host_.notify();
}

void WorktreeFlow::deliver(const HeldMessage& message) {
  if (setup_) apply_setup_progress(*setup_, 3, SetupState::Running);
  host_.start_agent();
  host_.start_turn_snapshot();
  host_.write_turn(message);
  if (setup_) {
    if (!setup_->error && setup_->choice == SetupChoice::Proceed) {
      setup_.reset();
    } else {
      apply_setup_progress(*setup_, 3, SetupState::Done);
    }
  }
  host_.notify();
}

void WorktreeFlow::start_restore(HeldMessage message) {
  host_.begin_turn();
  preparing_ = true;
  const Worktree worktree = *host_.worktree();
  run_in_repository(
      jobs_, worktree.repo, this, [worktree] { return restore_worktree(worktree); },
      [this, message = std::move(message)](std::optional<std::string> failure) mutable {
        apply_worktree_restore(std::move(message), std::move(failure));
      });
  host_.notify();
}

void WorktreeFlow::apply_worktree_restore(HeldMessage message, std::optional<std::string> failure) {
  preparing_ = false;
  if (failure) host_.add_error_notice("Couldn't bring the worktree back: " + *failure);
  host_.drop_agent();
  host_.start_turn_snapshot();
  host_.write_turn(message);
  host_.notify();
}

}  // namespace qc::git
