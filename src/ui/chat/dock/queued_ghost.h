#pragma once
// The card that follows the pointer while a queued message is dragged in the dock.
#include <QString>

#include "ui/themes/palette.h"

namespace qc::chat::dock {

// What the card shows: the one-line preview the dock gives when the drag starts. It never
// changes; the QueuedGhost QML element draws it.
struct QueuedGhost {
  const QString text;
};

// The card's measures and the palette fields it draws with.
struct QueuedGhostLook {
  float max_width = 320;
  float padding_x = 10, padding_y = 4;
  float radius = 8;
  float font_size = 12;
  metal::Hsla background;            // popover_bg
  const metal::ShadowList* shadows;  // small_raised_shadow
  metal::Hsla text;                  // text_secondary
};
QueuedGhostLook queued_ghost_look(const metal::Palette& p);

}  // namespace qc::chat::dock
