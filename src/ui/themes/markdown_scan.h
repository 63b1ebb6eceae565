#pragma once
// The composer's markdown recogniser: the whole text in, flagged byte spans out.
// Line-oriented and tree-less; any text gives a (possibly empty) list and nothing fails.
#include <string_view>
#include <vector>

#include "ui/themes/markdown_styles.h"

namespace qc::themes {

// Spans in increasing order, disjoint, never crossing a line break, never two adjacent spans
// with equal flags; offsets are bytes of the UTF-8 text. Bytes without flags are not covered.
std::vector<StyleSpan> markdown_style_flags(std::string_view text);

}  // namespace qc::themes
