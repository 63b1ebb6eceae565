#pragma once
// The git facts of a project folder (branch, local branches, changed lines) and the identity of
// its repository, as the workspace shows and groups projects.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "git/repo_status.h"

namespace qc::git {

struct GitFacts {
  std::vector<std::string> branches;  // local branches, in git's order
  std::optional<std::string> branch;  // the current branch, or the short commit id when detached
  std::uint64_t added = 0;            // lines added against HEAD, untracked text files included
  std::uint64_t removed = 0;
  bool operator==(const GitFacts&) const = default;
};

struct GitIdentity {
  std::filesystem::path common_dir;  // the same for every worktree of one repository
  std::filesystem::path subdir;      // the folder below the top of its work tree; empty at the top
  bool operator==(const GitIdentity&) const = default;
};

inline constexpr std::size_t kMaxUntrackedExamined = 5000;

// None when the folder is not in a git work tree (or git is missing). Blocks: call it from a job.
std::optional<GitFacts> read_git_info(const std::filesystem::path& folder);

// None when either query fails. Blocks: call it from a job.
std::optional<GitIdentity> git_repo_identity(const std::filesystem::path& folder);

// The periodic refresh: the facts of every folder in order, and the status of one folder (the
// active thread's) when given. Blocks: call it from a job.
struct GitFactsRefresh {
  std::vector<std::pair<std::optional<GitFacts>, std::filesystem::path>> facts;
  std::optional<std::filesystem::path> status_folder;  // none when it gave no status
  std::optional<RepoStatus> status;
};
GitFactsRefresh git_facts_job(const std::vector<std::filesystem::path>& folders,
                              const std::optional<std::filesystem::path>& status_folder);

}  // namespace qc::git
