#pragma once
// The right panel shown when the thread has no surface, in a window wide enough: where the focused
// project and the active thread live (the environment, the folder, the editor to open it in, the
// branch with its switcher, the changes, the pull request and the thread's cost).

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <string>

#include "git/project_facts.h"
#include "workspace/thread_menus.h"
#include "ui/workspace/feature_host.h"

namespace qc {
struct Project;
class Workspace;
}

namespace qc::ui {

class GitActionRow;

inline constexpr float kProjectPanelMinViewport = 1120.0f;
bool project_panel_shown(bool panel_open, bool surface_shown, bool focus_is_project, float viewport_width);

class ProjectPanel : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(ProjectPanelModel)  // the view is ProjectPanel.qml
  QML_UNCREATABLE("made by the project panel feature")
  Q_PROPERTY(bool projectIsGit READ project_is_git NOTIFY changed)
  Q_PROPERTY(QString projectBranch READ project_branch NOTIFY changed)
  Q_PROPERTY(QString projectChanges READ project_changes NOTIFY changed)
  // "none" (no repository), "worktree", "menu" (a local folder's branch switcher) or "plain".
  Q_PROPERTY(QString branchForm READ branch_form NOTIFY changed)
  Q_PROPERTY(QString panelFolder READ panel_folder NOTIFY changed)
  Q_PROPERTY(bool environmentRemote READ environment_remote NOTIFY changed)
  Q_PROPERTY(QString environmentLabel READ environment_label NOTIFY changed)
  Q_PROPERTY(bool editorFound READ editor_found NOTIFY changed)
  Q_PROPERTY(QString openEditorLabel READ open_editor_label NOTIFY changed)
  Q_PROPERTY(QString pullRequestLabel READ pull_request_label NOTIFY changed)  // empty: no row
  Q_PROPERTY(QString pullRequestState READ pull_request_state NOTIFY changed)
  Q_PROPERTY(QString threadCost READ thread_cost NOTIFY changed)  // empty: no row
  // The git action row, shown for an active thread in a repository.
  Q_PROPERTY(bool gitActionShown READ git_action_shown NOTIFY changed)
  Q_PROPERTY(QObject* gitActions READ git_actions CONSTANT)

 public:
  // `show_costs` reads the setting (the store's by default).
  explicit ProjectPanel(FeatureHost& host, std::function<bool()> show_costs = {}, QObject* parent = nullptr);

  const Project* focused_project() const;
  bool project_is_git() const;
  QString project_branch() const;
  QString project_changes() const;  // "+12 \u221240"
  QString branch_form() const;
  QString panel_folder() const;     // "~/src/app"
  bool environment_remote() const;
  QString environment_label() const;  // this machine's name, or the linked environment's
  bool editor_found() const;
  QString open_editor_label() const;  // "Open in Zed"
  QString pull_request_label() const;  // "Pull request #12"
  QString pull_request_state() const;  // "Merged", "Closed" or "Open"
  QString thread_cost() const;         // "$0.1250"
  bool git_action_shown() const;
  QObject* git_actions() const;

  // The preferred editor on the panel's folder; the menu lists every detected editor.
  Q_INVOKABLE void openEditor();
  Menu editor_menu() const;
  Q_INVOKABLE void openEditorMenu(qreal x, qreal y);
  // "Switch branch", then the folder's local branches, the current one checked; choosing one
  // switches the folder to it.
  Menu branch_menu() const;
  Q_INVOKABLE void openBranchMenu(qreal x, qreal y);
  // Opens the active thread's pull request in the browser; only an http(s) address is handed on.
  Q_INVOKABLE bool openPullRequest();

 signals:
  void changed();

 private:
  struct PanelFacts {
    std::string folder;
    std::optional<git::GitFacts> git;
    bool worktree = false;
    bool remote = false;
  };
  PanelFacts panel_facts() const;
  Workspace* ws() const;

  HostPointer host_;
  std::function<bool()> show_costs_;
  GitActionRow* git_row_;
};

}  // namespace qc::ui
