// Projects that live on a linked machine: made, given the host's git facts and removed by the
// link side; their threads are mirrors and nothing of theirs runs here.
#include <algorithm>

#include "workspace/workspace.h"
#include "workspace/workspace_paths.h"

namespace qc {

namespace {

std::string folder_name(const std::string& path) {
  std::filesystem::path p = path;
  while (p.has_relative_path() && p.filename().empty()) p = p.parent_path();
  std::string last = p.filename().string();
  return last.empty() ? path : last;
}

}  // namespace

std::size_t Workspace::ensure_remote_project(const std::string& environment, const std::string& path,
                                             std::optional<std::string> name) {
  for (std::size_t i = 0; i < projects_.size(); ++i)
    if (projects_[i].environment == environment && same_path(projects_[i].path, path)) return i;
  Project project;
  project.name = name ? *name : folder_name(path);
  project.path = path;
  project.environment = environment;
  project.added = services_.wall_ms ? services_.wall_ms() : 0;
  projects_.push_back(std::move(project));
  emit changed();
  return projects_.size() - 1;
}

void Workspace::set_remote_project_git(std::size_t project, std::optional<git::GitFacts> facts) {
  if (project >= projects_.size() || !projects_[project].environment) return;
  if (projects_[project].git == facts) return;
  projects_[project].git = std::move(facts);
  emit changed();
}

void Workspace::remove_environment_projects(const std::string& environment) {
  std::vector<Session*> gone;
  for (const Project& p : projects_)
    if (p.environment == environment) gone.insert(gone.end(), p.threads.begin(), p.threads.end());
  for (Session* s : gone) discard_thread(s);
  const auto before = projects_.size();
  std::erase_if(projects_, [&](const Project& p) { return p.environment == environment; });
  if (projects_.size() == before && gone.empty()) return;
  focus_index_ = 0;
  if (active_)
    if (auto index = project_of(active_)) focus_index_ = *index;
  emit changed();
}

}  // namespace qc
