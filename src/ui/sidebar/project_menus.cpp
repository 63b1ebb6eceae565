#include "ui/sidebar/project_menus.h"

#include "toolkit/qstrings.h"
#include "ui/sidebar/legacy_project_menu.h"
#include "ui/sidebar/sidebar_model.h"
#include "workspace/project_labels.h"
#include "workspace/workspace_environments.h"
#include "workspace/workspace_paths.h"

namespace qc::sidebar {

using toolkit::qs;

ProjectMenus::ProjectMenus(SidebarModel& sidebar) : QObject(&sidebar), sidebar_(sidebar) {}

QList<ProjectMenuEntryView> ProjectMenus::projectMenu(int group) const {
  const auto groups = sidebar_.groups_.legacy_groups();
  if (group < 0 || std::size_t(group) >= groups.size()) return {};
  QList<ProjectMenuEntryView> out;
  const Workspace& ws = sidebar_.workspace_;
  const auto label = [&ws](const Project& p) { return project_label(ws, p); };
  for (const ProjectMenuEntry& e : legacy_project_menu(ws.projects(), groups[std::size_t(group)].projects, label))
    out.push_back(project_menu_entry_view(e));
  return out;
}

void ProjectMenus::runProjectCommand(int command, int project) {
  const auto& projects = sidebar_.workspace_.projects();
  if (project < 0 || std::size_t(project) >= projects.size()) return;
  const Project& p = projects[std::size_t(project)];
  const SidebarServices& services = sidebar_.services_;
  const bool remote = p.environment.has_value();
  switch (ProjectCommand(command)) {
    case ProjectCommand::Rename:
      if (!remote) emit renameProjectRequested(project);
      break;
    case ProjectCommand::Grouping:
      if (!remote) emit projectGroupingRequested(project);
      break;
    case ProjectCommand::CopyPath:
      if (services.copy_text) services.copy_text(p.path);
      if (services.toast) services.toast({"success", "Path copied", p.path});
      break;
    case ProjectCommand::Settings: emit sidebar_.projectSettingsRequested(project); break;
    case ProjectCommand::Remove:
      if (!remote) emit sidebar_.removeProjectRequested(project);
      break;
  }
}

GroupingDialog ProjectMenus::groupingDialog(int project) const {
  const SidebarServices& services = sidebar_.services_;
  const auto& projects = sidebar_.workspace_.projects();
  const auto global = services.global_grouping ? services.global_grouping() : ProjectGrouping::Repository;
  if (project < 0 || std::size_t(project) >= projects.size()) return grouping_dialog(nullptr, {}, global);
  const Project& p = projects[std::size_t(project)];
  return grouping_dialog(&p, services.grouping_override ? services.grouping_override(p.path) : std::nullopt, global);
}

void ProjectMenus::saveProjectGrouping(int project, int choice) {
  const auto& projects = sidebar_.workspace_.projects();
  if (project < 0 || std::size_t(project) >= projects.size()) return;
  saveProjectGroupingFor(qs(projects[std::size_t(project)].path), choice);
}

void ProjectMenus::saveProjectGroupingFor(const QString& path, int choice) {
  if (choice > 2 || path.isEmpty()) return;
  if (const auto& save = sidebar_.services_.set_grouping_override)
    save(path.toStdString(), choice < 0 ? std::nullopt : std::optional(ProjectGrouping(choice)));
  sidebar_.rebuild();
}

RenameDialog ProjectMenus::renameDialog(int project) const {
  const auto& projects = sidebar_.workspace_.projects();
  if (project < 0 || std::size_t(project) >= projects.size()) return {};
  const Project& p = projects[std::size_t(project)];
  return rename_dialog(p, p.environment ? sidebar_.workspace_.environments().environment_label(*p.environment) : "");
}

void ProjectMenus::saveProjectName(int project, const QString& text) {
  const auto& projects = sidebar_.workspace_.projects();
  if (project < 0 || std::size_t(project) >= projects.size()) return;
  const Project& p = projects[std::size_t(project)];
  saveProjectNameFor(qs(p.path), qs(p.environment.value_or("")), p.environment.has_value(), text);
}

void ProjectMenus::saveProjectNameFor(const QString& path, const QString& host, bool remote, const QString& text) {
  const std::string title = text.trimmed().toStdString();
  if (title.empty()) return;
  const std::optional<std::string> environment = remote ? std::optional(host.toStdString()) : std::nullopt;
  Workspace& ws = sidebar_.workspace_;
  const auto& projects = ws.projects();
  for (std::size_t i = 0; i < projects.size(); ++i)
    if (same_path(projects[i].path, path.toStdString()) && projects[i].environment == environment) {
      ws.rename_project(i, title);
      break;
    }
  sidebar_.rebuild();  // a project gone meanwhile keeps nothing of the rename
}

}  // namespace qc::sidebar
