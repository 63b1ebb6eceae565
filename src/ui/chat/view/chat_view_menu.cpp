// What the completion menu says when a trigger finds nothing.
#include "ui/chat/view/chat_view.h"

namespace qc::chat {

QString ChatView::menu_empty_text() const {
  const auto trigger = active_trigger();
  if (!trigger || !trigger->candidates.empty()) return {};
  switch (trigger->kind) {
    case '$': return QStringLiteral("No skills found. Try / to browse provider commands.");
    case '@':
      // The listing runs in the background: an index without files yet is still being read.
      return mention_index_ && mention_index_->files.empty() ? QStringLiteral("Searching workspace files...")
                                                             : QStringLiteral("No matching files or folders.");
    case '/': return QStringLiteral("No matching command.");
    default: return {};
  }
}

}  // namespace qc::chat
