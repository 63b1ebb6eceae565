// The strip's environment and workspace popovers, the previous worktree, the usage popover and
// the context meter's card.
#include <QDateTime>
#include <QDesktopServices>
#include <QUrl>

#include "catalog/catalog.h"
#include "catalog/plan_limits.h"
#include "session/session.h"
#include "session/thread_commands.h"
#include "ui/chat/view/chat_view.h"
#include "ui/chat/view/usage_popover.h"
#include "workspace/workspace.h"
#include "toolkit/qstrings.h"
#include "usage/usage_bar_service.h"

namespace qc::chat {
namespace {
using toolkit::qs;

clock::UtcTime utc_from_ms(std::uint64_t ms) {
  return {static_cast<std::int64_t>(ms / 1000), static_cast<std::uint32_t>(ms % 1000 * 1'000'000)};
}

}  // namespace

const ProjectEntry* ChatView::project_entry(const WorkspaceProjects& projects) const {
  if (!session_ || !workspace_) return nullptr;
  const auto index = workspace_->project_of(session_);
  if (!index) return nullptr;
  return projects.find(workspace_->projects()[*index].path, workspace_->projects()[*index].environment);
}

// ---- the environment popover ----

std::vector<EnvironmentRow> ChatView::environment_rows() const {
  if (!session_ || !workspace_) return {};
  const WorkspaceProjects projects = workspace_->project_entries();
  const ProjectEntry* p = project_entry(projects);
  const std::optional<std::string> host = p ? p->environment : std::nullopt;
  return chat::environment_rows(projects, projects.machine_name, host,
                                p ? std::optional<std::string>(p->name) : std::nullopt);
}

QList<EnvironmentChoice> ChatView::environment_choices() const {
  QList<EnvironmentChoice> out;
  // Only while the popover is open: it lists every project.
  if (open_popover_ != ComposerPopover::Environment) return out;
  for (const auto& r : environment_rows())
    out.push_back({qs(r.label), r.host ? QStringLiteral("icons/server.svg") : QStringLiteral("icons/laptop.svg"),
                   r.target.has_value(), r.selected});
  return out;
}

void ChatView::chooseEnvironmentRow(int index) {
  const auto rows = environment_rows();
  if (index < 0 || static_cast<std::size_t>(index) >= rows.size()) return;
  const EnvironmentRow& row = rows[static_cast<std::size_t>(index)];
  if (!row.target) return;
  set_popover_open(ComposerPopover::Environment, false);
  // The still empty thread moves to the target project. Projects of linked machines are
  // reached over their link, which this workspace does not hold yet.
  if (workspace_ && session_ && !row.host && !has_items()) {
    const auto here = workspace_->project_of(session_);
    const auto target = workspace_->find_project(*row.target);
    if (target && target != here && workspace_->active() == session_) workspace_->new_thread_from_draft(*target);
  }
  emit focusComposer();
  notify();
}

// ---- the pull-request badge ----

bool ChatView::openPullRequest() {
  if (!session_ || !session_->pull_request) return false;
  // The address comes from the agent's forge tool: only a web page is opened.
  const QUrl url(QString::fromStdString(session_->pull_request->url), QUrl::StrictMode);
  if (!url.isValid() || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")) ||
      url.host().isEmpty())
    return false;
  return open_url ? open_url(url) : QDesktopServices::openUrl(url);
}

// ---- the workspace popover ----

std::optional<Worktree> ChatView::previous_worktree_candidate() const {
  if (!session_ || !workspace_) return std::nullopt;
  const WorkspaceProjects projects = workspace_->project_entries();
  return chat::previous_worktree_candidate(project_entry(projects), session_->worktree);
}

WorkspaceMenu ChatView::workspace_menu() const {
  WorkspaceMenu m;
  const bool in_worktree = session_ && session_->worktree.has_value();
  m.local_label = in_worktree ? QStringLiteral("Current worktree") : QStringLiteral("Current checkout");
  m.local_icon = in_worktree ? QStringLiteral("icons/folder-git.svg") : QStringLiteral("icons/folder.svg");
  m.worktree_selected = session_ && session_->worktree_plan.has_value();
  m.local_selected = !m.worktree_selected;
  // The candidate costs a look at every thread: only while the popover is open.
  const auto candidate =
      open_popover_ == ComposerPopover::Workspace ? previous_worktree_candidate() : std::optional<Worktree>();
  m.previous = candidate.has_value();
  m.previous_branch = candidate ? qs(candidate->branch) : QString();
  return m;
}

bool ChatView::adopt_previous_worktree() {
  if (!session_ || has_items()) return false;
  auto candidate = previous_worktree_candidate();
  if (!candidate) return false;
  session_->commands().set_worktree_plan(std::nullopt);
  session_->commands().set_worktree(std::move(*candidate));
  return true;
}

void ChatView::use_previous_worktree() {
  if (!adopt_previous_worktree()) return;
  emit focusComposer();
  notify();
}

// ---- the usage popover ----

UsagePanel ChatView::usage_panel() const {
  const Settings s = settings_();
  if (s.usage_bar == UsageBar::Off || !session_ || open_popover_ != ComposerPopover::Usage) return {};
  const UsagePopover p = usage_popover(s.usage_bar, plan_limit_rows(s.usage_bar), utc_from_ms(now_ms()));
  return usage_panel_view(p, palette());
}

void ChatView::chooseUsageRow(const QString& id) {
  std::optional<UsageBar> value;
  if (id == QLatin1String("usage-source-Claude")) value = UsageBar::Claude;
  if (id == QLatin1String("usage-source-Codex")) value = UsageBar::Codex;
  if (id == QLatin1String("usage-bar-hide")) value = UsageBar::Off;
  if (!value) return;
  write_settings_([&](Settings& s) { s.usage_bar = *value; });
  if (*value != UsageBar::Off && usage_bar_) usage_bar_->refresh();
  if (open_popover_ == ComposerPopover::Usage) {
    open_popover_.reset();
    emit focusComposer();
  }
  notify();
}

catalog::PlanLimitRows ChatView::plan_limit_rows(UsageBar source) const {
  // Without a catalog nothing has answered yet.
  if (!catalog_ && source == UsageBar::Claude) return {catalog::PlanLimitRows::Pending{}};
  static const std::vector<catalog::CatalogEntry> kNone;
  const std::optional<catalog::UsageBarState> none;
  return catalog::plan_limit_rows(source, session_ ? session_->instance : std::string(),
                                  catalog_ ? catalog_->entries() : kNone, usage_bar_ ? usage_bar_->state() : none);
}

// ---- the context card ----

void ChatView::compactContext() {
  if (session_) session_->commands().send("/compact", {});
  notify();
}

}  // namespace qc::chat
