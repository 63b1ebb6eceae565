#pragma once
// What the environment strip under the card binds to, as typed values: its controls and
// colours, and the rows of its environment and workspace popovers.
#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>
#include <QString>

namespace qc::metal {
struct Palette;
}

namespace qc::chat {

struct StripLabels;

struct StripButton {
  Q_GADGET
  QML_VALUE_TYPE(stripButton)
  Q_PROPERTY(bool shown MEMBER shown)
  Q_PROPERTY(bool interactive MEMBER interactive)
  Q_PROPERTY(QString label MEMBER label)
  Q_PROPERTY(QString icon MEMBER icon)
  Q_PROPERTY(QString tooltip MEMBER tooltip)

 public:
  bool shown = false;
  bool interactive = false;  // opens its popover (with a caret)
  QString label, icon, tooltip;
  bool operator==(const StripButton&) const = default;
};

struct StripView {
  Q_GADGET
  QML_VALUE_TYPE(stripView)
  Q_PROPERTY(bool shown MEMBER shown)
  Q_PROPERTY(QColor background MEMBER background)
  Q_PROPERTY(QColor border MEMBER border)
  Q_PROPERTY(qc::chat::StripButton environment MEMBER environment)
  Q_PROPERTY(qc::chat::StripButton workspace MEMBER workspace)
  Q_PROPERTY(qc::chat::StripButton branch MEMBER branch)
  Q_PROPERTY(bool prShown MEMBER pr_shown)
  Q_PROPERTY(QString prLabel MEMBER pr_label)
  Q_PROPERTY(QString prTooltip MEMBER pr_tooltip)
  Q_PROPERTY(QColor prColor MEMBER pr_color)

 public:
  bool shown = false;
  QColor background, border;
  StripButton environment, workspace, branch;
  bool pr_shown = false;
  QString pr_label, pr_tooltip;
  QColor pr_color;  // the pull request's state colour
  bool operator==(const StripView&) const = default;
};

// A machine the still empty thread can run on.
struct EnvironmentChoice {
  Q_GADGET
  QML_VALUE_TYPE(environmentChoice)
  Q_PROPERTY(QString label MEMBER label)
  Q_PROPERTY(QString icon MEMBER icon)
  Q_PROPERTY(bool enabled MEMBER enabled)
  Q_PROPERTY(bool selected MEMBER selected)

 public:
  QString label, icon;
  bool enabled = false, selected = false;
  bool operator==(const EnvironmentChoice&) const = default;
};

// The workspace popover: the current checkout or worktree, a new worktree, the previous one.
struct WorkspaceMenu {
  Q_GADGET
  QML_VALUE_TYPE(workspaceMenu)
  Q_PROPERTY(QString localLabel MEMBER local_label)
  Q_PROPERTY(QString localIcon MEMBER local_icon)
  Q_PROPERTY(bool localSelected MEMBER local_selected)
  Q_PROPERTY(bool worktreeSelected MEMBER worktree_selected)
  Q_PROPERTY(bool previous MEMBER previous)
  Q_PROPERTY(QString previousBranch MEMBER previous_branch)

 public:
  QString local_label, local_icon;
  bool local_selected = false, worktree_selected = false;  // a planned worktree selects the second
  bool previous = false;  // the project's previous worktree can be reused
  QString previous_branch;
  bool operator==(const WorkspaceMenu&) const = default;
};

// The strip of a thread; not `shown`, it only carries its colours.
StripView strip_view(bool shown, const StripLabels& labels, const metal::Palette& palette);

}  // namespace qc::chat
