#include "ui/sidebar/project_dialogs.h"

#include "ui/sidebar/legacy_project_menu.h"
#include "workspace/project_labels.h"
#include "workspace/workspace.h"
#include "toolkit/qstrings.h"

namespace qc::sidebar {

namespace {
using toolkit::qs;
}  // namespace

RenameDialog rename_dialog(const Project& p, const std::string& environment_label) {
  RenameDialog d;
  d.title = QStringLiteral("Rename project");
  d.description = qs("Update the title for " + project_display_path(p) + ".");
  d.name = qs(p.name);
  d.remote = p.environment.has_value();
  d.environment_shown = d.remote;
  if (p.environment) d.environment = qs("Environment: " + environment_label);
  d.path = qs(p.path);
  d.host = qs(p.environment.value_or(""));
  return d;
}

GroupingDialog grouping_dialog(const Project* p, std::optional<ProjectGrouping> own, ProjectGrouping global) {
  GroupingDialog d;
  auto add = [&](std::optional<ProjectGrouping> g) {
    GroupingChoice c;
    c.value = g ? int(*g) : -1;
    c.label = g ? qs(std::string(grouping_label(*g))) : QStringLiteral("Use global default");
    c.trigger = qs(grouping_trigger_text(g, global));
    c.explanation = qs(std::string(grouping_explanation(g.value_or(global))));
    if (g == own) d.chosen = int(d.choices.size());
    d.choices.push_back(std::move(c));
  };
  add(std::nullopt);
  for (ProjectGrouping g : {ProjectGrouping::Repository, ProjectGrouping::RepositoryPath, ProjectGrouping::Separate})
    add(g);
  d.selection = own ? int(*own) : -1;
  if (!p) return d;
  d.title = QStringLiteral("Project grouping");
  d.description = qs("Choose how " + project_display_path(*p) + " should be grouped in the sidebar.");
  d.path = qs(p->path);
  return d;
}

}  // namespace qc::sidebar
