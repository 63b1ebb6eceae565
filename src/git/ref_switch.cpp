#include "git/ref_switch.h"

#include "git/branch_names.h"
#include "git/runner.h"
#include "git/worktrees.h"

namespace qc::git {
namespace {

// "upstream/feature" of a remote other than origin: the remote and the branch name, when that
// remote-tracking branch exists and no local branch has the ref's full name.
std::optional<std::pair<std::string, std::string>> other_remote_branch(const std::filesystem::path& folder,
                                                                       const std::string& ref) {
  RunOptions q;
  q.query = true;
  if (run(folder.string(), {"show-ref", "--verify", "--quiet", "refs/heads/" + ref}, q)) return std::nullopt;
  if (!run(folder.string(), {"show-ref", "--verify", "--quiet", "refs/remotes/" + ref}, q)) return std::nullopt;
  auto remotes = run(folder.string(), {"remote"}, q);
  if (!remotes) return std::nullopt;
  std::optional<std::pair<std::string, std::string>> best;
  std::size_t start = 0;
  const std::string& out = *remotes;
  while (start < out.size()) {
    auto end = out.find('\n', start);
    if (end == std::string::npos) end = out.size();
    const std::string remote = out.substr(start, end - start);
    start = end + 1;
    // The longest remote name that prefixes the ref wins ("a" and "a/b" both exist).
    if (!remote.empty() && remote != "origin" && ref.size() > remote.size() + 1 && ref.starts_with(remote + "/") &&
        (!best || remote.size() > best->first.size()))
      best = std::pair{remote, ref.substr(remote.size() + 1)};
  }
  return best;
}

}  // namespace

RefSwitchResult switch_ref_job(const std::filesystem::path& folder, const std::string& ref, bool create,
                               const std::optional<std::filesystem::path>& project) {
  RefSwitchResult result;
  result.create = create;
  result.project = project;
  std::string target = ref;
  if (!create && target.starts_with("origin/")) target.erase(0, 7);
  if (!is_safe_revision(target) || (create && !is_valid_branch_name(target))) {
    result.outcome = Failure("\"" + ref + "\" isn't a valid branch name.");
  } else if (create) {
    // "-c" takes the next word as its value whatever it looks like; the check above keeps it a name.
    result.outcome = run(folder.string(), {"switch", "-c", target});
  } else if (auto tracked = other_remote_branch(folder, target); tracked && is_valid_branch_name(tracked->second)) {
    // A branch of another remote: its local branch, made to track it when there is none yet
    // ("switch" guesses only for a name that a single remote has).
    const std::string& local = tracked->second;
    RunOptions q;
    q.query = true;
    if (run(folder.string(), {"show-ref", "--verify", "--quiet", "refs/heads/" + local}, q))
      result.outcome = run(folder.string(), {"switch", "--end-of-options", local});
    else
      result.outcome = run(folder.string(), {"switch", "-c", local, "--track", "--end-of-options", target});
  } else {
    result.outcome = run(folder.string(), {"switch", "--end-of-options", target});
  }
  if (project) result.facts = read_git_info(*project);
  return result;
}

std::string switch_ref_failure_text(const RefSwitchResult& result) {
  const std::string error = result.outcome ? std::string() : result.outcome.error().text();
  return (result.create ? "Failed to create and switch ref. " : "Failed to switch ref. ") + error;
}

}  // namespace qc::git
