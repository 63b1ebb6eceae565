#include "ui/chat/dock/queued_ghost.h"

namespace qc::chat::dock {

QueuedGhostLook queued_ghost_look(const metal::Palette& p) {
  QueuedGhostLook look;
  look.background = p.popover_bg;
  look.shadows = &p.small_raised_shadow;
  look.text = p.text_secondary;
  return look;
}

}  // namespace qc::chat::dock
