#include "ui/chat/composer/context_menu.h"

namespace qc::chat {

std::vector<ContextMenuEntry> markdown_context_menu(bool editable, bool has_selection) {
  return {{"Cut", "cut", editable && has_selection},
          {"Copy", "copy", has_selection},
          {"Paste", "paste", editable},
          {"", "", false},
          {"Select All", "select-all", true}};
}

}  // namespace qc::chat
