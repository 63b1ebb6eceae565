#pragma once
// The workspace's git: the quick actions of the active thread's folder (asked first where the
// rules say, queued per repository lane, run off the UI thread, their outcome told as a toast)
// and the branch status they read (the git facts of every folder and the active folder's status),
// refreshed by the housekeeping tick.

#include <chrono>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "git/action_steps.h"
#include "git/project_facts.h"
#include "git/repo_status.h"
#include "git/repository_watch.h"
#include "workspace/workspace_services.h"

namespace qc {

class Workspace;

class WorkspaceGitActions {
 public:
  using Clock = WorkspaceServices::Clock;

  explicit WorkspaceGitActions(Workspace& workspace);
  WorkspaceGitActions(const WorkspaceGitActions&) = delete;
  WorkspaceGitActions& operator=(const WorkspaceGitActions&) = delete;

  // ---- quick actions ----
  // The primary button and the dropdown's entries: Commit opens the commit dialog, Pull runs,
  // the others ask first on the default branch (`GitDialogs`). Nothing without a repository status.
  void confirm_git_action(git::GitAction kind);
  // Runs an action in the active thread's folder (its worktree, else the project's). Actions on
  // one repository run one after the other; `git_busy` clears when the last one ends.
  void run_git_action(git::GitAction kind, std::optional<std::vector<std::string>> files, std::string message,
                      bool create_branch);
  // Where the dialogs go from now on (the window's git-action views); until then the services'.
  void set_git_dialogs(GitDialogs dialogs) { dialogs_ = std::move(dialogs); }
  // Whether the active thread's pull request is open (the quick action's rule).
  bool has_open_pull_request() const;
  // The running action: its busy text and when it started; none when none runs.
  const std::optional<std::pair<std::string, Clock::time_point>>& git_busy() const { return git_busy_; }

  // ---- branch status ----
  // The git facts by folder: every project of this machine and the active thread's worktree.
  const std::map<std::string, git::GitFacts>& git_facts() const { return git_facts_; }
  // The active folder and its status, as the last refresh read them; none outside a repository.
  const std::optional<std::pair<std::string, git::RepoStatus>>& repo_status() const { return repo_status_; }
  // Reads every folder's facts and the active folder's status, each in its repository's lane.
  // `Changed` (the tick's) reads only the folders whose repository files changed since their last
  // read, and those it cannot watch; `All` reads every one (after a git action).
  enum class BranchRefresh { All, Changed };
  void refresh_branch_status(BranchRefresh which = BranchRefresh::All);
  // The next tick of full activity refreshes (a thread switch, the window back in use).
  void refresh_branch_status_soon();
  // When the last refresh started, and whether its answers are still on their way: the tick
  // starts one 4 s after the last, never two at once.
  Clock::time_point branch_refresh_at() const { return branch_refresh_at_; }
  bool branch_refresh_pending() const { return branch_refresh_pending_; }
  const git::RepositoryWatch& repository_watch() const { return watch_; }

 private:
  friend class Workspace;  // it records the facts a project's load or a ref switch read

  struct QueuedGitAction {
    git::GitActionContext context;
    git::GitActionRequest request;
  };
  void start_git_action(const std::string& lane);
  void finish_git_action(const std::string& lane, Result<git::GitActionOutcome> result);

  Workspace& workspace_;
  GitDialogs dialogs_;
  // Quick actions per repository lane, the running one first.
  std::map<std::string, std::deque<QueuedGitAction>> queues_;
  std::optional<std::pair<std::string, Clock::time_point>> git_busy_;
  std::map<std::string, git::GitFacts> git_facts_;
  std::optional<std::pair<std::string, git::RepoStatus>> repo_status_;
  Clock::time_point branch_refresh_at_;
  bool branch_refresh_pending_ = false;
  git::RepositoryWatch watch_;
};

}  // namespace qc
