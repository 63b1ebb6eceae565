#pragma once
// A selection that spans the blocks of one reply: from a position in one block to a position
// in another, in either direction. Positions count UTF-16 units of a block's plain text, as the
// view's text items report them. The selected text is what a copy puts on the clipboard.

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ui/chat/transcript/markdown_blocks.h"

namespace qc::transcript {

// A block as plain text: inline markup dropped and entities decoded, a table row's cells
// separated by tabs, a code block's text as it stands, a rule as "---".
std::string block_plain_text(const MarkdownBlock& block);

struct TextPoint {
  std::size_t block = 0;
  std::size_t pos = 0;  // UTF-16 units into the block's plain text
  friend bool operator==(const TextPoint&, const TextPoint&) = default;
};

struct MessageSelection {
  TextPoint anchor;  // where the drag began
  TextPoint focus;   // where it is now
  bool empty() const { return anchor == focus; }
  // Anchor and focus in reading order.
  std::pair<TextPoint, TextPoint> ordered() const;
  // The selected part of a block as [start, end) UTF-16 units; start == end when none of it.
  std::pair<std::size_t, std::size_t> range_in(std::size_t block, std::size_t block_length) const;
};

// The selected text: the first block from its start point, whole blocks between, the last one
// up to its end point; blocks apart by a blank line (table rows by a line break), list items
// with their markers. Positions past a block's end count as its end.
std::string selected_text(const std::vector<MarkdownBlock>& blocks, const MessageSelection& selection);
// The same over `count` blocks that `block` hands out one by one.
std::string selected_text(std::size_t count, const std::function<MarkdownBlock(std::size_t)>& block,
                          const MessageSelection& selection);

}  // namespace qc::transcript
