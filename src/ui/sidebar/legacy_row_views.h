#pragma once
// The grouped list's rows as their views draw them: a group's header and a thread of a group.
// The model fills the facts (the plain members), the `dress_*` functions what the rows show, at
// rest and under the pointer.

#include <QtQml/qqmlregistration.h>
#include <QString>

#include <cstdint>

#include "ui/sidebar/row_parts.h"

namespace qc::sidebar {

struct LegacyThreadLook {
  Q_GADGET
  QML_VALUE_TYPE(legacyThreadLook)
  Q_PROPERTY(qc::sidebar::Tone face MEMBER face)
  Q_PROPERTY(bool ageShown MEMBER age_shown)
  Q_PROPERTY(bool hintShown MEMBER hint_shown)
  Q_PROPERTY(bool archiveShown MEMBER archive_shown)
  Q_PROPERTY(bool confirmShown MEMBER confirm_shown)
 public:
  Tone face;
  // The trailing slot holds one of them: the age, the Ctrl+digit hint, Archive or Confirm.
  bool age_shown = true, hint_shown = false, archive_shown = false, confirm_shown = false;
  bool operator==(const LegacyThreadLook&) const = default;
};

struct LegacyThreadView {
  Q_GADGET
  QML_VALUE_TYPE(legacyThreadView)
  Q_PROPERTY(QString threadId MEMBER thread_id)
  Q_PROPERTY(QString title MEMBER title)
  Q_PROPERTY(qc::sidebar::LegacyThreadLook rest MEMBER rest)
  Q_PROPERTY(qc::sidebar::LegacyThreadLook hover MEMBER hover)
  Q_PROPERTY(bool raised MEMBER raised)
  Q_PROPERTY(qc::sidebar::Tone raisedTop MEMBER raised_top)
  Q_PROPERTY(qc::sidebar::Tone raisedBottom MEMBER raised_bottom)
  Q_PROPERTY(bool hoverCard MEMBER hover_card)
  Q_PROPERTY(bool renaming MEMBER renaming)
  Q_PROPERTY(double titleOpacity MEMBER title_opacity)
  Q_PROPERTY(qc::sidebar::Tone titleTone MEMBER title_tone)
  Q_PROPERTY(qc::sidebar::PullRequestView pr MEMBER pr)
  Q_PROPERTY(bool lightShown MEMBER badge)
  Q_PROPERTY(int led MEMBER led)
  Q_PROPERTY(bool pulse MEMBER pulse)
  Q_PROPERTY(bool worktreeShown MEMBER worktree_marker)
  Q_PROPERTY(bool terminalsShown MEMBER terminals_shown)
  Q_PROPERTY(QString terminalsTooltip MEMBER terminals_tooltip)
  Q_PROPERTY(QString trailing MEMBER trailing)
  Q_PROPERTY(QString hint MEMBER hint)
  Q_PROPERTY(bool archiveDisabled MEMBER archive_disabled)

 public:
  // ---- the facts, from the model ----
  QString thread_id, title;
  int place = -1;
  bool hints = false;
  int status = 255;    // a `StatusCode`
  bool badge = false;  // the status light shows
  int led = 3;
  bool pulse = false;
  bool armed = false;  // Archive asked for Confirm
  bool selected = false, multi_selected = false, renaming = false, title_pending = false;
  bool context_menu = false;
  bool worktree_marker = false;
  int terminals = 0;
  std::uint64_t pr_number = 0;
  QString pr_state, trailing;

  // ---- what the row shows, from `dress_legacy_thread` ----
  LegacyThreadLook rest, hover;
  bool raised = false;
  Tone raised_top, raised_bottom;
  bool hover_card = true;
  double title_opacity = 1;
  Tone title_tone;
  PullRequestView pr;
  bool terminals_shown = false;
  QString terminals_tooltip;
  QString hint;
  bool archive_disabled = false;

  bool operator==(const LegacyThreadView&) const = default;
};
void dress_legacy_thread(LegacyThreadView& row);

struct GroupLook {
  Q_GADGET
  QML_VALUE_TYPE(groupLook)
  Q_PROPERTY(qc::sidebar::Tone face MEMBER face)
  Q_PROPERTY(bool chevronShown MEMBER chevron_shown)
  Q_PROPERTY(bool lightShown MEMBER light_shown)
  Q_PROPERTY(bool remoteShown MEMBER remote_shown)
  Q_PROPERTY(bool newThreadShown MEMBER new_thread_shown)
 public:
  Tone face;
  // A collapsed group's light takes the chevron's place until the pointer comes; the remote
  // marker gives way to the new-thread control.
  bool chevron_shown = true, light_shown = false, remote_shown = false, new_thread_shown = false;
  bool operator==(const GroupLook&) const = default;
};

struct GroupRowView {
  Q_GADGET
  QML_VALUE_TYPE(groupRowView)
  Q_PROPERTY(int group MEMBER group)
  Q_PROPERTY(QString title MEMBER title)
  Q_PROPERTY(QString monogram MEMBER monogram)
  Q_PROPERTY(int colorIndex MEMBER color_index)
  Q_PROPERTY(QString detail MEMBER detail)
  Q_PROPERTY(bool detailShown MEMBER detail_shown)
  Q_PROPERTY(QString chevronIcon MEMBER chevron_icon)
  Q_PROPERTY(int led MEMBER led)
  Q_PROPERTY(bool pulse MEMBER pulse)
  Q_PROPERTY(QString machine MEMBER machine)
  Q_PROPERTY(qc::sidebar::GroupLook rest MEMBER rest)
  Q_PROPERTY(qc::sidebar::GroupLook hover MEMBER hover)

 public:
  // ---- the facts, from the model ----
  int group = 0;  // its place among the groups
  QString title, monogram;
  int color_index = 0;
  QString detail;  // "3 projects" for a group of several
  bool open = true;
  bool badge = false;  // a collapsed group's light
  int led = 3;
  bool pulse = false;
  bool remote = false;
  QString machine;

  // ---- what the row shows, from `dress_group_row` ----
  bool detail_shown = false;
  QString chevron_icon;
  GroupLook rest, hover;

  bool operator==(const GroupRowView&) const = default;
};
void dress_group_row(GroupRowView& row);

}  // namespace qc::sidebar
