// The environment strip: whether it applies, its labels, the environment and workspace
// popovers, the previous worktree, the pull-request badge and what a chosen ref does.
#include "ui/chat/view/environment_strip_model.h"

#include <QDesktopServices>
#include <QPointer>

#include <filesystem>

#include "git/git_jobs.h"
#include "git/runner.h"
#include "jobs/jobs.h"
#include "session/session.h"
#include "session/thread_commands.h"
#include "text/white_space.h"
#include "toolkit/qstrings.h"
#include "ui/chat/view/chat_view.h"
#include "workspace/workspace.h"
#include "workspace/workspace_environments.h"
#include "workspace/workspace_paths.h"

namespace qc::chat {
namespace {
using toolkit::qs;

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

EnvironmentStripModel::EnvironmentStripModel(ChatView& view) : view_(view) {
  connect(&branch_picker_, &BranchPicker::picked, this, &EnvironmentStripModel::on_branch_picked);
  connect(&branch_picker_, &BranchPicker::createRequested, this, [this](const QString& name) {
    view_.set_popover_open(ComposerPopover::Branch, false);
    Session* session = view_.session();
    if (session && view_.workspace()) view_.workspace()->switch_ref(session->cwd, name.toStdString(), true);
  });
  connect(&branch_picker_, &BranchPicker::fromOriginChanged, this, [this](bool on) {
    if (Session* session = view_.session()) session->commands().set_worktree_from_origin(on);
  });
}

bool EnvironmentStripModel::available() const {
  const Session* session = view_.session();
  if (!session || (view_.has_items() && !view_.settings().composer_context)) return false;
  const Workspace* workspace = view_.workspace();
  const Project* p = project_of(workspace, session);
  if (!p) return false;
  if (p->git || p->environment) return true;
  for (const auto& other : workspace->projects())
    if (other.environment) return true;
  return false;
}

StripFacts EnvironmentStripModel::facts() const {
  StripFacts f;
  Session* session = view_.session();
  if (!session) return f;
  const Workspace* workspace = view_.workspace();
  const Project* p = project_of(workspace, session);
  f.has_items = view_.has_items();
  f.on_this_device = session->commands().runs_here();
  f.exists_on_host = session->commands().made_on_host();
  if (p) {
    f.is_repository = p->git.has_value();
    const auto scratch = scratch_dir();
    f.is_scratch = scratch && std::filesystem::path(p->path).lexically_normal() == scratch->lexically_normal();
    if (p->environment) f.environment = workspace->environments().environment_label(*p->environment);
    if (p->git) f.project_branch = p->git->branch;
    for (const auto& other : workspace->projects()) f.any_environment = f.any_environment || other.environment;
    f.local_label = workspace->services().machine_name ? workspace->services().machine_name() : std::string();
  }
  f.has_worktree = session->worktree.has_value();
  if (session->worktree) f.worktree_branch = session->worktree->branch;
  f.plan_pending = session->worktree_plan.has_value();
  if (session->worktree_plan) {
    f.plan_base = session->worktree_plan->base;
    f.from_origin = session->worktree_plan->from_origin;
  }
  f.preparing = session->preparing;
  if (session->pull_request) {
    f.pr_number = session->pull_request->number;
    f.pr_state = session->pull_request->state;
  }
  return f;
}

StripView EnvironmentStripModel::bar() const {
  const bool shown = available();
  StripView v = strip_view(shown, shown ? strip_labels(facts()) : StripLabels{}, view_.palette());
  // An open menu's trigger keeps its tooltip off the menu.
  const auto open = view_.open_popover();
  if (open == ComposerPopover::Environment) v.environment.tooltip.clear();
  if (open == ComposerPopover::Workspace) v.workspace.tooltip.clear();
  if (open == ComposerPopover::Branch) v.branch.tooltip.clear();
  return v;
}

void EnvironmentStripModel::buttonClicked(int code) {
  if (!available()) return;
  const StripLabels l = strip_labels(facts());
  const auto popover = static_cast<ComposerPopover>(code);
  const StripControl* control = popover == ComposerPopover::Environment ? &l.environment
                                : popover == ComposerPopover::Workspace ? &l.workspace
                                : popover == ComposerPopover::Branch    ? &l.branch
                                                                        : nullptr;
  if (control && control->shown && control->interactive) view_.toggle_popover(popover);
}

void EnvironmentStripModel::on_branch_picked(const BranchRef& ref) {
  view_.set_popover_open(ComposerPopover::Branch, false);
  Session* session = view_.session();
  if (!session) return;
  if (session->worktree_plan) {
    session->commands().set_worktree_base(ref.name);
  } else if (ref.worktree && session->commands().runs_here() && !view_.has_items()) {
    // Adopt the worktree the branch is checked out in, once git named its repository.
    QPointer<Session> guard = session;
    const std::string folder = *ref.worktree, branch = ref.name;
    auto work = [folder] { return find_main_checkout(folder); };
    auto done = [guard, folder, branch](std::optional<std::filesystem::path> repo) {
      if (!guard || !repo || guard->has_items()) return;
      guard->commands().set_worktree(Worktree{folder, branch, *repo});
    };
    if (jobs::Jobs* jobs = view_.jobs())
      git::run_in_repository(*jobs, folder, this, std::move(work), std::move(done));
    else
      done(work());
  } else if (Workspace* workspace = view_.workspace()) {
    workspace->switch_ref(session->cwd, ref.name, false);
  }
  emit view_.focusComposer();
  view_.notify();
}

// ---- the pull-request badge ----

bool EnvironmentStripModel::openPullRequest() {
  const Session* session = view_.session();
  if (!session || !session->pull_request) return false;
  // The address comes from the agent's forge tool: only a web page is opened.
  const QUrl url(QString::fromStdString(session->pull_request->url), QUrl::StrictMode);
  if (!url.isValid() || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")) ||
      url.host().isEmpty())
    return false;
  return open_url ? open_url(url) : QDesktopServices::openUrl(url);
}

// ---- the workspace popover ----

const ProjectEntry* EnvironmentStripModel::project_entry(const WorkspaceProjects& projects) const {
  const Session* session = view_.session();
  const Workspace* workspace = view_.workspace();
  if (!session || !workspace) return nullptr;
  const auto index = workspace->project_of(session);
  if (!index) return nullptr;
  return projects.find(workspace->projects()[*index].path, workspace->projects()[*index].environment);
}

std::optional<Worktree> EnvironmentStripModel::previous_worktree_candidate() const {
  const Session* session = view_.session();
  const Workspace* workspace = view_.workspace();
  if (!session || !workspace) return std::nullopt;
  const WorkspaceProjects projects = workspace->project_entries();
  return chat::previous_worktree_candidate(project_entry(projects), session->worktree);
}

WorkspaceMenu EnvironmentStripModel::workspace_menu() const {
  WorkspaceMenu m;
  const Session* session = view_.session();
  const bool in_worktree = session && session->worktree.has_value();
  m.local_label = in_worktree ? QStringLiteral("Current worktree") : QStringLiteral("Current checkout");
  m.local_icon = in_worktree ? QStringLiteral("icons/folder-git.svg") : QStringLiteral("icons/folder.svg");
  m.worktree_selected = session && session->worktree_plan.has_value();
  m.local_selected = !m.worktree_selected;
  // The candidate costs a look at every thread: only while the popover is open.
  const auto candidate =
      view_.open_popover() == ComposerPopover::Workspace ? previous_worktree_candidate() : std::optional<Worktree>();
  m.previous = candidate.has_value();
  m.previous_branch = candidate ? qs(candidate->branch) : QString();
  return m;
}

void EnvironmentStripModel::chooseWorkspaceRow(const QString& id) {
  view_.set_popover_open(ComposerPopover::Workspace, false);
  Session* session = view_.session();
  if (!session || view_.has_items()) return;
  if (id == QLatin1String("workspace-local")) {
    session->commands().set_worktree_plan(std::nullopt);
  } else if (id == QLatin1String("workspace-worktree")) {
    session->commands().set_worktree(std::nullopt);
    WorktreePlan plan;
    plan.project = session->project;
    session->commands().set_worktree_plan(plan);
  } else if (id == QLatin1String("workspace-previous")) {
    adopt_previous_worktree();
  }
  emit view_.focusComposer();
  view_.notify();
}

bool EnvironmentStripModel::adopt_previous_worktree() {
  Session* session = view_.session();
  if (!session || view_.has_items()) return false;
  auto candidate = previous_worktree_candidate();
  if (!candidate) return false;
  session->commands().set_worktree_plan(std::nullopt);
  session->commands().set_worktree(std::move(*candidate));
  return true;
}

void EnvironmentStripModel::use_previous_worktree() {
  if (!adopt_previous_worktree()) return;
  emit view_.focusComposer();
  view_.notify();
}

// ---- the environment popover ----

std::vector<EnvironmentRow> EnvironmentStripModel::environment_rows() const {
  const Workspace* workspace = view_.workspace();
  if (!view_.session() || !workspace) return {};
  const WorkspaceProjects projects = workspace->project_entries();
  const ProjectEntry* p = project_entry(projects);
  const std::optional<std::string> host = p ? p->environment : std::nullopt;
  return chat::environment_rows(projects, projects.machine_name, host,
                                p ? std::optional<std::string>(p->name) : std::nullopt);
}

QList<EnvironmentChoice> EnvironmentStripModel::environment_choices() const {
  QList<EnvironmentChoice> out;
  // Only while the popover is open: it lists every project.
  if (view_.open_popover() != ComposerPopover::Environment) return out;
  for (const auto& r : environment_rows())
    out.push_back({qs(r.label), r.host ? QStringLiteral("icons/server.svg") : QStringLiteral("icons/laptop.svg"),
                   r.target.has_value(), r.selected});
  return out;
}

void EnvironmentStripModel::chooseEnvironmentRow(int index) {
  const auto rows = environment_rows();
  if (index < 0 || static_cast<std::size_t>(index) >= rows.size()) return;
  const EnvironmentRow& row = rows[static_cast<std::size_t>(index)];
  if (!row.target) return;
  view_.set_popover_open(ComposerPopover::Environment, false);
  // The still empty thread moves to the target project. Projects of linked machines are
  // reached over their link, which this workspace does not hold yet.
  Workspace* workspace = view_.workspace();
  Session* session = view_.session();
  if (workspace && session && !row.host && !view_.has_items()) {
    const auto here = workspace->project_of(session);
    const auto target = workspace->find_project(*row.target);
    if (target && target != here && workspace->active() == session) workspace->new_thread_from_draft(*target);
  }
  emit view_.focusComposer();
  view_.notify();
}

}  // namespace qc::chat
