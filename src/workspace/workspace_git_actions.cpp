// The git quick actions of the active thread's folder: asking first, queueing per repository,
// running the steps off the UI thread and telling the outcome.
#include <future>

#include "git/git_jobs.h"
#include "jobs/jobs.h"
#include "workspace/workspace.h"

namespace qc {

bool Workspace::has_open_pull_request() const {
  return active_ && active_->pull_request && active_->pull_request->state == "OPEN";
}

void Workspace::confirm_git_action(git::GitAction kind) {
  if (!repo_status) return;
  const auto& [folder, status] = *repo_status;
  if (kind == git::GitAction::Commit) {
    if (services_.git_dialogs.commit) services_.git_dialogs.commit(folder, status);
    return;
  }
  if (auto prompt = git::default_ref_prompt(kind, status)) {
    if (services_.git_dialogs.default_ref) services_.git_dialogs.default_ref(*prompt);
    return;
  }
  run_git_action(kind, std::nullopt, {}, false);
}

void Workspace::run_git_action(git::GitAction kind, std::optional<std::vector<std::string>> files, std::string message,
                               bool create_branch) {
  if (!active_ || !services_.jobs) return;
  const auto project = project_of(active_);
  if (!project || projects_[*project].environment) return;
  QueuedGitAction action;
  action.context.project_path = projects_[*project].path;
  action.context.folder = active_->worktree ? active_->worktree->root.string() : action.context.project_path;
  action.context.model = services_.git_text_model;
  action.context.limits = services_.git_limits;
  action.request = {kind, std::move(files), std::move(message), create_branch};
  const std::string lane = git::repository_lane(action.context.folder);
  auto& queue = git_actions_[lane];
  queue.push_back(std::move(action));
  if (queue.size() == 1) start_git_action(lane);
}

void Workspace::start_git_action(const std::string& lane) {
  QueuedGitAction& action = git_actions_[lane].front();
  git_busy = std::make_pair(git::git_action_busy_text(action.request.kind, action.request.message), now());
  jobs::Jobs* jobs = services_.jobs;
  // The git steps wait their turn in the repository's lane; the model runs between them outside it.
  action.context.in_lane = [jobs, lane](const std::function<void()>& work) {
    std::promise<void> done;
    jobs->run_in_lane(lane, [&work, &done] {
      work();
      done.set_value();
    });
    done.get_future().wait();
  };
  jobs->run_long(
      "git-action", this, [context = action.context, request = action.request] { return git::execute_git_action(context, request); },
      [this, lane](Result<git::GitActionOutcome> result) { finish_git_action(lane, std::move(result)); });
  emit changed();
  emit redraw();
}

void Workspace::finish_git_action(const std::string& lane, Result<git::GitActionOutcome> result) {
  auto& queue = git_actions_[lane];
  if (!queue.empty()) queue.pop_front();
  if (result) {
    WorkspaceToast t{"success", {}, result->message, std::nullopt};
    if (result->url) t.link = ToastLink{"view-pr", "View PR", *result->url};
    toast(std::move(t));
  } else {
    toast({"error", "Action failed", result.error().text(), std::nullopt});
  }
  if (!queue.empty()) {
    start_git_action(lane);
  } else {
    git_actions_.erase(lane);
    // Another repository's action may still run: it keeps the row busy.
    if (git_actions_.empty()) {
      git_busy.reset();
    } else {
      const auto& running = git_actions_.begin()->second.front();
      git_busy = std::make_pair(git::git_action_busy_text(running.request.kind, running.request.message), now());
    }
  }
  refresh_branch_status();
  emit changed();
  emit redraw();
}

}  // namespace qc
