#include "workspace/thread_upkeep.h"

#include <algorithm>

namespace qc {

namespace {

constexpr std::uint64_t kDayMs = 86400ull * 1000ull;

std::uint64_t age_ms(std::uint64_t then, std::uint64_t now) { return then > now ? 0 : now - then; }

std::vector<std::string> parts_of(const std::filesystem::path& p) {
  std::vector<std::string> out;
  for (const auto& part : p.lexically_normal())
    if (!part.empty()) out.push_back(part.string());
  return out;
}

bool inside(const std::filesystem::path& path, const std::filesystem::path& folder) {
  const auto a = parts_of(path);
  const auto b = parts_of(folder);
  return a.size() > b.size() && std::equal(b.begin(), b.end(), a.begin());
}

}  // namespace

std::int64_t whole_seconds(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to) {
  if (to <= from) return 0;
  return std::chrono::duration_cast<std::chrono::seconds>(to - from).count();
}

bool reduced_activity(BackgroundActivity setting, bool window_active, std::int64_t seconds_since_active,
                      const std::function<std::optional<std::string>()>& profile) {
  switch (setting) {
    case BackgroundActivity::Always: return false;
    case BackgroundActivity::Minimal: return !window_active;
    case BackgroundActivity::Balanced:
      if (!window_active && seconds_since_active > 299) return true;
      if (auto text = profile ? profile() : std::nullopt) return *text == "quiet" || *text == "low-power";
      return false;
  }
  return false;
}

UpkeepDue upkeep_due(const UpkeepThread& t, const settings_store::AutoSettleInactive& rule, std::uint64_t now) {
  UpkeepDue due;
  due.wake = t.snoozed_until && *t.snoozed_until <= now;
  due.resume = t.resume_at && *t.resume_at <= now && !t.turn_running;
  const bool quiet = !t.turn_running && t.has_items && !t.open_request;
  const std::uint64_t days = std::max<std::uint64_t>(rule.inactive_days, 1);
  due.settle = quiet && rule.auto_settle_inactive && t.auto_settle && !t.settled && !t.archived && !t.resume_at &&
               !t.pinned && !t.snoozed_until && age_ms(t.updated, now) >= days * kDayMs;
  return due;
}

std::vector<git::WorktreeCleanupCandidate> worktree_cleanup_candidates(
    const std::vector<CleanupThread>& threads,
    const std::function<settings_store::WorktreeCleanup(const std::string& project)>& rules,
    const std::optional<std::filesystem::path>& worktrees_dir, std::uint64_t now,
    const std::function<bool(const std::filesystem::path&)>& folder_exists) {
  bool any_rule = false;
  for (const auto& t : threads) {
    const auto rule = rules(t.project);
    if (rule.cleanup_inactive_worktrees || rule.cleanup_merged_worktrees || rule.cleanup_unchanged_worktrees) {
      any_rule = true;
      break;
    }
  }
  if (!any_rule || !worktrees_dir) return {};
  std::vector<std::filesystem::path> busy_roots;
  for (const auto& t : threads)
    if (t.busy) busy_roots.push_back(t.worktree.root);
  std::vector<git::WorktreeCleanupCandidate> candidates;
  for (const auto& t : threads) {
    const auto rule = rules(t.project);
    const auto& root = t.worktree.root;
    if (!inside(root, *worktrees_dir) || !folder_exists(root)) continue;
    if (std::any_of(busy_roots.begin(), busy_roots.end(),
                    [&](const auto& busy) { return parts_of(busy) == parts_of(root); }))
      continue;
    const bool inactive = rule.cleanup_inactive_worktrees &&
                          age_ms(t.updated, now) >= std::uint64_t(*rule.cleanup_inactive_worktrees) * kDayMs;
    const bool merged = rule.cleanup_merged_worktrees && t.pull_request && t.pull_request->state == "MERGED";
    if (!inactive && !merged && !rule.cleanup_unchanged_worktrees) continue;
    candidates.push_back({t.worktree, inactive || merged, merged, rule.cleanup_unchanged_worktrees});
  }
  return candidates;
}

}  // namespace qc
