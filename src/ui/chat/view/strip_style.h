#pragma once
// The environment strip's colours: a background three quarters of the way between the two
// panel surfaces, a faint border of the primary text colour and muted text.
#include "ui/themes/color.h"

namespace qc::metal {
struct Palette;
}

namespace qc::chat {

struct StripColors {
  metal::Hsla background, border, text;
};

StripColors strip_colors(const metal::Palette& palette);

}  // namespace qc::chat
