#include "ui/sidebar/hover_cards.h"

#include <algorithm>

#include "toolkit/qstrings.h"
#include "ui/sidebar/sidebar_model.h"
#include "ui/sidebar/sidebar_text.h"
#include "workspace/workspace_utils.h"
#include "workspace/workspace_environments.h"

namespace qc::sidebar {

using toolkit::qs;

HoverCards::HoverCards(SidebarModel& sidebar) : QObject(&sidebar), sidebar_(sidebar) {}

HoverFacts HoverCards::hoverFacts(const QString& id) const {
  Session* s = sidebar_.find(id);
  if (!s) return {};
  const Workspace& ws = sidebar_.workspace_;
  const auto index = ws.project_of(s);
  if (!index) return {};
  const Project& p = ws.projects()[*index];
  HoverFacts f;
  f.title = qs(s->title);
  f.project_name = qs(p.name);
  f.monogram = qs(initials(p.name));
  f.color_index = project_color_index(p.name);
  f.remote = p.environment.has_value();
  f.environment = qs(p.environment ? ws.environments().environment_label(*p.environment) : sidebar_.services_.machine_name);
  if (s->worktree)
    f.branch = qs(s->worktree->branch);
  else if (p.git && p.git->branch)
    f.branch = qs(*p.git->branch);
  const auto& model = s->active_model ? s->active_model : s->model;
  if (model) {
    // The instance's name tells two accounts of one agent apart; an unnamed one reads as its kind.
    const auto instance =
        sidebar_.services_.instance_label ? sidebar_.services_.instance_label(s->instance) : std::nullopt;
    f.model = qs(*model + " · " + instance.value_or(std::string(provider_label(s->provider))));
  }
  const std::size_t terminals = sidebar_.terminals(*s);
  if (terminals) f.terminals = qs(terminal_processes_text(terminals));
  const int code = sidebar_status_code(*s, sidebar_.item_facts_of(*s), sidebar_.services_.wall_ms(), terminals);
  f.failed = code == kFailed;
  if (code == kFailed) f.trouble = "Error occurred";
  if (code == kLimited) f.trouble = "Usage limit reached";
  if (s->pull_request) f.pr = pull_request_view(s->pull_request->number, qs(s->pull_request->state));
  dress_hover_facts(f);
  return f;
}

void HoverCards::rightPressed(const QString& id) {
  Session* s = sidebar_.find(id);
  if (!s) return;
  context_menu_ = s;
  emit sidebar_.stateChanged();
  sidebar_.rebuild();  // its row keeps the hover card away
  emit sidebar_.contextMenuRequested(id);
}

void HoverCards::pointerLeft(const QString& id) {
  if (context_menu_ && sidebar_.find(id) == context_menu_) {
    context_menu_ = nullptr;
    emit sidebar_.stateChanged();
    sidebar_.rebuild();
  }
}

QString HoverCards::context_menu_id() const { return context_menu_ ? qs(context_menu_->id) : QString(); }

void HoverCards::drop_gone(const std::vector<Session*>& live) {
  if (context_menu_ && std::find(live.begin(), live.end(), context_menu_) == live.end()) context_menu_ = nullptr;
}

}  // namespace qc::sidebar
