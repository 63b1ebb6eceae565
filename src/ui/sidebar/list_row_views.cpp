#include "ui/sidebar/list_row_views.h"

namespace qc::sidebar {

void dress_draft_row(DraftRowView& r) {
  const Raised look = selection_look(true, false);
  r.raised_top = look.top;
  r.raised_bottom = look.bottom;
  // Discard shows only under the pointer.
  r.rest.controls = 0;
  r.hover.controls = 1;
  if (!r.selected) {
    r.rest.face = tone(u"warning", 0.06);
    r.hover.face = tone(u"warning", 0.12);
  }
}

void dress_shelf_row(ShelfRowView& r) {
  r.tone = r.accent ? tone(u"info_text") : tone(u"text_muted");
  r.line_tone = r.accent ? tone(u"info_text", 0.25) : tone(u"divider");
  r.chevron_rotation = r.open ? 180 : 0;
  r.droppable = r.drop_mode < 3;
  r.hover.face = tone(u"hover_veil");
  r.drop.face = tone(u"success", 0.15);
}

void dress_hit_row(HitRowView& r) {
  r.title_tone = r.highlighted ? tone(u"text_primary") : tone(u"text_secondary");
  r.detail_shown = !r.detail.isEmpty();
  r.rest.face = r.highlighted ? tone(u"hover_veil") : Tone{};
  r.hover.face = r.highlighted ? tone(u"hover_veil") : tone(u"hover_veil", 0.5);
}

NoteRowView plain_note(QString text, bool button) {
  NoteRowView n;
  n.text = std::move(text);
  n.button = button;
  n.rest.text = n.hover.text = tone(u"text_muted");
  return n;
}

NoteRowView settled_more_note(QString text) {
  NoteRowView n = plain_note(std::move(text));
  n.hover.face = tone(u"hover_veil");
  n.hover.text = tone(u"text_primary");
  return n;
}

NoteRowView group_more_note(int group, QString text) {
  NoteRowView n = plain_note(std::move(text));
  n.group = group;
  n.hover.face = tone(u"hover_veil");
  return n;
}

}  // namespace qc::sidebar
