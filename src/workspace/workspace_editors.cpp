// Opening the active folder in an installed editor or the file manager.
#include "workspace/workspace_editors.h"

#include <QtCore/QMetaObject>
#include <QtCore/QPointer>

#include "process/child_process.h"
#include "workspace/workspace.h"
#include "workspace/workspace_paths.h"

namespace qc {

WorkspaceEditors::WorkspaceEditors(Workspace& workspace) : workspace_(workspace) {
  const WorkspaceServices& services = workspace.services();
  installed_ = detect_editors(editor_table(), services.find_program ? services.find_program
                                                                    : [](const std::vector<std::string>& names) {
                                                                        return find_on_path(names);
                                                                      });
  preferred_ = preferred_editor_index(installed_, services.editor_setting ? services.editor_setting() : std::nullopt);
}

std::optional<std::filesystem::path> WorkspaceEditors::editor_target_folder() const {
  const Session* active = workspace_.active();
  if (active && active->worktree) return active->worktree->root;
  if (workspace_.focus_index() < workspace_.projects().size())
    return std::filesystem::path(workspace_.projects()[workspace_.focus_index()].path);
  return std::nullopt;
}

void WorkspaceEditors::open_in_editor(std::size_t position) {
  const auto folder = editor_target_folder();
  if (position >= installed_.size() || !folder) return;
  const DetectedEditor editor = installed_[position];
  process::Command command{editor.program.string(), {folder->string()}, process::Environment::current(), {}};
  process::SpawnOptions options;
  options.stdin_mode = options.stdout_mode = options.stderr_mode = process::Stdio::Null;
  options.thread_prefix = "editor";
  // The editor is the user's own program: it outlives this one.
  options.parent_death_signal = 0;
  options.end_group_with_leader = false;
  options.kill_on_drop = false;
  process::OutputHandlers handlers;
  QPointer<Workspace> self(&workspace_);
  handlers.on_exit = [self, position](const process::ExitStatus&) {
    QMetaObject::invokeMethod(
        self.data(), [self, position] { if (self) self->editors().remember_editor(position); }, Qt::QueuedConnection);
  };
  auto started = process::ChildProcess::spawn(command, options, std::move(handlers));
  const WorkspaceServices& services = workspace_.services();
  if (!started && services.toast)
    services.toast({"error", "Couldn't start " + editor.label + ": " + started.error().text(), ""});
  emit workspace_.redraw();
}

void WorkspaceEditors::remember_editor(std::size_t position) {
  if (position >= installed_.size()) return;
  preferred_ = position;
  const WorkspaceServices& services = workspace_.services();
  if (services.remember_editor) services.remember_editor(installed_[position].label);
  emit workspace_.redraw();
}

}  // namespace qc
