#pragma once
// What the dock's cards bind to, as typed values: the request cards, the task list, the notices,
// the queued messages and the stashed prompts. Every text, colour and "shown" is decided here or
// by the dock model; QML only lays them out.
#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

#include "ui/chat/dock/dock_facts.h"

namespace qc::metal {
struct Palette;
}

namespace qc::dock {

struct ApprovalCardView {
  Q_GADGET
  QML_VALUE_TYPE(approvalCardView)
  Q_PROPERTY(int item MEMBER item)
  Q_PROPERTY(QString title MEMBER title)
  Q_PROPERTY(QString mcpLabel MEMBER mcp_label)
  Q_PROPERTY(bool mono MEMBER mono)
  Q_PROPERTY(QString counter MEMBER counter)
  Q_PROPERTY(QString detail MEMBER detail)
  Q_PROPERTY(QString inputToggle MEMBER input_toggle)
  Q_PROPERTY(QString fullInput MEMBER full_input)
  Q_PROPERTY(bool canAlways MEMBER can_always)
  Q_PROPERTY(QStringList grants MEMBER grants)

 public:
  int item = -1;  // the tool call's item; -1 without a waiting approval
  QString title;
  QString mcp_label;  // an MCP tool's server and tool; the detail is then no command
  bool mono = false;  // the detail is a command or a path
  QString counter;    // "1/2" with several waiting
  QString detail;
  QString input_toggle;  // "Show full input" or "Hide full input"
  QString full_input;    // only while shown
  bool can_always = false;
  QStringList grants;  // what "always allow" adds
  bool operator==(const ApprovalCardView&) const = default;
};

// An option of a question: its digit (empty once chosen or past 9) or its check mark.
struct OptionView {
  Q_GADGET
  QML_VALUE_TYPE(optionView)
  Q_PROPERTY(QString label MEMBER label)
  Q_PROPERTY(QString description MEMBER description)
  Q_PROPERTY(bool chosen MEMBER chosen)
  Q_PROPERTY(QString number MEMBER number)

 public:
  QString label, description;
  bool chosen = false;
  QString number;
  bool operator==(const OptionView&) const = default;
};

struct QuestionCardView {
  Q_GADGET
  QML_VALUE_TYPE(questionCardView)
  Q_PROPERTY(int item MEMBER item)
  Q_PROPERTY(QString header MEMBER header)
  Q_PROPERTY(QString question MEMBER question)
  Q_PROPERTY(bool multi MEMBER multi)
  Q_PROPERTY(QString counter MEMBER counter)
  Q_PROPERTY(bool folded MEMBER folded)
  Q_PROPERTY(QList<qc::dock::OptionView> options MEMBER options)

 public:
  int item = -1;
  QString header, question;
  bool multi = false;
  QString counter;  // "1/2" for the first of two questions
  bool folded = false;
  QList<OptionView> options;
  bool operator==(const QuestionCardView&) const = default;
};

struct ExtensionCardView {
  Q_GADGET
  QML_VALUE_TYPE(extensionCardView)
  Q_PROPERTY(int item MEMBER item)
  Q_PROPERTY(QString title MEMBER title)
  Q_PROPERTY(QString message MEMBER message)
  Q_PROPERTY(QList<qc::dock::OptionView> options MEMBER options)

 public:
  int item = -1;
  QString title, message;
  QList<OptionView> options;
  bool operator==(const ExtensionCardView&) const = default;
};

struct PlanCardView {
  Q_GADGET
  QML_VALUE_TYPE(planCardView)
  Q_PROPERTY(int item MEMBER item)
  Q_PROPERTY(QString title MEMBER title)
  Q_PROPERTY(bool canRefine MEMBER can_refine)

 public:
  int item = -1;
  QString title;
  bool can_refine = false;  // the composer holds feedback
  bool operator==(const PlanCardView&) const = default;
};

// One step of the agent's task list: done, in progress ("now") or still to do.
struct TaskStepView {
  Q_GADGET
  QML_VALUE_TYPE(taskStepView)
  Q_PROPERTY(QString text MEMBER text)
  Q_PROPERTY(QString icon MEMBER icon)
  Q_PROPERTY(QColor iconColor MEMBER icon_color)
  Q_PROPERTY(double iconOpacity MEMBER icon_opacity)
  Q_PROPERTY(QColor textColor MEMBER text_color)
  Q_PROPERTY(double textOpacity MEMBER text_opacity)
  Q_PROPERTY(bool now MEMBER now)

 public:
  QString text, icon;
  QColor icon_color;
  double icon_opacity = 1;
  QColor text_color;
  double text_opacity = 1;
  bool now = false;
  bool operator==(const TaskStepView&) const = default;
};

struct TaskListView {
  Q_GADGET
  QML_VALUE_TYPE(taskListView)
  Q_PROPERTY(bool shown MEMBER shown)
  Q_PROPERTY(QString current MEMBER current)
  Q_PROPERTY(QString count MEMBER count)
  Q_PROPERTY(QColor countColor MEMBER count_color)
  Q_PROPERTY(QList<qc::dock::TaskStepView> todos MEMBER todos)
  Q_PROPERTY(QList<QColor> segments MEMBER segments)

 public:
  bool shown = false;
  QString current, count;
  QColor count_color;  // green once every step is done
  QList<TaskStepView> todos;
  // The progress bar's segments, one per step in order (2 to 10 steps; none otherwise): faint
  // while pending, blue in progress, green done.
  QList<QColor> segments;
  bool operator==(const TaskListView&) const = default;
};

// A notice: running background tasks (a light), a usage limit or a changed branch (an icon).
struct NoticeView {
  Q_GADGET
  QML_VALUE_TYPE(noticeView)
  Q_PROPERTY(QString kind MEMBER kind)
  Q_PROPERTY(bool light MEMBER light)
  Q_PROPERTY(QColor lightColor MEMBER light_color)
  Q_PROPERTY(QString icon MEMBER icon)
  Q_PROPERTY(QString title MEMBER title)
  Q_PROPERTY(bool titleStrong MEMBER title_strong)
  Q_PROPERTY(QString detail MEMBER detail)
  Q_PROPERTY(QString tooltip MEMBER tooltip)
  Q_PROPERTY(bool stopShown MEMBER stop_shown)
  Q_PROPERTY(bool cancelResumeShown MEMBER cancel_resume_shown)
  Q_PROPERTY(bool scheduleResumeShown MEMBER schedule_resume_shown)
  Q_PROPERTY(bool branchShown MEMBER branch_shown)
  Q_PROPERTY(QString previousBranch MEMBER previous_branch)

 public:
  QString kind;  // "tasks", "limit", "branch"
  bool light = false;
  QColor light_color;
  QString icon;
  QString title;
  bool title_strong = false;
  QString detail;  // the second line; empty: none
  QString tooltip;
  bool stop_shown = false;
  bool cancel_resume_shown = false, schedule_resume_shown = false;
  bool branch_shown = false;  // "Restore branch" and the dismiss button
  QString previous_branch;
  bool operator==(const NoticeView&) const = default;
};

struct QueuedView {
  Q_GADGET
  QML_VALUE_TYPE(queuedView)
  Q_PROPERTY(QString line MEMBER line)
  Q_PROPERTY(QString full MEMBER full)
  Q_PROPERTY(int attachments MEMBER attachments)
  Q_PROPERTY(bool editing MEMBER editing)
  Q_PROPERTY(bool editable MEMBER editable)
  Q_PROPERTY(bool editShown MEMBER edit_shown)
  Q_PROPERTY(bool canSteer MEMBER can_steer)
  Q_PROPERTY(QString editTooltip MEMBER edit_tooltip)
  Q_PROPERTY(QString steerTooltip MEMBER steer_tooltip)

 public:
  QString line, full;
  int attachments = 0;
  bool editing = false;   // in the composer now: only "Cancel" shows
  bool editable = false;  // runs here: another device's queue has no grip and no edit
  bool edit_shown = false;
  bool can_steer = false;
  QString edit_tooltip, steer_tooltip;
  bool operator==(const QueuedView&) const = default;
};

struct StashedView {
  Q_GADGET
  QML_VALUE_TYPE(stashedView)
  Q_PROPERTY(int index MEMBER index)
  Q_PROPERTY(QString preview MEMBER preview)
  Q_PROPERTY(int attachments MEMBER attachments)
  Q_PROPERTY(QString time MEMBER time)
  Q_PROPERTY(bool selected MEMBER selected)

 public:
  int index = 0;  // in the stash, oldest first
  QString preview;
  int attachments = 0;
  QString time;
  bool selected = false;
  bool operator==(const StashedView&) const = default;
};

// The time of day of a moment (ms since the epoch), as the dock shows it.
QString dock_moment(std::uint64_t ms);
NoticeView notice_view(const DockNotice& notice, const metal::Palette& palette);
TaskListView task_list_view(const std::vector<Todo>& todos, const metal::Palette& palette);

}  // namespace qc::dock
