#pragma once
// Git work off the UI thread: every job on one repository runs in that repository's lane, so two
// git actions on it never run at once (the second waits its turn); results come back on the
// receiver's thread.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/result.h"
#include "git/project_facts.h"
#include "records/project_source.h"

#include "jobs/jobs.h"

namespace qc::git {

// The lane of the repository that holds `folder`: its common git folder, so a project, its
// subfolders and every worktree of the repository share one lane. Found from the files alone
// (no git process): cheap enough for the UI thread. A folder outside git is its own lane.
std::string repository_lane(const std::filesystem::path& folder);

// The work tree holding `folder` and its git folders (a worktree's own and the repository's
// common one), from the files alone; none outside a work tree.
struct RepositoryFolders {
  std::filesystem::path top, git_dir, common_dir;
  bool operator==(const RepositoryFolders&) const = default;
};
std::optional<RepositoryFolders> repository_folders(const std::filesystem::path& folder);

template <class Work, class Done>
void run_in_repository(jobs::Jobs& jobs, const std::filesystem::path& folder, QObject* receiver, Work work, Done done) {
  jobs.run_in_lane(repository_lane(folder), receiver, std::move(work), std::move(done));
}

// What a project learns from git once it is in the list.
struct ProjectGitInfo {
  std::filesystem::path folder;
  std::optional<GitFacts> facts;
  std::optional<GitIdentity> identity;  // only asked for when there are facts
};

// Reads the facts and identity of each folder, one job per folder in its repository's lane, so a
// project shows at once and its git facts follow; `done` runs on the receiver's thread per folder.
void load_project_git(jobs::Jobs& jobs, const std::vector<std::filesystem::path>& folders, QObject* receiver,
                      std::function<void(ProjectGitInfo)> done);

// Makes a new project's folder off the UI thread: a clone may run for minutes, so it gets a thread
// of its own ("git-clone") rather than a pool thread; `done` runs on the receiver's thread.
void clone_job(jobs::Jobs& jobs, const ProjectSource& source, const std::filesystem::path& parent,
               const std::filesystem::path& base, QObject* receiver,
               std::function<void(Result<std::filesystem::path>)> done);

}  // namespace qc::git
