#include "ui/sidebar/legacy_row_views.h"

#include "ui/sidebar/sidebar_sections.h"
#include "ui/sidebar/sidebar_text.h"
#include "ui/sidebar/thread_row_view.h"

namespace qc::sidebar {

namespace {

LegacyThreadLook thread_look(const LegacyThreadView& r, bool hovered) {
  LegacyThreadLook l;
  if (!r.raised && hovered) l.face = tone(u"hover_veil");
  const bool hint = !r.hint.isEmpty();
  l.confirm_shown = r.armed;
  l.archive_shown = !r.armed && hovered;
  l.hint_shown = !r.armed && !hovered && hint;
  l.age_shown = !r.armed && !hovered && !hint;
  return l;
}

GroupLook group_look(const GroupRowView& r, bool hovered) {
  GroupLook l;
  if (hovered) l.face = tone(u"hover_veil");
  l.chevron_shown = !r.badge || hovered;
  l.light_shown = r.badge && !hovered;
  l.remote_shown = r.remote && !hovered;
  l.new_thread_shown = hovered;
  return l;
}

}  // namespace

void dress_legacy_thread(LegacyThreadView& r) {
  r.raised = r.selected || r.multi_selected;
  const Raised look = selection_look(r.selected, r.multi_selected);
  r.raised_top = look.top;
  r.raised_bottom = look.bottom;
  r.hint = place_hint(r.hints, r.place);
  r.rest = thread_look(r, false);
  r.hover = thread_look(r, true);
  r.hover_card = !r.renaming && !r.context_menu;
  r.title_opacity = r.title_pending ? 0.55 : 1;
  r.title_tone = r.selected ? tone(u"text_primary") : tone(u"text_secondary");
  r.pr = pull_request_view(r.pr_number, r.pr_state);
  r.terminals_shown = r.terminals > 0;
  r.terminals_tooltip =
      r.terminals_shown ? QString::fromStdString(terminal_processes_text(std::size_t(r.terminals))) : QString();
  // A working thread cannot be archived.
  r.archive_disabled = r.status == kWorking;
}

void dress_group_row(GroupRowView& r) {
  r.detail_shown = !r.detail.isEmpty();
  r.chevron_icon = r.open ? QStringLiteral("icons/chevron-down.svg") : QStringLiteral("icons/chevron-right.svg");
  r.rest = group_look(r, false);
  r.hover = group_look(r, true);
}

}  // namespace qc::sidebar
