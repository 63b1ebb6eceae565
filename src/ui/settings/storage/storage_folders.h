#pragma once
// Where the Storage page's folders are: the settings folder, the threads, the worktrees and the
// threads without a project, from this machine's settings and folders. Pure: nothing is read
// from the disk.
#include <filesystem>
#include <optional>
#include <string>

namespace qc::ui {

struct StorageFolders {
  std::optional<std::filesystem::path> settings;
  std::optional<std::filesystem::path> threads;
  std::optional<std::filesystem::path> worktrees;
  std::optional<std::filesystem::path> scratch;
  std::optional<std::filesystem::path> default_worktrees;  // the data folder's "worktrees"
};

// `stored_worktrees` is this machine's `worktrees_dir`, read as new worktrees read it (blank is the
// default folder, "~…" is below the home folder); a location that is still relative names no
// folder: it would resolve against whatever the current folder is.
StorageFolders storage_folders(const std::string& stored_worktrees, const std::optional<std::filesystem::path>& data_dir,
                               const std::optional<std::filesystem::path>& settings_path,
                               std::optional<std::string_view> home);

// The "Default: …" note of the location row: shown while the shown location is blank and there
// is a default folder.
std::optional<std::string> default_location_note(const std::string& shown_worktrees,
                                                 const std::optional<std::filesystem::path>& default_worktrees);

}  // namespace qc::ui
