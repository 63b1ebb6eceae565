#include "git/pull_requests.h"

#include <unistd.h>

#include "git/add_project.h"
#include "git/runner.h"
#include "git/worktrees.h"

namespace qc::git {

namespace {
constexpr std::chrono::seconds kLookupLimit{60};
}  // namespace

std::optional<PullRequest> lookup_pull_request(const std::filesystem::path& repo, const std::string& branch) {
  if (!is_safe_revision(branch)) return std::nullopt;
  auto gh = find_on_path("gh");
  if (!gh) return std::nullopt;
  // gh reads the repository from its working folder; the branch follows "--" so it stays a name.
  auto result = run_program_in(repo, gh->string(), {"pr", "view", "--json", "number,url,state", "--", branch},
                               git_environment(), kLookupLimit);
  if (!result || result->timed_out || !result->status.success()) return std::nullopt;
  auto parsed = PullRequest::parse(result->out);
  if (!parsed) return std::nullopt;
  return std::move(*parsed.value);
}

std::vector<std::optional<PullRequest>> pull_request_job(
    const std::vector<std::pair<std::filesystem::path, std::string>>& pairs) {
  std::vector<std::optional<PullRequest>> results;
  results.reserve(pairs.size());
  for (const auto& [repo, branch] : pairs) results.push_back(lookup_pull_request(repo, branch));
  return results;
}

}  // namespace qc::git
