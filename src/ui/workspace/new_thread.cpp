#include "ui/workspace/new_thread.h"

#include "ui/workspace/feature_host.h"
#include "ui/workspace/window_actions.h"
#include "workspace/workspace.h"

namespace qc::ui {

void start_thread_or_choose_project(FeatureHost& host, bool always) {
  Workspace* workspace = host.workspace();
  if (!workspace) return;
  Workspace& ws = *workspace;
  if (ws.projects().empty()) {
    host.trigger(OpenPalette("new-project"));
    return;
  }
  if (ws.projects().size() > 1 && !always) {
    host.trigger(OpenPalette("new-thread"));
    return;
  }
  std::optional<std::size_t> project;
  if (Session* a = ws.active()) project = ws.project_of(a);
  ws.new_thread(project.value_or(0));
}

}  // namespace qc::ui
