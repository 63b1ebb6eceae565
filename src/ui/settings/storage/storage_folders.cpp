#include "ui/settings/storage/storage_folders.h"

#include "git/worktrees.h"
#include "paths/home_paths.h"
#include "text/white_space.h"

namespace qc::ui {

StorageFolders storage_folders(const std::string& stored_worktrees, const std::optional<std::filesystem::path>& data_dir,
                               const std::optional<std::filesystem::path>& settings_path,
                               std::optional<std::string_view> home) {
  StorageFolders f;
  if (settings_path && settings_path->has_parent_path()) f.settings = settings_path->parent_path();
  if (data_dir) {
    f.threads = *data_dir / "threads";
    f.default_worktrees = *data_dir / "worktrees";
    f.scratch = *data_dir / "scratch";
  }
  // The folder new worktrees really go to, so the row never shows or opens another one.
  f.worktrees = git::worktrees_dir(stored_worktrees, data_dir, home ? std::optional<std::string>(*home) : std::nullopt);
  return f;
}

std::optional<std::string> default_location_note(const std::string& shown_worktrees,
                                                 const std::optional<std::filesystem::path>& default_worktrees) {
  if (!default_worktrees || !text::trim(shown_worktrees).empty()) return std::nullopt;
  return "Default: " + tilde_path(default_worktrees->string());
}

}  // namespace qc::ui
