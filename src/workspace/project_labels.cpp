#include "workspace/project_labels.h"

#include "paths/home_paths.h"
#include "text/utf8.h"
#include "workspace/workspace.h"
#include "workspace/workspace_environments.h"

namespace qc {

std::string display_path(std::string_view path, bool remote) {
  return remote ? text::utf8_lossy(path) : tilde_path(path);
}

std::string project_display_path(const Project& project) {
  return display_path(project.path, project.environment.has_value());
}

std::string project_label(const Workspace& workspace, const Project& project) {
  if (!project.environment) return tilde_path(project.path);
  return workspace.environments().environment_label(*project.environment) + " \u2014 " + project_display_path(project);
}

}  // namespace qc
