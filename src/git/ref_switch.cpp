#include "git/ref_switch.h"

#include "git/branch_names.h"
#include "git/runner.h"
#include "git/worktrees.h"

namespace qc::git {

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
