#pragma once
// A thread row of the plain list as its view draws it. The model fills the facts (the plain
// members) and `dress_thread_row` decides from them everything the row shows: texts, which
// markers and actions, colours, opacity; once at rest and once under the pointer.

#include <QtQml/qqmlregistration.h>
#include <QString>

#include <cstdint>

#include "ui/sidebar/row_parts.h"

namespace qc::sidebar {

// The form of a thread row: full (three lines) or compact of one kind.
enum class RowForm : int { Full, Compact, CompactSnoozed, CompactSettled };

// What changes with the pointer over the row.
struct ThreadRowLook {
  Q_GADGET
  QML_VALUE_TYPE(threadRowLook)
  Q_PROPERTY(double opacity MEMBER opacity)
  Q_PROPERTY(qc::sidebar::Tone face MEMBER face)
  Q_PROPERTY(bool actions MEMBER actions)
  Q_PROPERTY(bool resting MEMBER resting)
  Q_PROPERTY(double monogramOpacity MEMBER monogram_opacity)
 public:
  double opacity = 1;
  Tone face;
  bool actions = false;  // the row's buttons over the trailing slot
  bool resting = true;   // the badge or the time in that slot
  double monogram_opacity = 1;
  bool operator==(const ThreadRowLook&) const = default;
};

struct ThreadRowView {
  Q_GADGET
  QML_VALUE_TYPE(threadRowView)
  Q_PROPERTY(QString threadId MEMBER thread_id)
  Q_PROPERTY(QString title MEMBER title)
  Q_PROPERTY(QString projectName MEMBER project_name)
  Q_PROPERTY(QString monogram MEMBER monogram)
  Q_PROPERTY(int colorIndex MEMBER color_index)
  Q_PROPERTY(bool full MEMBER full)
  Q_PROPERTY(bool compact MEMBER compact)
  Q_PROPERTY(int height MEMBER height)
  Q_PROPERTY(int radius MEMBER radius)
  Q_PROPERTY(qc::sidebar::ThreadRowLook rest MEMBER rest)
  Q_PROPERTY(qc::sidebar::ThreadRowLook hover MEMBER hover)
  Q_PROPERTY(bool raised MEMBER raised)
  Q_PROPERTY(qc::sidebar::Tone raisedTop MEMBER raised_top)
  Q_PROPERTY(qc::sidebar::Tone raisedBottom MEMBER raised_bottom)
  Q_PROPERTY(bool draggable MEMBER draggable)
  Q_PROPERTY(bool droppable MEMBER droppable)
  Q_PROPERTY(int dropMode MEMBER drop_mode)
  Q_PROPERTY(bool hoverCard MEMBER hover_card)
  Q_PROPERTY(bool renaming MEMBER renaming)
  Q_PROPERTY(double titleOpacity MEMBER title_opacity)
  Q_PROPERTY(qc::sidebar::Tone titleTone MEMBER title_tone)
  Q_PROPERTY(int titleWeight MEMBER title_weight)
  Q_PROPERTY(double titleSize MEMBER title_size)
  Q_PROPERTY(double titleGroupOpacity MEMBER title_group_opacity)
  Q_PROPERTY(int projectWeight MEMBER project_weight)
  Q_PROPERTY(bool unsent MEMBER unsent_draft)
  Q_PROPERTY(bool pinned MEMBER pinned)
  Q_PROPERTY(bool machineShown MEMBER machine_shown)
  Q_PROPERTY(QString machineIcon MEMBER machine_icon)
  Q_PROPERTY(QString machine MEMBER machine)
  Q_PROPERTY(bool branchShown MEMBER branch_shown)
  Q_PROPERTY(QString branch MEMBER branch)
  Q_PROPERTY(bool worktreeShown MEMBER worktree_shown)
  Q_PROPERTY(QString worktreeTooltip MEMBER worktree_tooltip)
  Q_PROPERTY(bool terminalsShown MEMBER terminals_shown)
  Q_PROPERTY(QString terminalsTooltip MEMBER terminals_tooltip)
  Q_PROPERTY(qc::sidebar::PullRequestView pr MEMBER pr)
  Q_PROPERTY(bool serverShown MEMBER server_shown)
  Q_PROPERTY(QString provider MEMBER provider)
  Q_PROPERTY(bool hintShown MEMBER hint_shown)
  Q_PROPERTY(QString hint MEMBER hint)
  Q_PROPERTY(bool badgeShown MEMBER badge)
  Q_PROPERTY(qc::sidebar::StatusBadgeView statusBadge MEMBER status_badge)
  Q_PROPERTY(bool ageShown MEMBER age_shown)
  Q_PROPERTY(bool countdownShown MEMBER countdown_shown)
  Q_PROPERTY(QString trailing MEMBER trailing)
  Q_PROPERTY(bool snoozeShown MEMBER snooze_shown)
  Q_PROPERTY(bool settleShown MEMBER settle_shown)
  Q_PROPERTY(int settleStyle MEMBER settle_style)
  Q_PROPERTY(QString settleLabel MEMBER settle_label)
  Q_PROPERTY(QString settleTooltip MEMBER settle_tooltip)
  Q_PROPERTY(bool discardShown MEMBER discard_shown)
  Q_PROPERTY(bool wakeShown MEMBER wake_shown)
  Q_PROPERTY(bool unsettleShown MEMBER unsettle_shown)

 public:
  // ---- the facts, from the model ----
  QString thread_id, title, project_name, monogram;
  int color_index = 0;
  RowForm form = RowForm::Full;
  int place = -1;                  // 0..8 among the first nine of the keyboard order
  bool hints = false;              // the Ctrl+digit hints are up
  int status = 255;                // a `StatusCode`
  bool badge = false;              // the status badge rests in the trailing slot (else the time)
  QString status_label, trailing;  // the badge's label; the age or countdown at rest
  bool quiet = false, selected = false, multi_selected = false, armed = false, unsent_draft = false;
  bool pinned = false, title_pending = false, snooze_offered = false, renaming = false;
  bool context_menu = false;  // its context menu was asked for: no hover card until the pointer leaves
  QString branch, machine;
  bool remote = false, worktree_marker = false;
  QString worktree_tooltip;
  std::uint64_t pr_number = 0;
  QString pr_state;
  int terminals = 0;
  QString provider;
  int drop_mode = 3;  // 0 pinned, 1 inbox, 2 settled, 3 no drop target

  // ---- what the row shows, from `dress_thread_row` ----
  bool full = true, compact = false;
  int height = 80, radius = 14;
  ThreadRowLook rest, hover;
  bool raised = false;
  Tone raised_top, raised_bottom;
  bool draggable = true, droppable = false, hover_card = true;
  double title_opacity = 1;
  Tone title_tone;
  int title_weight = 500;
  double title_size = 14;
  double title_group_opacity = 1;
  int project_weight = 500;
  bool machine_shown = false, branch_shown = false, worktree_shown = false;
  QString machine_icon;
  bool terminals_shown = false;
  QString terminals_tooltip;
  PullRequestView pr;
  bool server_shown = false;
  bool hint_shown = false;
  QString hint;
  StatusBadgeView status_badge;
  bool age_shown = false, countdown_shown = false;
  bool snooze_shown = false, settle_shown = false, discard_shown = false, wake_shown = false, unsettle_shown = false;
  int settle_style = 3;  // the design kit's button style: primary 1, ghost 3
  QString settle_label, settle_tooltip;

  bool operator==(const ThreadRowView&) const = default;
};

// Fills what the row shows from its facts.
void dress_thread_row(ThreadRowView& row);

// "Ctrl+1" for place 0; none without the hints or a place.
QString place_hint(bool hints, int place);

}  // namespace qc::sidebar
