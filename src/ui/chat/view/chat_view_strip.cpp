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
#include "ui/chat/view/strip_style.h"
#include "ui/metal/palette_object.h"
#include "ui/metal/qcolor_convert.h"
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

QVariantMap ChatView::strip() const {
  QVariantMap m;
  const bool available = strip_available();
  m[QStringLiteral("shown")] = available;
  // Every member is present, so the view binds without checks.
  const StripLabels l = available ? strip_labels(strip_facts()) : StripLabels{};
  auto control = [](const StripControl& c) {
    return QVariantMap{{"shown", c.shown},
                       {"interactive", c.interactive},
                       {"label", QString::fromStdString(c.label)},
                       {"icon", QString::fromStdString(c.icon)}};
  };
  m[QStringLiteral("environment")] = control(l.environment);
  m[QStringLiteral("workspace")] = control(l.workspace);
  m[QStringLiteral("branch")] = control(l.branch);
  m[QStringLiteral("prShown")] = l.pr_shown;
  m[QStringLiteral("prLabel")] = QString::fromStdString(l.pr_label);
  m[QStringLiteral("prTooltip")] = QString::fromStdString(l.pr_tooltip);
  m[QStringLiteral("prColor")] = QString::fromStdString(l.pr_color);
  return m;
}

QVariantMap ChatView::stripColors(QObject* palette, int) const {
  const auto* object = qobject_cast<metal::PaletteObject*>(palette);
  const metal::Palette& p = object && object->palette() ? *object->palette() : *palette_;
  const StripColors c = strip_colors(p);
  return {{"background", metal::to_qcolor(c.background)},
          {"border", metal::to_qcolor(c.border)},
          {"text", metal::to_qcolor(c.text)}};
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

QVariantMap ChatView::setup_panel_map() const {
  QVariantMap m;
  const git::WorktreeSetup* setup = session_ ? session_->worktree_setup() : nullptr;
  m[QStringLiteral("shown")] = setup != nullptr;
  if (!setup) return m;
  const SetupPanel p = setup_panel(*setup, session_->preparing, std::chrono::steady_clock::now(),
                                   qEnvironmentVariable("HOME").toStdString());
  m[QStringLiteral("title")] = QString::fromStdString(p.title);
  m[QStringLiteral("failed")] = p.failed_colour;
  m[QStringLiteral("running")] = p.running;
  m[QStringLiteral("elapsed")] = QString::fromStdString(p.elapsed);
  m[QStringLiteral("error")] = p.error ? QString::fromStdString(*p.error) : QString();
  m[QStringLiteral("detailsOpen")] = card_detail_open_;
  QVariantList steps;
  for (std::size_t i = 0; i < p.steps.size(); ++i) {
    const auto& s = p.steps[i];
    steps.push_back(QVariantMap{{"name", QString::fromStdString(s.name)},
                                {"state", s.state},
                                {"kind", static_cast<int>(i)},
                                {"icon", QString::fromStdString(s.icon)},
                                {"time", s.time ? QString::fromStdString(*s.time) : QString()}});
  }
  m[QStringLiteral("steps")] = steps;
  QVariantList details;
  for (const auto& [label, value] : p.details)
    details.push_back(QVariantMap{{"label", QString::fromStdString(label)}, {"value", QString::fromStdString(value)}});
  m[QStringLiteral("details")] = details;
  return m;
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
