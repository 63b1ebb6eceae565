#pragma once
// What the composer's keys mean: Enter by the send shortcut, and the order in which Escape
// closes things before it interrupts the turn.
#include <string_view>

#include "core/settings_enums.h"

namespace qc::chat {

// Whether sending needs Ctrl with Enter for this composer text.
bool send_key_has_modifier(SendShortcut shortcut, std::string_view text);

enum class EnterAction { LineBreak, Send, SendAlternate };

// One Enter press: `secondary` is Ctrl held, `shift` is Shift held (Shift+Enter always breaks
// the line).
EnterAction enter_action(SendShortcut shortcut, std::string_view text, bool secondary, bool shift);

struct EscapeFacts {
  bool find_open = false;
  bool popover_open = false;
  bool stash_open = false;
  bool trigger_active = false;
  bool turn_diff_open = false;
};

enum class EscapeStep { CloseFind, ClosePopover, CloseStash, DismissTrigger, CloseTurnDiff, Interrupt };

// The first thing Escape does; interrupting the turn comes last.
EscapeStep escape_step(const EscapeFacts& facts);

}  // namespace qc::chat
