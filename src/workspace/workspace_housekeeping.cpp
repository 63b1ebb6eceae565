// The housekeeping tick: saving, the activity level, branch status, thread upkeep, the slow
// pull-request and worktree passes, provider probes, confirmation expiry and redraws. The tick
// itself only compares times, takes snapshots and starts jobs.
#include "workspace/workspace_housekeeping.h"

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
#include "workspace/workspace_git_actions.h"
#include "workspace/workspace_saving.h"
#include "workspace/workspace_thread_actions.h"

namespace qc {

namespace {

bool turn_running(const Session& s) { return s.status == SessionStatus::Working; }
bool busy(const Session& s) { return s.status == SessionStatus::Working || s.preparing; }

}  // namespace

WorkspaceHousekeeping::WorkspaceHousekeeping(Workspace& workspace) : workspace_(workspace) {
  last_active_at_ = upkeep_at_ = health_check_at_ = minute_redraw_at_ = workspace.now();
  timer_.setInterval(workspace.services().tick_interval_ms);
  QObject::connect(&timer_, &QTimer::timeout, &workspace_, [this] { tick(); });
}

void WorkspaceHousekeeping::start() {
  if (workspace_.services().tick_interval_ms > 0) timer_.start();
}

void WorkspaceHousekeeping::window_activated() {
  last_active_at_ = workspace_.now();
  workspace_.git_actions().refresh_branch_status_soon();
  emit workspace_.redraw();
}

void WorkspaceHousekeeping::tick() {
  const WorkspaceServices& services = workspace_.services();
  const auto t = workspace_.now();
  const bool window_active = services.window_active && services.window_active();
  if (window_active) last_active_at_ = t;

  workspace_.saving().save_changed();

  const bool full = activity_level() == ActivityLevel::Full;

  WorkspaceGitActions& git = workspace_.git_actions();
  if (full && !git.branch_refresh_pending() && whole_seconds(git.branch_refresh_at(), t) >= 4)
    git.refresh_branch_status(WorkspaceGitActions::BranchRefresh::Changed);

  if (whole_seconds(upkeep_at_, t) > 14) {
    upkeep_at_ = t;
    run_upkeep();
    if (full) {
      if (!pr_refresh_at_ || whole_seconds(*pr_refresh_at_, t) > 299) refresh_pull_requests();
      if (!worktree_cleanup_at_ || whole_seconds(*worktree_cleanup_at_, t) > 299) clean_worktrees();
    }
  }

  if (full && services.refresh_usage) services.refresh_usage();

  if (full) {
    const std::uint64_t every = services.health_check_secs ? services.health_check_secs() : 0;
    if (every != 0 && std::uint64_t(whole_seconds(health_check_at_, t)) >= every) {
      health_check_at_ = t;
      if (services.probe_providers) services.probe_providers();
    }
  }

  bool redraw_now = workspace_.thread_actions().expire_confirmations(t);

  const auto all = workspace_.threads();
  if (std::any_of(all.begin(), all.end(), [](Session* s) { return turn_running(*s); }))
    if (!running_times_shown_ || running_times_shown_()) redraw_now = true;
  if (whole_seconds(minute_redraw_at_, t) > 59) {
    minute_redraw_at_ = t;
    redraw_now = true;
  }
  if (redraw_now) emit workspace_.redraw();
}

ActivityLevel WorkspaceHousekeeping::activity_level() const {
  const WorkspaceServices& services = workspace_.services();
  const auto setting = services.background_activity ? services.background_activity() : BackgroundActivity::Always;
  const bool window_active = services.window_active && services.window_active();
  return reduced_activity(setting, window_active, whole_seconds(last_active_at_, workspace_.now()),
                          services.platform_profile)
             ? ActivityLevel::Reduced
             : ActivityLevel::Full;
}

// ---- thread upkeep ----

void WorkspaceHousekeeping::run_upkeep() {
  const WorkspaceServices& services = workspace_.services();
  const std::uint64_t now_ms = services.wall_ms ? services.wall_ms() : 0;
  for (const auto& project : workspace_.projects()) {
    if (project.environment) continue;
    const auto rule = services.auto_settle_inactive_for ? services.auto_settle_inactive_for(project.path)
                                                        : settings_store::AutoSettleInactive{false, 1};
    for (Session* s : std::vector<Session*>(project.threads)) {
      UpkeepThread facts;
      facts.turn_running = turn_running(*s);
      facts.has_items = s->has_items();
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

void WorkspaceHousekeeping::refresh_pull_requests() {
  pr_refresh_at_ = workspace_.now();
  std::vector<std::pair<std::filesystem::path, std::string>> pairs;
  std::vector<QPointer<Session>> sessions;
  for (const auto& project : workspace_.projects()) {
    if (project.environment) continue;
    for (Session* s : project.threads) {
      if (!s->worktree || s->settled) continue;
      pairs.emplace_back(s->worktree->repo, s->worktree->branch);
      sessions.emplace_back(s);
    }
  }
  if (pairs.empty()) return;
  workspace_.services().jobs->run(
      &workspace_, [pairs] { return git::pull_request_job(pairs); },
      [this, sessions](std::vector<std::optional<PullRequest>> found) {
        const WorkspaceServices& services = workspace_.services();
        for (std::size_t i = 0; i < std::min(found.size(), sessions.size()); ++i) {
          Session* s = sessions[i];
          if (!found[i] || !s) continue;
          const auto project = workspace_.project_of(s);
          const bool settle_merged = project && services.auto_settle_merged_for &&
                                     services.auto_settle_merged_for(workspace_.projects()[*project].path);
          const PullRequestRefresh r =
              pull_request_refresh(s->pull_request, *found[i], s->auto_settle, turn_running(*s), settle_merged);
          if (!r.store) continue;
          s->pull_request = found[i];
          workspace_.saving().mark_dirty(s);
          s->notify();
          if (r.settle) s->settle();
        }
      });
}

void WorkspaceHousekeeping::clean_worktrees() {
  worktree_cleanup_at_ = workspace_.now();
  const WorkspaceServices& services = workspace_.services();
  if (!services.worktree_cleanup_for) return;
  std::vector<CleanupThread> threads;
  for (const auto& project : workspace_.projects()) {
    if (project.environment) continue;
    for (Session* s : project.threads)
      if (s->worktree) threads.push_back({project.path, *s->worktree, s->updated, s->pull_request, busy(*s)});
  }
  if (threads.empty()) return;
  auto dir = services.worktrees_dir ? services.worktrees_dir() : std::nullopt;
  const std::uint64_t now_ms = services.wall_ms ? services.wall_ms() : 0;
  auto candidates = worktree_cleanup_candidates(threads, services.worktree_cleanup_for, dir, now_ms,
                                                [](const std::filesystem::path& p) {
                                                  std::error_code error;
                                                  return std::filesystem::is_directory(p, error);
                                                });
  if (candidates.empty()) return;
  services.jobs->run([candidates = std::move(candidates)] { git::worktree_cleanup_job(candidates); });
}

}  // namespace qc
