#include "ui/sidebar/thread_row_view.h"

#include "ui/sidebar/sidebar_sections.h"
#include "ui/sidebar/sidebar_text.h"

namespace qc::sidebar {

namespace {

constexpr int kNormal = 400, kMedium = 500;  // font weights
constexpr int kPrimaryStyle = 1, kGhostStyle = 3;

ThreadRowLook look_of(const ThreadRowView& r, bool hovered) {
  ThreadRowLook l;
  const bool raised = r.selected || r.multi_selected;
  // A quiet working row fades until the pointer comes.
  l.opacity = r.full && r.quiet && r.status == kWorking && !hovered ? 0.7 : 1;
  if (raised)
    l.face = {};
  else if (r.unsent_draft && r.full)
    l.face = tone(u"warning", hovered ? 0.12 : 0.06);
  else if (hovered)
    l.face = tone(u"hover_veil");
  // A full row keeps the armed confirmation in sight; compact rows show their buttons only
  // under the pointer.
  l.actions = hovered || (r.full && r.armed);
  l.resting = !l.actions;
  l.monogram_opacity = r.full || r.selected || hovered ? 1 : 0.4;
  return l;
}

}  // namespace

QString place_hint(bool hints, int place) {
  return hints && place >= 0 ? QStringLiteral("Ctrl+%1").arg(place + 1) : QString();
}

void dress_thread_row(ThreadRowView& r) {
  r.full = r.form == RowForm::Full;
  r.compact = !r.full;
  r.height = r.full ? 80 : 38;
  r.radius = r.full ? 14 : 12;
  r.rest = look_of(r, false);
  r.hover = look_of(r, true);
  r.raised = r.selected || r.multi_selected;
  const Raised look = selection_look(r.selected, r.multi_selected);
  r.raised_top = look.top;
  r.raised_bottom = look.bottom;
  r.draggable = !r.renaming;
  r.droppable = r.drop_mode < 3;
  r.hover_card = !r.renaming && !r.context_menu;

  r.title_opacity = r.title_pending ? 0.55 : 1;
  const bool asks = r.status == kInput || r.status == kWoke;
  if (r.full) {
    r.title_weight = r.quiet ? kNormal : kMedium;
    r.title_size = 14;
    r.title_tone = r.quiet                     ? tone(u"text_secondary")
                   : asks || r.status == kDone ? tone(u"text_primary")
                                               : tone(u"text_primary", 0.9);
  } else {
    r.title_weight = kNormal;
    r.title_size = 13.5;
    r.title_tone = r.selected || asks             ? tone(u"text_primary")
                   : r.quiet || r.status != kDone ? tone(u"text_secondary", 0.7)
                                                  : tone(u"text_muted");
  }
  r.title_group_opacity = r.form == RowForm::CompactSettled && !r.selected ? 0.85 : 1;
  r.project_weight = r.quiet ? kNormal : kMedium;

  r.branch_shown = !r.branch.isEmpty();
  r.machine_shown = !r.branch_shown;
  r.machine_icon = r.remote ? QStringLiteral("icons/server.svg") : QStringLiteral("icons/laptop.svg");
  r.worktree_shown = r.branch_shown && r.worktree_marker;
  r.server_shown = r.remote && r.branch_shown;
  r.terminals_shown = r.terminals > 0;
  r.terminals_tooltip =
      r.terminals_shown ? QString::fromStdString(terminal_processes_text(std::size_t(r.terminals))) : QString();
  r.pr = pull_request_view(r.pr_number, r.pr_state);
  r.hint = place_hint(r.hints, r.place);
  r.hint_shown = !r.hint.isEmpty();

  r.status_badge = r.badge ? status_badge(r.status, r.status_label) : StatusBadgeView{};
  r.countdown_shown = !r.badge && r.form == RowForm::CompactSnoozed;
  r.age_shown = !r.badge && !r.countdown_shown;

  r.snooze_shown = r.full && r.snooze_offered;
  r.settle_shown = r.form == RowForm::Full || r.form == RowForm::Compact;
  r.settle_style = r.armed ? kPrimaryStyle : kGhostStyle;
  r.settle_label = !r.full ? QString() : r.armed ? QStringLiteral("Confirm") : QStringLiteral("Settle");
  r.settle_tooltip = r.full ? QStringLiteral("Settle thread") : QString();
  r.discard_shown = r.full && r.unsent_draft;
  r.wake_shown = r.form == RowForm::CompactSnoozed;
  r.unsettle_shown = r.form == RowForm::CompactSettled;
}

}  // namespace qc::sidebar
