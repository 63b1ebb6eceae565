// A draft that moves with an empty thread when it continues as a thread of another project.
#include "ui/chat/view/chat_view.h"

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

}  // namespace qc::chat
