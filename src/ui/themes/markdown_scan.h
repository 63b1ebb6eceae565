#pragma once
// The composer's markdown recogniser: the whole text in, flagged byte spans out.
// Line-oriented and tree-less; any text gives a (possibly empty) list and nothing fails.
#include <cstddef>
#include <string_view>
#include <vector>

#include "ui/themes/markdown_styles.h"

namespace qc::themes {

// Spans in increasing order, disjoint, never crossing a line break, never two adjacent spans
// with equal flags; offsets are bytes of the UTF-8 text. Bytes without flags are not covered.
std::vector<StyleSpan> markdown_style_flags(std::string_view text);

// What one line's scan hands to the next: the open fence (character 0 when none) and whether
// the first line with content is still to come. An editor that styles block by block keeps
// this per block, so an edit rescans only the lines whose incoming state changed.
struct MarkdownLineState {
  char fence_char = 0;
  std::size_t fence_len = 0;
  bool first_content = true;
  bool operator==(const MarkdownLineState&) const = default;
};

// One line without its line feed (a carriage return ending it is left out): its spans with
// offsets from the line's start. `state` becomes the next line's.
std::vector<StyleSpan> markdown_line_flags(std::string_view line, MarkdownLineState& state);

}  // namespace qc::themes
