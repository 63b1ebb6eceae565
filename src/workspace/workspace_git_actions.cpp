// The git quick actions of the active thread's folder: asking first, queueing per repository,
// running the steps off the UI thread and telling the outcome; and the branch status they read.
#include "workspace/workspace_git_actions.h"

#include <future>
#include <memory>

#include "git/git_jobs.h"
#include "jobs/jobs.h"
#include "workspace/workspace.h"

namespace qc {

WorkspaceGitActions::WorkspaceGitActions(Workspace& workspace)
    : workspace_(workspace), dialogs_(workspace.services().git_dialogs), branch_refresh_at_(workspace.now()) {}

bool WorkspaceGitActions::has_open_pull_request() const {
  const Session* active = workspace_.active();
  return active && active->pull_request && active->pull_request->state == "OPEN";
}

void WorkspaceGitActions::confirm_git_action(git::GitAction kind) {
  if (!repo_status_) return;
  const auto& [folder, status] = *repo_status_;
  if (kind == git::GitAction::Commit) {
    if (dialogs_.commit) dialogs_.commit(folder, status);
    return;
  }
  if (auto prompt = git::default_ref_prompt(kind, status)) {
    if (dialogs_.default_ref) dialogs_.default_ref(*prompt);
    return;
  }
  run_git_action(kind, std::nullopt, {}, false);
}

void WorkspaceGitActions::run_git_action(git::GitAction kind, std::optional<std::vector<std::string>> files,
                                         std::string message, bool create_branch) {
  const WorkspaceServices& services = workspace_.services();
  Session* active = workspace_.active();
  if (!active || !services.jobs) return;
  const auto project = workspace_.project_of(active);
  const auto& projects = workspace_.projects();
  if (!project || projects[*project].environment) return;
  QueuedGitAction action;
  action.context.project_path = projects[*project].path;
  action.context.folder = active->worktree ? active->worktree->root.string() : action.context.project_path;
  action.context.model = services.git_text_model;
  action.context.limits = services.git_limits;
  action.request = {kind, std::move(files), std::move(message), create_branch};
  const std::string lane = git::repository_lane(action.context.folder);
  auto& queue = queues_[lane];
  queue.push_back(std::move(action));
  if (queue.size() == 1) start_git_action(lane);
}

void WorkspaceGitActions::start_git_action(const std::string& lane) {
  QueuedGitAction& action = queues_[lane].front();
  git_busy_ = std::make_pair(git::git_action_busy_text(action.request.kind, action.request.message), workspace_.now());
  jobs::Jobs* jobs = workspace_.services().jobs;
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
      "git-action", &workspace_,
      [context = action.context, request = action.request] { return git::execute_git_action(context, request); },
      [this, lane](Result<git::GitActionOutcome> result) { finish_git_action(lane, std::move(result)); });
  emit workspace_.changed();
  emit workspace_.redraw();
}

void WorkspaceGitActions::finish_git_action(const std::string& lane, Result<git::GitActionOutcome> result) {
  auto& queue = queues_[lane];
  if (!queue.empty()) queue.pop_front();
  if (result) {
    WorkspaceToast t{"success", {}, result->message, std::nullopt};
    if (result->url) t.link = ToastLink{"view-pr", "View PR", *result->url};
    workspace_.toast(std::move(t));
  } else {
    workspace_.toast({"error", "Action failed", result.error().text(), std::nullopt});
  }
  if (!queue.empty()) {
    start_git_action(lane);
  } else {
    queues_.erase(lane);
    // Another repository's action may still run: it keeps the row busy.
    if (queues_.empty()) {
      git_busy_.reset();
    } else {
      const auto& running = queues_.begin()->second.front();
      git_busy_ =
          std::make_pair(git::git_action_busy_text(running.request.kind, running.request.message), workspace_.now());
    }
  }
  refresh_branch_status();
  emit workspace_.changed();
  emit workspace_.redraw();
}

// ---- branch status ----

void WorkspaceGitActions::refresh_branch_status_soon() {
  branch_refresh_at_ = workspace_.now() - std::chrono::seconds(4);
}

void WorkspaceGitActions::refresh_branch_status(BranchRefresh which) {
  branch_refresh_at_ = workspace_.now();
  const Session* active = workspace_.active();
  const auto& projects = workspace_.projects();
  const std::size_t focus = workspace_.focus_index();
  std::vector<std::filesystem::path> folders;
  for (const auto& project : projects)
    if (!project.environment) folders.emplace_back(project.path);
  std::optional<std::filesystem::path> status_folder;
  if (active && active->worktree) {
    folders.emplace_back(active->cwd);
    status_folder = active->cwd;
  } else if (focus < projects.size() && !projects[focus].environment) {
    status_folder = projects[focus].path;
  }

  // Folders no longer shown stop being watched; of the others only what changed is read again.
  std::vector<std::string> names;
  for (const auto& folder : folders) names.push_back(folder.string());
  if (status_folder) names.push_back(status_folder->string());
  watch_.keep_only(names);
  if (which == BranchRefresh::Changed) {
    std::erase_if(folders, [this](const std::filesystem::path& folder) {
      return !watch_.changed(folder.string()) && git_facts_.count(folder.string());
    });
    if (status_folder && !watch_.changed(status_folder->string()) && repo_status_ &&
        repo_status_->first == status_folder->string())
      status_folder.reset();
  }
  for (const auto& folder : folders) watch_.reading(folder.string());
  if (status_folder) watch_.reading(status_folder->string());

  // One job per folder in its repository's lane: never two git queries on one repository at once.
  struct Pending {
    std::size_t left = 0;
  };
  auto pending = std::make_shared<Pending>();
  pending->left = folders.size() + (status_folder ? 1 : 0);
  if (pending->left == 0) return;
  branch_refresh_pending_ = true;
  auto finish_one = [this, pending] {
    if (--pending->left == 0) {
      branch_refresh_pending_ = false;
      emit workspace_.changed();
      if (workspace_.services().redraw) workspace_.services().redraw();
    }
  };
  jobs::Jobs& jobs = *workspace_.services().jobs;
  // The watch is armed before git looks, so a change made after git read the files is seen.
  const auto arm = watch_.arm();
  for (const auto& folder : folders) {
    git::run_in_repository(
        jobs, folder, &workspace_,
        [folder, arm] {
          arm(folder);
          return git::read_git_info(folder);
        },
        [this, folder, finish_one](std::optional<git::GitFacts> facts) {
          if (facts) {
            git_facts_[folder.string()] = *facts;
            for (auto& project : workspace_.projects_)
              if (!project.environment && project.path == folder.string()) project.git = facts;
          }
          finish_one();
        });
  }
  if (status_folder) {
    git::run_in_repository(
        jobs, *status_folder, &workspace_,
        [folder = *status_folder, arm] {
          arm(folder);
          return git::repo_status(folder.string());
        },
        [this, folder = *status_folder, finish_one](std::optional<git::RepoStatus> status) {
          if (status)
            repo_status_ = std::make_pair(folder.string(), std::move(*status));
          else
            repo_status_.reset();
          finish_one();
        });
  }
}

}  // namespace qc
