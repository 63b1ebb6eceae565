#pragma once
// The environment strip tucked under the composer card: where the thread runs (machine,
// checkout kind), its pull request and its branch, and before the first message the choices of
// machine, checkout and branch with their popovers. A part of the ChatView.
#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>
#include <vector>

#include "ui/chat/view/branch_picker.h"
#include "ui/chat/view/strip_labels.h"
#include "ui/chat/view/strip_menus.h"
#include "ui/chat/view/strip_rows.h"

namespace qc::chat {

class ChatView;

class EnvironmentStripModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the chat view")
  Q_PROPERTY(qc::chat::StripView bar READ bar NOTIFY changed)
  Q_PROPERTY(QList<qc::chat::EnvironmentChoice> environmentRows READ environment_choices NOTIFY changed)
  Q_PROPERTY(qc::chat::WorkspaceMenu workspaceMenu READ workspace_menu NOTIFY changed)
  Q_PROPERTY(qc::chat::BranchPicker* branchPicker READ branch_picker_object CONSTANT)

 public:
  explicit EnvironmentStripModel(ChatView& view);

  // Whether the thread's project has a strip at all (a repository or environments).
  bool available() const;
  StripFacts facts() const;
  StripView bar() const;
  // A strip control's click (its popover's code): it opens the popover only while the control
  // is a choice; afterwards it just says what it is.
  Q_INVOKABLE void buttonClicked(int code);
  BranchPicker& branch_picker() { return branch_picker_; }
  // The strip's pull-request badge: its web address in the browser (http and https only).
  Q_INVOKABLE bool openPullRequest();
  std::function<bool(const QUrl&)> open_url;

  // "workspace-local", "workspace-worktree" or "workspace-previous".
  Q_INVOKABLE void chooseWorkspaceRow(const QString& id);
  WorkspaceMenu workspace_menu() const;
  // Ctrl+Shift+L: the project's previous worktree, in a thread without messages.
  void use_previous_worktree();
  // The environment popover: this device, then the linked machines (only while it is open).
  QList<EnvironmentChoice> environment_choices() const;
  Q_INVOKABLE void chooseEnvironmentRow(int index);

 signals:
  void changed();

 private:
  BranchPicker* branch_picker_object() { return &branch_picker_; }
  void on_branch_picked(const BranchRef& ref);
  std::vector<EnvironmentRow> environment_rows() const;
  std::optional<Worktree> previous_worktree_candidate() const;
  const ProjectEntry* project_entry(const WorkspaceProjects& projects) const;
  // The menu's row and Ctrl+Shift+L: the previous worktree in place of a plan or another worktree.
  bool adopt_previous_worktree();

  ChatView& view_;
  BranchPicker branch_picker_;
};

}  // namespace qc::chat
