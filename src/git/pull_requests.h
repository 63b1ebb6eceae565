#pragma once
// Looking up the pull request of a thread's branch with the GitHub client.

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "records/pull_request.h"

namespace qc::git {

// "gh pr view <branch> --json number,url,state" in the repository folder; none when gh is missing,
// finds no pull request or prints something else. Blocks: call it from a job.
std::optional<PullRequest> lookup_pull_request(const std::filesystem::path& repo, const std::string& branch);

// One lookup per (repository folder, branch) pair, results in the same order.
std::vector<std::optional<PullRequest>> pull_request_job(
    const std::vector<std::pair<std::filesystem::path, std::string>>& pairs);

}  // namespace qc::git
