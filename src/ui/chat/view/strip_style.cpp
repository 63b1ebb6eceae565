#include "ui/chat/view/strip_style.h"

#include "ui/themes/palette.h"

namespace qc::chat {

StripColors strip_colors(const metal::Palette& p) {
  // A light palette needs a slightly stronger line to show against its paler surfaces.
  return {metal::mix_colors(p.panel_bottom, p.panel_top, 0.75f), metal::at_opacity(p.text_primary, p.dark ? 14 : 16),
          p.text_muted};
}

}  // namespace qc::chat
