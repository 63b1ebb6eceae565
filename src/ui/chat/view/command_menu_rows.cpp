#include "ui/chat/view/command_menu_rows.h"

namespace qc::chat {

MenuRowTexts command_menu_row(const TriggerCandidate& c, char trigger) {
  MenuRowTexts r;
  if (c.mention) {
    r.icon = c.is_dir ? "icons/folder-closed.svg" : "icons/file-text.svg";
    std::string path = c.path;
    while (!path.empty() && path.back() == '/') path.pop_back();
    const auto slash = path.rfind('/');
    r.name = slash == std::string::npos ? path : path.substr(slash + 1);
    r.detail = slash == std::string::npos ? std::string() : path.substr(0, slash);
    return r;
  }
  const bool dollar = trigger == '$';
  if (c.command.is_skill && !dollar) {
    r.prefix = "/skill:";
    r.name = c.command.name;
  } else {
    r.name = std::string(1, dollar ? '$' : '/') + c.command.name;
  }
  r.detail = c.command.description.empty() ? c.command.hint : c.command.description;
  if (c.command.is_skill) r.pill = dollar ? "Personal Skill" : "Personal";
  return r;
}

std::string menu_empty_text(char trigger, bool indexing) {
  if (trigger == '$') return "No skills found. Try / to browse provider commands.";
  if (trigger == '@') return indexing ? "Searching workspace files..." : "No matching files or folders.";
  return "No matching command.";
}

}  // namespace qc::chat
