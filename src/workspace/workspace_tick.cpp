// The housekeeping tick: saving, the activity level, branch status, thread upkeep, the slow
// pull-request and worktree passes, provider probes, confirmation expiry and redraws. The tick
// itself only compares times, takes snapshots and starts jobs.
#include <QPointer>

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "git/git_jobs.h"
#include "git/pull_requests.h"
#include "workspace/pull_request_settle.h"
#include "git/repo_status.h"
#include "jobs/jobs.h"
#include "session/thread_rules.h"
#include "workspace/thread_status.h"
#include "workspace/thread_upkeep.h"
#include "workspace/workspace.h"

namespace qc {

namespace {

// Failed saves in a row after which the user is told in the window, not only on stderr.
constexpr std::size_t kFailuresBeforeToast = 3;

bool turn_running(const Session& s) { return s.status == SessionStatus::Working; }
bool busy(const Session& s) { return s.status == SessionStatus::Working || s.preparing; }

}  // namespace

void Workspace::window_activated() {
  last_active_at = now();
  branch_refresh_at = now() - std::chrono::seconds(4);
  emit redraw();
}

void Workspace::tick() {
  const auto t = now();
  const bool window_active = services_.window_active && services_.window_active();
  if (window_active) last_active_at = t;

  save_changed();

  const bool full = activity_level() == ActivityLevel::Full;

  if (full && !branch_refresh_pending && whole_seconds(branch_refresh_at, t) >= 4) refresh_branch_status();

  if (whole_seconds(upkeep_at, t) > 14) {
    upkeep_at = t;
    run_upkeep();
    if (full) {
      if (!pr_refresh_at || whole_seconds(*pr_refresh_at, t) > 299) refresh_pull_requests();
      if (!worktree_cleanup_at || whole_seconds(*worktree_cleanup_at, t) > 299) clean_worktrees();
    }
  }

  if (full && services_.refresh_usage) services_.refresh_usage();

  if (full) {
    const std::uint64_t every = services_.health_check_secs ? services_.health_check_secs() : 0;
    if (every != 0 && std::uint64_t(whole_seconds(health_check_at, t)) >= every) {
      health_check_at = t;
      if (services_.probe_providers) services_.probe_providers();
    }
  }

  bool redraw_now = false;
  if (settle_confirm && whole_seconds(settle_confirm->second, t) > 2) {
    settle_confirm.reset();
    redraw_now = true;
  }
  if (archive_confirm && whole_seconds(archive_confirm->second, t) > 2) {
    archive_confirm.reset();
    redraw_now = true;
  }

  const auto all = threads();
  if (std::any_of(all.begin(), all.end(), [](Session* s) { return turn_running(*s); }))
    if (!running_times_shown_ || running_times_shown_()) redraw_now = true;
  if (whole_seconds(minute_redraw_at, t) > 59) {
    minute_redraw_at = t;
    redraw_now = true;
  }
  if (redraw_now) emit redraw();
}

ActivityLevel Workspace::activity_level() {
  const auto setting = services_.background_activity ? services_.background_activity() : BackgroundActivity::Always;
  const bool window_active = services_.window_active && services_.window_active();
  return reduced_activity(setting, window_active, whole_seconds(last_active_at, now()), services_.platform_profile)
             ? ActivityLevel::Reduced
             : ActivityLevel::Full;
}

// ---- saving ----

bool Workspace::save_changed() {
  // Before the restore nothing is known yet, and an empty state must not replace the saved one.
  if (!ready_) return false;
  SaveBatch batch;
  std::string json = app_state().to_json();
  if (json != state_json_) {
    state_json_ = std::move(json);
    batch.state = app_state();
  }
  for (const auto& project : projects_) {
    if (project.environment) continue;
    for (Session* s : project.threads) {
      Book& book = books_[s];
      // One snapshot of a thread at a time: a write slower than the tick (a huge thread on a slow
      // disk) would otherwise queue a copy per tick, each written long after it was taken.
      if (book.generation == book.saved || book.in_flight != 0) continue;
      if (s->is_mirror() || s->items.empty()) continue;
      batch.threads.push_back({s->to_record(), book.generation});
      book.in_flight = book.generation;
    }
  }
  if (batch.empty()) return false;
  const std::string state_json = batch.state ? state_json_ : std::string();
  writer_->submit(std::move(batch), this, [this, state_json](SaveOutcome outcome) {
    // A state that could not be written is compared afresh at the next tick.
    if (!outcome.state_saved && !state_json.empty() && state_json_ == state_json) state_json_.clear();
    apply_save(std::move(outcome));
  });
  return true;
}

void Workspace::apply_save(SaveOutcome outcome) {
  // One pass over the threads, not a search per saved one: a quit may answer for thousands.
  std::unordered_map<std::string_view, const SaveOutcome::Thread*> results;
  results.reserve(outcome.threads.size());
  for (const auto& result : outcome.threads) results[result.id] = &result;
  for (const auto& project : projects_) {
    if (results.empty()) break;
    for (Session* s : project.threads) {
      auto found = results.find(s->id);
      if (found == results.end()) continue;
      const SaveOutcome::Thread& result = *found->second;
      Book& book = books_[s];
      if (book.in_flight == result.generation) book.in_flight = 0;
      if (result.saved) book.saved = std::max(book.saved, result.generation);
      results.erase(found);
    }
  }
  if (outcome.failures.empty()) {
    failed_saves_ = 0;
    failure_shown_ = false;
    return;
  }
  ++failed_saves_;
  if (failed_saves_ >= kFailuresBeforeToast && !failure_shown_) {
    failure_shown_ = true;
    toast({"error", "Couldn't save", outcome.failures.front().text()});
  }
}

void Workspace::save_all_now() {
  if (!ready_) return;
  // Only what changed since it was last on disk; a write still in flight is taken again, since
  // its answer would only come after the quit.
  SaveBatch batch;
  for (const auto& project : projects_) {
    if (project.environment) continue;
    for (Session* s : project.threads) {
      if (s->is_mirror() || s->items.empty()) continue;
      const Book& book = books_[s];
      if (book.generation != book.saved) batch.threads.push_back({s->to_record(), book.generation});
    }
  }
  batch.state = app_state();
  state_json_ = batch.state->to_json();
  apply_save(writer_->write_now(std::move(batch)));
}

void Workspace::quit() {
  if (quitting_) return;
  quitting_ = true;
  tick_timer_.stop();
  // The files first, at once; then every agent's handle, project by project; device support last.
  save_all_now();
  for (Session* s : threads())
    if (s->agent_running()) s->shutdown();
  if (services_.stop_device_support) services_.stop_device_support();
}

void workspace_quit_handler(Workspace& workspace) { workspace.quit(); }

// ---- branch status ----

void Workspace::refresh_branch_status() {
  branch_refresh_at = now();
  branch_refresh_pending = true;
  std::vector<std::filesystem::path> folders;
  for (const auto& project : projects_)
    if (!project.environment) folders.emplace_back(project.path);
  std::optional<std::filesystem::path> status_folder;
  if (active_ && active_->worktree) {
    folders.emplace_back(active_->cwd);
    status_folder = active_->cwd;
  } else if (focus_index_ < projects_.size() && !projects_[focus_index_].environment) {
    status_folder = projects_[focus_index_].path;
  }
  // One job per folder in its repository's lane: never two git queries on one repository at once.
  struct Pending {
    std::size_t left = 0;
  };
  auto pending = std::make_shared<Pending>();
  pending->left = folders.size() + (status_folder ? 1 : 0);
  auto finish_one = [this, pending] {
    if (--pending->left == 0) {
      branch_refresh_pending = false;
      emit changed();
      if (services_.redraw) services_.redraw();
    }
  };
  if (pending->left == 0) {
    branch_refresh_pending = false;
    return;
  }
  for (const auto& folder : folders) {
    git::run_in_repository(
        *services_.jobs, folder, this, [folder] { return git::read_git_info(folder); },
        [this, folder, finish_one](std::optional<git::GitFacts> facts) {
          if (facts) {
            git_facts[folder.string()] = *facts;
            for (auto& project : projects_)
              if (!project.environment && project.path == folder.string()) project.git = facts;
          }
          finish_one();
        });
  }
  if (status_folder) {
    git::run_in_repository(
        *services_.jobs, *status_folder, this, [folder = *status_folder] { return git::repo_status(folder.string()); },
        [this, folder = *status_folder, finish_one](std::optional<git::RepoStatus> status) {
          if (status)
            repo_status = std::make_pair(folder.string(), std::move(*status));
          else
            repo_status.reset();
          finish_one();
        });
  }
}

// ---- thread upkeep ----

void Workspace::run_upkeep() {
  const std::uint64_t now_ms = services_.wall_ms ? services_.wall_ms() : 0;
  for (const auto& project : projects_) {
    if (project.environment) continue;
    const auto rule = services_.auto_settle_inactive_for ? services_.auto_settle_inactive_for(project.path)
                                                         : settings_store::AutoSettleInactive{false, 1};
    for (Session* s : std::vector<Session*>(project.threads)) {
      UpkeepThread facts;
      facts.turn_running = turn_running(*s);
      facts.has_items = !s->items.empty();
      facts.open_request = has_open_request(s->items);
      facts.snoozed_until = s->snoozed_until;
      facts.resume_at = s->resume_at;
      facts.updated = s->updated;
      facts.auto_settle = s->auto_settle;
      facts.settled = s->settled;
      facts.archived = s->archived;
      facts.pinned = s->pinned;
      const UpkeepDue due = upkeep_due(facts, rule, now_ms);
      if (due.wake) wake_due_thread(*s, now_ms);
      if (due.resume) {
        std::error_code error;
        const std::filesystem::path folder = s->cwd.empty() ? s->project : s->cwd;
        if (!folder.empty() && !std::filesystem::is_directory(folder, error)) {
          // The worktree was cleaned away: no agent is started in a folder that is gone.
          s->push_notice("The thread's folder " + folder.string() + " is gone, so it was not continued.", true);
          s->resume_at.reset();
          s->notify();
        } else {
          resume_limited_thread(*s);
        }
      }
      if (due.settle) s->settle();
    }
  }
}

void Workspace::refresh_pull_requests() {
  pr_refresh_at = now();
  std::vector<std::pair<std::filesystem::path, std::string>> pairs;
  std::vector<QPointer<Session>> sessions;
  for (const auto& project : projects_) {
    if (project.environment) continue;
    for (Session* s : project.threads) {
      if (!s->worktree || s->settled) continue;
      pairs.emplace_back(s->worktree->repo, s->worktree->branch);
      sessions.emplace_back(s);
    }
  }
  if (pairs.empty()) return;
  services_.jobs->run(
      this, [pairs] { return git::pull_request_job(pairs); },
      [this, sessions](std::vector<std::optional<PullRequest>> found) {
        for (std::size_t i = 0; i < std::min(found.size(), sessions.size()); ++i) {
          Session* s = sessions[i];
          if (!found[i] || !s) continue;
          const auto project = project_of(s);
          const bool settle_merged = project && services_.auto_settle_merged_for &&
                                     services_.auto_settle_merged_for(projects_[*project].path);
          const PullRequestRefresh r =
              pull_request_refresh(s->pull_request, *found[i], s->auto_settle, turn_running(*s), settle_merged);
          if (!r.store) continue;
          s->pull_request = found[i];
          mark_dirty(s);
          s->notify();
          if (r.settle) s->settle();
        }
      });
}

void Workspace::clean_worktrees() {
  worktree_cleanup_at = now();
  if (!services_.worktree_cleanup_for) return;
  std::vector<CleanupThread> threads;
  for (const auto& project : projects_) {
    if (project.environment) continue;
    for (Session* s : project.threads)
      if (s->worktree) threads.push_back({project.path, *s->worktree, s->updated, s->pull_request, busy(*s)});
  }
  if (threads.empty()) return;
  auto dir = services_.worktrees_dir ? services_.worktrees_dir() : std::nullopt;
  const std::uint64_t now_ms = services_.wall_ms ? services_.wall_ms() : 0;
  auto candidates = worktree_cleanup_candidates(threads, services_.worktree_cleanup_for, dir, now_ms,
                                                [](const std::filesystem::path& p) {
                                                  std::error_code error;
                                                  return std::filesystem::is_directory(p, error);
                                                });
  if (candidates.empty()) return;
  services_.jobs->run([candidates = std::move(candidates)] { git::worktree_cleanup_job(candidates); });
}

}  // namespace qc
