// A draft that moves with an empty thread when it continues as a thread of another project,
// and the changes panel the view closes on Escape.
#include "ui/chat/view/chat_view.h"

#include "ui/changes/turn_diff_panel.h"

namespace qc::chat {

void ChatView::clear_draft() {
  attachments_.clear();
  set_composer_text("");
  notify();
}

void ChatView::adopt_carried_draft() {
  if (!workspace_ || !session_) return;
  auto draft = workspace_->take_carried_draft(session_->id);
  if (!draft) return;
  attachments_ = std::move(draft->attachments);
  set_composer_text(draft->text);
  notify();
}

void ChatView::set_diff_panel(transcript::TurnDiffPanel* panel) {
  diff_panel_ = panel;
  if (!diff_panel_) return;
  // The panel's layout choice is saved through this view's writer.
  diff_panel_->save_side_by_side = [self = QPointer<ChatView>(this)](bool on) {
    if (self) self->write_settings_([on](Settings& s) { s.diff_side_by_side = on; });
  };
}
transcript::TurnDiffPanel* ChatView::diff_panel_object() const { return diff_panel_.data(); }

}  // namespace qc::chat
