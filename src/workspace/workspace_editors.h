#pragma once
// The workspace's editors: the installed ones (looked up once: PATH rarely changes while the
// program runs), the one the user prefers, and opening the active folder in one of them.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <vector>

#include "workspace/editors.h"

namespace qc {

class Workspace;

class WorkspaceEditors {
 public:
  explicit WorkspaceEditors(Workspace& workspace);
  WorkspaceEditors(const WorkspaceEditors&) = delete;
  WorkspaceEditors& operator=(const WorkspaceEditors&) = delete;

  // The installed editors and the file manager, in table order.
  const std::vector<DetectedEditor>& installed() const { return installed_; }
  std::size_t preferred_editor() const { return preferred_; }
  // Opens the active thread's worktree root, else the active project's folder, in the editor at
  // that position; it becomes the preferred one once it ran.
  void open_in_editor(std::size_t position);
  void remember_editor(std::size_t position);

 private:
  std::optional<std::filesystem::path> editor_target_folder() const;

  Workspace& workspace_;
  std::vector<DetectedEditor> installed_;
  std::size_t preferred_ = 0;
};

}  // namespace qc
