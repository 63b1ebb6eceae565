#pragma once
// One row of the "@", "$" and "/" menu as it is drawn, and the line shown when nothing matches.
#include <string>

#include "ui/chat/composer/triggers.h"

namespace qc::chat {

struct MenuRowTexts {
  std::string icon;    // a mention's file or folder icon; empty for commands
  std::string prefix;  // muted, before the name ("/skill:")
  std::string name;    // "/compact", "$review", a file's name
  std::string detail;  // the description (else the hint), or a mention's parent folder
  std::string pill;    // "Personal Skill" under "$", "Personal" under "/"
};

MenuRowTexts command_menu_row(const TriggerCandidate& candidate, char trigger);

// For an empty list; `indexing` while the mention listing has not arrived.
std::string menu_empty_text(char trigger, bool indexing);

}  // namespace qc::chat
