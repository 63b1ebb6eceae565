// The environment strip: whether it applies, its labels, the workspace choices and what a
// chosen ref does.
#include <filesystem>

#include "git/git_jobs.h"
#include "git/runner.h"
#include "jobs/jobs.h"
#include "session/session.h"
#include "session/thread_commands.h"
#include "text/white_space.h"
#include "ui/chat/view/chat_view.h"
#include "ui/chat/view/setup_panel.h"
#include "workspace/workspace.h"
#include "workspace/workspace_paths.h"

namespace qc::chat {
namespace {

const Project* project_of(const Workspace* ws, const Session* s) {
  if (!ws || !s) return nullptr;
  const auto index = ws->project_of(s);
  return index ? &ws->projects()[*index] : nullptr;
}

// The repository's own checkout that owns a worktree's common git folder. Blocking.
std::optional<std::filesystem::path> find_main_checkout(const std::string& worktree) {
  git::RunOptions q;
  q.query = true;
  auto out = git::run(worktree, {"rev-parse", "--path-format=absolute", "--git-common-dir"}, q);
  if (!out) return std::nullopt;
  const std::filesystem::path common(std::string(text::trim(*out)));
  if (common.empty() || !common.has_parent_path()) return std::nullopt;
  return common.parent_path();
}

}  // namespace

bool ChatView::strip_available() const {
  if (!session_ || (has_items() && !settings_().composer_context)) return false;
  const Project* p = project_of(workspace_, session_);
  if (!p) return false;
  if (p->git || p->environment) return true;
  for (const auto& other : workspace_->projects())
    if (other.environment) return true;
  return false;
}

StripFacts ChatView::strip_facts() const {
  StripFacts f;
  if (!session_) return f;
  const Project* p = project_of(workspace_, session_);
  f.has_items = has_items();
  f.on_this_device = session_->commands().runs_here();
  f.exists_on_host = session_->commands().made_on_host();
  if (p) {
    f.is_repository = p->git.has_value();
    const auto scratch = scratch_dir();
    f.is_scratch = scratch && std::filesystem::path(p->path).lexically_normal() == scratch->lexically_normal();
    f.environment = p->environment;
    if (p->git) f.project_branch = p->git->branch;
    for (const auto& other : workspace_->projects()) f.any_environment = f.any_environment || other.environment;
    f.local_label = workspace_->services().machine_name ? workspace_->services().machine_name() : std::string();
  }
  f.has_worktree = session_->worktree.has_value();
  if (session_->worktree) f.worktree_branch = session_->worktree->branch;
  f.plan_pending = session_->worktree_plan.has_value();
  if (session_->worktree_plan) {
    f.plan_base = session_->worktree_plan->base;
    f.from_origin = session_->worktree_plan->from_origin;
  }
  f.preparing = session_->preparing;
  if (session_->pull_request) {
    f.pr_number = session_->pull_request->number;
    f.pr_state = session_->pull_request->state;
  }
  return f;
}

StripView ChatView::strip() const {
  const bool shown = strip_available();
  StripView v = strip_view(shown, shown ? strip_labels(strip_facts()) : StripLabels{}, palette());
  // An open menu's trigger keeps its tooltip off the menu.
  if (open_popover_ == ComposerPopover::Environment) v.environment.tooltip.clear();
  if (open_popover_ == ComposerPopover::Workspace) v.workspace.tooltip.clear();
  if (open_popover_ == ComposerPopover::Branch) v.branch.tooltip.clear();
  return v;
}

void ChatView::stripButtonClicked(int code) {
  if (!strip_available()) return;
  const StripLabels l = strip_labels(strip_facts());
  const auto popover = static_cast<ComposerPopover>(code);
  const StripControl* control = popover == ComposerPopover::Environment ? &l.environment
                                : popover == ComposerPopover::Workspace ? &l.workspace
                                : popover == ComposerPopover::Branch    ? &l.branch
                                                                        : nullptr;
  if (control && control->shown && control->interactive) toggle_popover(popover);
}

void ChatView::chooseWorkspaceRow(const QString& id) {
  set_popover_open(ComposerPopover::Workspace, false);
  if (!session_ || has_items()) return;
  if (id == QLatin1String("workspace-local")) {
    session_->commands().set_worktree_plan(std::nullopt);
  } else if (id == QLatin1String("workspace-worktree")) {
    session_->commands().set_worktree(std::nullopt);
    WorktreePlan plan;
    plan.project = session_->project;
    session_->commands().set_worktree_plan(plan);
  } else if (id == QLatin1String("workspace-previous")) {
    adopt_previous_worktree();
  }
  emit focusComposer();
  notify();
}

void ChatView::on_branch_picked(const BranchRef& ref) {
  set_popover_open(ComposerPopover::Branch, false);
  if (!session_) return;
  if (session_->worktree_plan) {
    session_->commands().set_worktree_base(ref.name);
  } else if (ref.worktree && session_->commands().runs_here() && !has_items()) {
    // Adopt the worktree the branch is checked out in, once git named its repository.
    QPointer<Session> session = session_.data();
    const std::string folder = *ref.worktree, branch = ref.name;
    auto work = [folder] { return find_main_checkout(folder); };
    auto done = [session, folder, branch](std::optional<std::filesystem::path> repo) {
      if (!session || !repo || !session->items.empty()) return;
      session->commands().set_worktree(Worktree{folder, branch, *repo});
    };
    if (jobs_)
      git::run_in_repository(*jobs_, folder, this, std::move(work), std::move(done));
    else
      done(work());
  } else if (workspace_) {
    workspace_->switch_ref(session_->cwd, ref.name, false);
  }
  emit focusComposer();
  notify();
}

SetupPanelView ChatView::setup_panel_view() const {
  const git::WorktreeSetup* setup = session_ ? session_->worktree_setup() : nullptr;
  if (!setup) return {};
  const SetupPanel p = setup_panel(*setup, session_->preparing, std::chrono::steady_clock::now(),
                                   qEnvironmentVariable("HOME").toStdString());
  return chat::setup_panel_view(p, palette(), card_detail_open_);
}

void ChatView::setupButton(const QString& id) {
  if (id == QLatin1String("setup-details")) {
    card_detail_open_ = !card_detail_open_;
  } else if (session_ && session_->worktree_setup() && session_->preparing) {
    if (id == QLatin1String("setup-local")) session_->commands().set_setup_choice(git::SetupChoice::WorkLocally);
    if (id == QLatin1String("setup-cancel")) session_->commands().set_setup_choice(git::SetupChoice::Cancel);
  }
  notify();
}

}  // namespace qc::chat
