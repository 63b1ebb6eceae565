#pragma once
// What the workspace and the git actions need to know about one work tree, gathered in one call.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/turn_changes.h"

namespace qc::git {

struct RepoStatus {
  std::vector<FileChange> files;  // paths relative to the top of the work tree, in git's order
  std::optional<std::string> branch;
  std::optional<std::string> upstream;
  std::optional<std::string> default_branch;
  std::uint32_t ahead = 0;
  std::uint32_t behind = 0;
  std::uint32_t ahead_of_default = 0;
  bool has_origin = false;
  // The top folder of the work tree: `files` are relative to it, also when the folder asked
  // about is a subfolder (staging and reading files go from here).
  std::string top_level;

  bool operator==(const RepoStatus&) const = default;
};

// None when `dir` is not inside a work tree (or git is missing); every other failing step only
// leaves its fields unknown. Blocks while git runs: call it from a job.
std::optional<RepoStatus> repo_status(const std::string& dir);

// What `git status --porcelain=v2 -z --branch` tells: one change per path (the source of a
// rename or copy dropped), the branch (none when detached), whether HEAD has a commit, and the
// upstream with the counts against it (none when the upstream is gone).
struct PorcelainStatus {
  std::vector<FileChange> files;
  std::optional<std::string> branch;
  std::optional<std::string> upstream;
  std::uint32_t ahead = 0;
  std::uint32_t behind = 0;
  bool has_head = false;
};
PorcelainStatus parse_porcelain_v2(std::string_view output);

// Applies `git diff --numstat -z` rows to the first file of the same path; a rename row counts
// for its new path.
void apply_numstat_z(std::string_view output, std::vector<FileChange>& files);

}  // namespace qc::git
