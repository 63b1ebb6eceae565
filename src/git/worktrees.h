#pragma once
// Thread worktrees: where they go, making one for a first message (with its progress steps),
// bringing one back after its folder vanished, and the three ways one is removed.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "records/worktree.h"

namespace qc::git {

// The folder for new worktrees from the `worktrees_dir` setting (trimmed): empty means the data
// folder's "worktrees"; "~" and "~/…" the home folder; anything else must be absolute.
std::optional<std::filesystem::path> worktrees_dir(std::string_view setting,
                                                   const std::optional<std::filesystem::path>& data_dir,
                                                   const std::optional<std::string>& home);
// The same from the settings, the data folder and HOME.
std::optional<std::filesystem::path> worktrees_dir();

inline constexpr const char* kNoWorktreeFolder =
    "The worktree location must be an absolute folder on this machine. Change it in Settings → Storage.";

enum class SetupState : std::uint8_t { Pending = 0, Running = 1, Done = 2, Failed = 3, Skipped = 4 };

// Step ids: 0 fetch the base, 1 check out the files, 2 submodules, 3 start the agent.
using SetupProgress = std::function<void(std::uint8_t step, SetupState state)>;

struct WorktreeMade {
  std::filesystem::path root;
  std::string branch;
  std::filesystem::path repo;
  std::filesystem::path cwd;  // the project folder inside the new worktree
  bool operator==(const WorktreeMade&) const = default;
};
struct WorktreeFailed {
  std::string text;
  bool operator==(const WorktreeFailed&) const = default;
};
using WorktreeOutcome = std::variant<WorktreeMade, WorktreeFailed>;

// Makes the worktree of `plan` below `worktrees` on a fresh temporary branch, reporting each step.
// Blocks: call it from a job.
WorktreeOutcome create_worktree(const WorktreePlan& plan, const std::optional<std::filesystem::path>& worktrees,
                                const SetupProgress& progress);

// Adds the worktree's folder again on its branch; git's complaint when that fails.
std::optional<std::string> restore_worktree(const Worktree& worktree);

// Removes the worktree and its branch; failures are ignored.
void discard_worktree(const Worktree& worktree);

// `git worktree remove` without force (a worktree with changes stays); the failure text or none.
std::optional<std::string> remove_worktree(const Worktree& worktree);

// After the user confirmed: prunes when the folder is gone, else removes by force.
std::optional<std::string> force_remove_worktree(const Worktree& worktree);

struct WorktreeCleanupCandidate {
  Worktree worktree;
  bool delete_when_clean = false;
  bool merged = false;
  bool check_unchanged = false;
};

// Removes each clean worktree still on its branch that the flags allow (never by force).
void worktree_cleanup_job(const std::vector<WorktreeCleanupCandidate>& candidates);

// Whether outside text (a base, a start point, a ref) may reach git as a revision: never empty
// and never starting with "-".
bool is_safe_revision(std::string_view text);

}  // namespace qc::git
