#include "ui/project_panel/project_panel.h"

#include <QtCore/QSysInfo>
#include <QtCore/QUrl>

#include <filesystem>

#include "workspace/project_labels.h"
#include "store/settings_store.h"
#include "ui/workspace/feature_host.h"
#include "ui/workspace/git_actions/git_action_row.h"
#include "workspace/workspace.h"
#include "workspace/workspace_editors.h"
#include "workspace/workspace_git_actions.h"
#include "workspace/workspace_paths.h"
#include "workspace/workspace_environments.h"

namespace qc::ui {

bool project_panel_shown(bool panel_open, bool surface_shown, bool focus_is_project, float viewport_width) {
  return panel_open && !surface_shown && focus_is_project && viewport_width >= kProjectPanelMinViewport;
}

ProjectPanel::ProjectPanel(FeatureHost& host, std::function<bool()> show_costs, QObject* parent)
    : QObject(parent), host_(host), show_costs_(std::move(show_costs)), git_row_(new GitActionRow(host, this)) {
  if (!show_costs_) show_costs_ = [] { return settings_store::show_costs(); };
  host.on_frame_change(kAnyFrameChange, this, [this] { emit changed(); });
}

Workspace* ProjectPanel::ws() const { return host_ ? host_->workspace() : nullptr; }

const Project* ProjectPanel::focused_project() const {
  if (!ws() || ws()->focus_index() >= ws()->projects().size()) return nullptr;
  return &ws()->projects()[ws()->focus_index()];
}

// The folder the panel is about: the active thread's worktree, else the focused project's
// folder, with the git facts kept for it. A worktree counts as a repository even before its
// facts arrive (its recorded branch, no changes).
ProjectPanel::PanelFacts ProjectPanel::panel_facts() const {
  PanelFacts f;
  const Project* p = focused_project();
  if (!p) return f;
  f.remote = p->environment.has_value();
  Session* a = ws()->active();
  if (a && a->worktree) {
    f.folder = a->worktree->root.string();
    f.worktree = true;
    for (const auto& [path, facts] : ws()->git_actions().git_facts())
      if (same_path(path, a->worktree->root.string())) f.git = facts;
    if (!f.git) f.git = git::GitFacts{{}, a->worktree->branch, 0, 0};
    return f;
  }
  f.folder = p->path;
  f.git = p->git;
  return f;
}

bool ProjectPanel::project_is_git() const { return panel_facts().git.has_value(); }

QString ProjectPanel::project_branch() const {
  const PanelFacts f = panel_facts();
  if (!f.git) return {};
  return f.git->branch ? QString::fromStdString(*f.git->branch) : QStringLiteral("Detached HEAD");
}

QString ProjectPanel::project_changes() const {
  const PanelFacts f = panel_facts();
  if (!f.git) return {};
  return QStringLiteral("+%1 \u2212%2").arg(f.git->added).arg(f.git->removed);
}

QString ProjectPanel::branch_form() const {
  const PanelFacts f = panel_facts();
  if (!f.git) return QStringLiteral("none");
  if (f.worktree) return QStringLiteral("worktree");
  return f.remote ? QStringLiteral("plain") : QStringLiteral("menu");
}

QString ProjectPanel::panel_folder() const {
  const PanelFacts f = panel_facts();
  return QString::fromStdString(display_path(f.folder, f.remote));
}

bool ProjectPanel::environment_remote() const { return panel_facts().remote; }

QString ProjectPanel::environment_label() const {
  const Project* p = focused_project();
  if (!p) return {};
  if (p->environment) return QString::fromStdString(ws()->environments().environment_label(*p->environment));
  const auto& name = ws()->services().machine_name;
  return name ? QString::fromStdString(name()) : QSysInfo::machineHostName();
}

bool ProjectPanel::editor_found() const {
  return ws() && ws()->editors().preferred_editor() < ws()->editors().installed().size();
}

QString ProjectPanel::open_editor_label() const {
  if (!editor_found()) return QStringLiteral("No editor found");
  return QStringLiteral("Open in %1")
      .arg(QString::fromStdString(ws()->editors().installed()[ws()->editors().preferred_editor()].label));
}

void ProjectPanel::openEditor() {
  if (!editor_found() || environment_remote()) return;
  ws()->editors().open_in_editor(ws()->editors().preferred_editor());
}

Menu ProjectPanel::editor_menu() const {
  Menu m;
  m.min_width = 208;
  if (!ws()) return m;
  for (const DetectedEditor& e : ws()->editors().installed()) {
    MenuEntry entry;
    entry.label = e.label;
    entry.action.text = e.label;
    m.entries.push_back(std::move(entry));
  }
  return m;
}

void ProjectPanel::openEditorMenu(qreal x, qreal y) {
  if (!ws() || environment_remote()) return;
  QPointer<Workspace> target(ws());
  // The editor is found again by its label when chosen: the list is the workspace's, always current.
  host_->open_menu(editor_menu(), QPointF(x, y), [target](const MenuAction& action) {
    if (!target || !action.text) return;
    const auto& editors = target->editors().installed();
    for (std::size_t i = 0; i < editors.size(); ++i)
      if (editors[i].label == *action.text) return target->editors().open_in_editor(i);
  });
}

QString ProjectPanel::pull_request_label() const {
  Session* a = ws() ? ws()->active() : nullptr;
  if (!a || !a->pull_request) return {};
  return QStringLiteral("Pull request #%1").arg(a->pull_request->number);
}

QString ProjectPanel::pull_request_state() const {
  Session* a = ws() ? ws()->active() : nullptr;
  if (!a || !a->pull_request) return {};
  const std::string& state = a->pull_request->state;
  return state == "MERGED" ? QStringLiteral("Merged") : state == "CLOSED" ? QStringLiteral("Closed") : QStringLiteral("Open");
}

QObject* ProjectPanel::git_actions() const { return git_row_; }

bool ProjectPanel::git_action_shown() const { return ws() && ws()->active() && project_is_git(); }

QString ProjectPanel::thread_cost() const {
  Session* a = ws() ? ws()->active() : nullptr;
  const bool show = show_costs_ ? show_costs_() : true;
  if (!a || !(a->total_cost > 0.0) || !show) return {};
  return QStringLiteral("$") + QString::number(a->total_cost, 'f', 4);
}

bool ProjectPanel::openPullRequest() {
  Session* a = ws() ? ws()->active() : nullptr;
  if (!a || !a->pull_request) return false;
  // The address comes from the forge tool's output: nothing but a web page goes to the opener.
  const QUrl url(QString::fromStdString(a->pull_request->url), QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || (scheme != "http" && scheme != "https") || url.host().isEmpty()) return false;
  if (host_ && host_->services().open_url) host_->services().open_url(url);
  return true;
}

Menu ProjectPanel::branch_menu() const {
  Menu m;
  m.min_width = 208;
  MenuEntry title;
  title.label = "Switch branch";
  title.enabled = false;
  m.entries.push_back(title);
  const PanelFacts f = panel_facts();
  if (!f.git) return m;
  for (const std::string& name : f.git->branches) {
    MenuEntry e;
    e.label = name;
    e.checked = f.git->branch && *f.git->branch == name;
    e.action.text = name;
    m.entries.push_back(std::move(e));
  }
  return m;
}

void ProjectPanel::openBranchMenu(qreal x, qreal y) {
  if (branch_form() != QLatin1String("menu")) return;
  QPointer<Workspace> target(ws());
  const std::filesystem::path folder = panel_facts().folder;
  host_->open_menu(branch_menu(), QPointF(x, y), [target, folder](const MenuAction& action) {
    if (target && action.text) target->switch_ref(folder, *action.text, false);
  });
}

}  // namespace qc::ui
