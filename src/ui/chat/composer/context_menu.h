#pragma once
// The composer's right-click menu: the clipboard commands and when each can be chosen.
#include <string>
#include <vector>

namespace qc::chat {

struct ContextMenuEntry {
  std::string label;  // empty: a separator
  std::string action;  // "cut", "copy", "paste", "select-all"
  bool enabled = true;
  bool operator==(const ContextMenuEntry&) const = default;
};

// `editable`: the editor is neither disabled nor read-only.
std::vector<ContextMenuEntry> markdown_context_menu(bool editable, bool has_selection);

}  // namespace qc::chat
