// Opening the active folder in an installed editor or the file manager.
#include <QtCore/QMetaObject>
#include <QtCore/QPointer>

#include "process/child_process.h"
#include "workspace/workspace.h"

namespace qc {

std::optional<std::filesystem::path> Workspace::editor_target_folder() const {
  if (active_ && active_->worktree) return active_->worktree->root;
  if (focus_index_ < projects_.size()) return std::filesystem::path(projects_[focus_index_].path);
  return std::nullopt;
}

void Workspace::open_in_editor(std::size_t position) {
  const auto folder = editor_target_folder();
  if (position >= editors_.size() || !folder) return;
  const DetectedEditor editor = editors_[position];
  process::Command command{editor.program.string(), {folder->string()}, process::Environment::current(), {}};
  process::SpawnOptions options;
  options.stdin_mode = options.stdout_mode = options.stderr_mode = process::Stdio::Null;
  options.thread_prefix = "editor";
  // The editor is the user's own program: it outlives this one.
  options.parent_death_signal = 0;
  options.end_group_with_leader = false;
  options.kill_on_drop = false;
  process::OutputHandlers handlers;
  QPointer<Workspace> self(this);
  handlers.on_exit = [self, position](const process::ExitStatus&) {
    QMetaObject::invokeMethod(
        self.data(), [self, position] { if (self) self->remember_editor(position); }, Qt::QueuedConnection);
  };
  auto started = process::ChildProcess::spawn(command, options, std::move(handlers));
  if (!started) toast({"error", "Couldn't start " + editor.label + ": " + started.error().text(), ""});
  emit redraw();
}

void Workspace::remember_editor(std::size_t position) {
  if (position >= editors_.size()) return;
  preferred_editor_ = position;
  if (services_.remember_editor) services_.remember_editor(editors_[position].label);
  emit redraw();
}

}  // namespace qc
