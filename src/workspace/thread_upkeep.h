#pragma once
// The rules of the housekeeping tick that need no workspace: the activity level, whole-second
// intervals, which threads the upkeep wakes, resumes or settles, and which worktrees the cleanup
// pass may remove.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/settings_enums.h"
#include "git/worktrees.h"
#include "records/pull_request.h"
#include "records/worktree.h"
#include "store/settings_store.h"

namespace qc {

// The whole seconds from `from` to `to` (0 when `to` is earlier).
std::int64_t whole_seconds(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to);

// Reduced activity drops the periodic work that starts processes or requests. `profile` is read
// only when the answer depends on it.
bool reduced_activity(BackgroundActivity setting, bool window_active, std::int64_t seconds_since_active,
                      const std::function<std::optional<std::string>()>& profile);

// One thread as the upkeep reads it.
struct UpkeepThread {
  bool turn_running = false;
  bool has_items = false;
  bool open_request = false;  // a question or permission request waits for an answer
  std::optional<std::uint64_t> snoozed_until;
  std::optional<std::uint64_t> resume_at;
  std::uint64_t updated = 0;
  bool auto_settle = true;
  bool settled = false;
  bool archived = false;
  bool pinned = false;
};

struct UpkeepDue {
  bool wake = false;
  bool resume = false;
  bool settle = false;
  bool operator==(const UpkeepDue&) const = default;
};

UpkeepDue upkeep_due(const UpkeepThread& thread, const settings_store::AutoSettleInactive& rule, std::uint64_t now_ms);

// One thread with a worktree as the cleanup pass reads it.
struct CleanupThread {
  std::string project;
  Worktree worktree;
  std::uint64_t updated = 0;
  std::optional<PullRequest> pull_request;
  bool busy = false;  // a turn runs or is starting
};

// The worktrees the cleanup job may remove, in thread order; none when no project asks for it.
std::vector<git::WorktreeCleanupCandidate> worktree_cleanup_candidates(
    const std::vector<CleanupThread>& threads,
    const std::function<settings_store::WorktreeCleanup(const std::string& project)>& rules,
    const std::optional<std::filesystem::path>& worktrees_dir, std::uint64_t now_ms,
    const std::function<bool(const std::filesystem::path&)>& folder_exists);

}  // namespace qc
