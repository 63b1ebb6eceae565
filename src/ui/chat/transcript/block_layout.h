#pragma once
// Where the blocks of a long reply lie, top to bottom, when only those near the viewport are
// made: each block's height (measured once it was made, estimated before), the top of any block
// and the block at any height, in logarithmic time so that a reply of a million blocks scrolls
// and streams as one of ten.

#include <cstddef>
#include <vector>

#include "ui/chat/transcript/markdown_blocks.h"

namespace qc::transcript {

// What an estimate needs to know of the view's text.
struct BlockMetrics {
  double width = 700;          // the blocks' width
  double char_width = 7.2;     // an average character of the body font
  double line_height = 20;     // a line of body text
  double code_char_width = 7.3;
  double code_line_height = 16;
  double spacing = 8;          // between two blocks
};

// A block's height before it was laid out, from its text's length and the view's width.
double estimate_block_height(const MarkdownBlockBrief& block, const BlockMetrics& metrics);

class BlockLayout {
 public:
  std::size_t size() const { return heights_.size(); }
  // Keeps the first `n` heights and adds zero heights up to it.
  void resize(std::size_t n);
  void set_height(std::size_t block, double height);
  double height(std::size_t block) const { return heights_.at(block); }
  // The top of a block (the total height for block == size()); blocks are apart by `spacing`.
  double top(std::size_t block) const;
  // The whole height, without the space after the last block.
  double total() const;
  // The block whose slot (its height and the space under it) holds `y`; clamped to the blocks.
  std::size_t block_at(double y) const;
  double spacing() const { return spacing_; }
  void set_spacing(double spacing);

 private:
  // Slot i is the height of block i and the spacing under it; tree_ is a Fenwick tree of them.
  double prefix(std::size_t count) const;
  std::vector<double> heights_;
  std::vector<double> tree_;
  double spacing_ = 8;
};

}  // namespace qc::transcript
