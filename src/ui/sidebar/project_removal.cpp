#include "ui/sidebar/project_removal.h"

#include <QPointer>

#include "workspace/project_labels.h"
#include "workspace/workspace_environments.h"
#include "ui/sidebar/sidebar_sections.h"

namespace qc::sidebar {

namespace {

// The worktrees that only this project's threads use.
std::size_t lone_worktrees(const Workspace& workspace, std::size_t index) {
  const Project& project = workspace.projects()[index];
  std::size_t count = 0;
  for (const Session* s : project.threads) {
    if (!s->worktree) continue;
    bool shared = false;
    for (std::size_t i = 0; i < workspace.projects().size() && !shared; ++i)
      if (i != index)
        for (const Session* other : workspace.projects()[i].threads)
          shared = shared || (other->worktree && other->worktree->root == s->worktree->root);
    count += !shared;
  }
  return count;
}

// Looked up again at every answer: the list may have changed while a question was open.
std::optional<std::size_t> find_again(const Workspace& w, const std::string& path,
                                      const std::optional<std::string>& environment) {
  for (std::size_t i = 0; i < w.projects().size(); ++i)
    if (w.projects()[i].path == path && w.projects()[i].environment == environment) return i;
  return std::nullopt;
}

}  // namespace

std::size_t removal_thread_count(const Project& project) {
  std::size_t n = 0;
  for (const Session* s : project.threads) n += !is_fresh(*s);
  return n;
}

std::string removal_message(const Project& project, std::size_t threads, const std::string& environment) {
  std::string text = "Remove project \"" + project.name + "\"";
  if (threads > 0) text += " and delete its " + std::to_string(threads) + " thread" + (threads == 1 ? "" : "s");
  text += "?\nPath: " + project_display_path(project) + "\nEnvironment: " + environment + "\n";
  if (threads == 0) return text + "This permanently clears any archived conversation history.\nThis removes only this project entry.";
  return text +
         "This permanently clears conversation history for those threads and any archived threads.\n"
         "This removes only this project entry.\nThis action cannot be undone.";
}

void prompt_remove_project(Workspace& workspace, std::size_t index, const RemovalServices& services) {
  if (index >= workspace.projects().size() || !services.ask) return;
  const Project& project = workspace.projects()[index];
  const std::size_t threads = removal_thread_count(project);
  QPointer<Workspace> w(&workspace);
  const std::string path = project.path;
  const auto environment = project.environment;
  const std::string message = removal_message(
      project, threads,
      project.environment ? workspace.environments().environment_label(*project.environment) : std::string("Local"));

  // The last step: every question has been answered.
  auto remove = [w, path, environment](bool worktrees) {
    if (!w) return;
    if (auto i = find_again(*w, path, environment)) w->remove_project_with_threads(*i, worktrees);
  };
  auto confirmed = [w, path, environment, services, remove] {
    if (!w) return;
    auto i = find_again(*w, path, environment);
    if (!i) return;
    const std::size_t worktrees = lone_worktrees(*w, *i);
    if (worktrees == 0 || (services.cleanup_deleted_worktrees && services.cleanup_deleted_worktrees())) {
      remove(worktrees > 0);
      return;
    }
    services.ask("Delete the project's " + std::to_string(worktrees) + " worktree" + (worktrees == 1 ? "" : "s") +
                     " too?\nThey are used only by threads of this project.",
                 [remove] { remove(true); }, [remove] { remove(false); });
  };
  // Each "Delete anyway" asks anew; nothing once the workspace is gone.
  auto confirm = [w, services, message, confirmed] {
    if (w) services.ask(message, confirmed, [] {});
  };
  if (threads > 0 && services.warn) {
    services.warn("Project is not empty", "Delete all threads in this project before removing it.", "Delete anyway",
                  confirm);
  } else {
    confirm();
  }
}

}  // namespace qc::sidebar
