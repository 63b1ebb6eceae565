// Adding projects and switching refs: the git work runs off the UI thread, the toasts and the
// new project and thread come back here.
#include <QPointer>

#include "git/add_project.h"
#include "git/git_jobs.h"
#include "jobs/jobs.h"
#include "workspace/workspace.h"
#include "workspace/workspace_environments.h"
#include "workspace/workspace_git_actions.h"

namespace qc {

namespace {

bool is_clone(const ProjectSource& source) {
  return std::holds_alternative<ProjectSource::Url>(source.kind) ||
         std::holds_alternative<ProjectSource::Forge>(source.kind);
}

}  // namespace

Session* Workspace::new_thread_from_draft(std::size_t project) {
  Session* draft = active_ && !active_->is_mirror() && !active_->has_items() ? active_ : nullptr;
  Session* made = new_thread(project);
  if (made && draft) discard_thread(draft);
  return made;
}

void Workspace::add_project(std::optional<std::string> environment, ProjectSource source) {
  // A linked machine adds its own; the project arrives here with its answer.
  if (environment) {
    environments_->add_project(*environment, source);
    return;
  }
  const std::filesystem::path parent =
      services_.add_project_parent ? services_.add_project_parent() : std::filesystem::path("/");
  const std::filesystem::path base = services_.home ? services_.home() : std::filesystem::path("/");
  if (!is_clone(source)) {
    auto folder = git::clone_or_init_project(source, parent, base);
    if (!folder) {
      toast({"error", "Couldn't add the project", folder.error().text()});
      return;
    }
    new_thread_from_draft(ensure_project(folder->string()));
    return;
  }
  const std::string label = git::project_source_label(source);
  toast({"info", "", "Cloning " + label + "\u2026"});
  QPointer<Workspace> self(this);
  git::clone_job(*services_.jobs, source, parent, base, this,
                 [self, label](Result<std::filesystem::path> result) {
                   if (self) self->finish_clone(label, std::move(result));
                 });
}

void Workspace::finish_clone(const std::string& label, Result<std::filesystem::path> result) {
  if (!result) {
    toast({"error", "Couldn't clone " + label, result.error().text()});
    return;
  }
  new_thread_from_draft(ensure_project(result->string()));
}

void Workspace::switch_ref(std::filesystem::path folder, std::string ref, bool create) {
  std::optional<std::filesystem::path> project;
  if (focus_index_ < projects_.size()) project = projects_[focus_index_].path;
  git::run_in_repository(
      *services_.jobs, folder, this,
      [folder, ref = std::move(ref), create, project] { return git::switch_ref_job(folder, ref, create, project); },
      [this](git::RefSwitchResult result) { finish_switch_ref(result); });
}

void Workspace::finish_switch_ref(const git::RefSwitchResult& result) {
  if (!result.outcome) toast({"error", "", git::switch_ref_failure_text(result)});
  if (result.facts && result.project) {
    if (auto index = find_project(result.project->string())) {
      projects_[*index].git = result.facts;
      git_actions_->git_facts_[projects_[*index].path] = *result.facts;
    }
  }
  emit changed();
  emit redraw();
}

void Workspace::rename_project(std::size_t project, const std::string& title) {
  if (project >= projects_.size() || title.find_first_not_of(" \t\r\n") == std::string::npos) return;
  projects_[project].name = title;
  emit changed();
}

}  // namespace qc
