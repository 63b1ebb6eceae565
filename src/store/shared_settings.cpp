#include "store/shared_settings.h"

namespace qc {

std::span<const SharedSettingRow> shared_setting_rows() {
  static const std::vector<SharedSettingRow> rows = {
      {"default-model", "Default model", {"default_model", "default_reasoning"}},
      {"default-permissions", "Permissions", {"default_access"}},
      {"new-threads", "Workspace", {"workspace"}},
      {"worktree-submodules", "Submodules", {"submodules"}},
      {"auto-resume-limited-threads", "Auto-resume limited threads", {"auto_resume_limited"}},
      {"snooze-limited-threads", "Snooze limited threads", {"snooze_limited"}},
      {"auto-settle-merged-threads", "Auto-settle merged threads", {"auto_settle_merged"}},
      {"auto-settle-inactive-threads", "Auto-settle inactive threads", {"auto_settle_inactive"}},
      {"days-before-auto-settle", "Days of inactivity before auto-settle", {"inactive_days"}},
      {"provider-update-checks", "Provider update checks", {"update_checks"}},
      {"continue-threads-after-server-update", "Continue threads after restarts", {"continue_after_restart"}},
      {"start-from-origin", "Start from origin", {"start_from_origin"}},
      {"text-generation-model", "Text generation model", {"text_model", "text_reasoning"}},
      {"agent-browser-access", "Agent browser access", {"agent_browser"}},
      {"worktree-branch-naming", "Worktree branch naming", {"branch_naming"}},
      {"branch-prefix", "Branch prefix", {"branch_prefix"}},
      {"branch-naming-instructions", "Branch naming instructions", {"branch_instructions"}},
      {"source-control-writing-style", "Source control writing style", {"writing_style", "writing_instructions"}},
      {"follow-change-request-templates", "Follow change request templates", {"follow_pr_templates"}},
      {"storage-worktrees-location", "Worktree location", {"worktrees_dir"}},
      {"storage-worktrees-deleted", "Delete worktrees with deleted threads", {"cleanup_deleted_worktrees"}},
      {"storage-worktrees-inactive", "Delete inactive worktrees", {"cleanup_inactive_worktrees"}},
      {"storage-worktrees-merged", "Delete merged worktrees", {"cleanup_merged_worktrees"}},
      {"storage-worktrees-unchanged", "Delete unchanged worktrees", {"cleanup_unchanged_worktrees"}},
  };
  return rows;
}

}  // namespace qc
