#include "ui/chat/composer/composer_keys.h"

namespace qc::chat {

bool send_key_has_modifier(SendShortcut shortcut, std::string_view text) {
  switch (shortcut) {
    case SendShortcut::ModEnter: return true;
    case SendShortcut::Enter: return false;
    case SendShortcut::ModEnterMultiline: return text.find('\n') != std::string_view::npos;
  }
  return false;
}

EnterAction enter_action(SendShortcut shortcut, std::string_view text, bool secondary, bool shift) {
  if (shift) return EnterAction::LineBreak;
  const bool m = send_key_has_modifier(shortcut, text);
  if (secondary) return m ? EnterAction::Send : EnterAction::SendAlternate;
  return m ? EnterAction::LineBreak : EnterAction::Send;
}

EscapeStep escape_step(const EscapeFacts& f) {
  if (f.find_open) return EscapeStep::CloseFind;
  if (f.popover_open) return EscapeStep::ClosePopover;
  if (f.stash_open) return EscapeStep::CloseStash;
  if (f.trigger_active) return EscapeStep::DismissTrigger;
  if (f.turn_diff_open) return EscapeStep::CloseTurnDiff;
  return EscapeStep::Interrupt;
}

}  // namespace qc::chat
