#include "ui/chat/transcript/block_layout.h"

#include <algorithm>
#include <cmath>

namespace qc::transcript {

namespace {

std::size_t low_bit(std::size_t i) { return i & (~i + 1); }

// Lines of `chars` characters wrapped at `per_line`.
double wrapped_lines(double chars, double per_line) {
  return std::max(1.0, std::ceil(chars / std::max(per_line, 8.0)));
}

}  // namespace

double estimate_block_height(const MarkdownBlockBrief& b, const BlockMetrics& m) {
  const double indent = b.list_depth * 18 + b.quote_depth * 14;
  const double width = std::max(40.0, m.width - indent);
  const auto length = static_cast<double>(b.length);
  switch (b.kind) {
    case MarkdownBlock::Kind::Rule: return 9;
    case MarkdownBlock::Kind::Code: {
      // Each line at least one, the long ones wrapped: spread the text over the lines.
      const double per_line = (width - 56) / m.code_char_width;
      const double lines = std::max<double>(b.lines, std::ceil(length / std::max(per_line, 8.0)));
      // A piece of a long code block: no margin where it joins the next, and drawn up over the
      // space above where it joins the one before.
      return lines * m.code_line_height + (b.continues ? -m.spacing : 12) + (b.continued ? 0 : 12);
    }
    case MarkdownBlock::Kind::TableRow: {
      const double cells = std::max<double>(1, b.cells);
      return wrapped_lines(length, (width / cells - 12) / m.char_width) * (m.line_height - 2) + 8;
    }
    case MarkdownBlock::Kind::Heading: {
      const double scale = b.level <= 1 ? 1.6 : b.level == 2 ? 1.4 : 1.2;
      return wrapped_lines(length, width / (m.char_width * scale)) * m.line_height * scale;
    }
    case MarkdownBlock::Kind::Paragraph: break;
  }
  return wrapped_lines(length, width / m.char_width) * m.line_height;
}

void BlockLayout::resize(std::size_t n) {
  const std::size_t old = heights_.size();
  heights_.resize(n, 0.0);
  tree_.resize(n, 0.0);
  // A node covers the slots (i - low_bit(i), i] in 1-based counting: a new node sums the
  // nodes under it, the slot's own height being zero.
  for (std::size_t i = old; i < n; ++i) {
    const std::size_t one = i + 1;
    tree_[i] = spacing_ + prefix(i) - prefix(one - low_bit(one));
  }
}

void BlockLayout::set_spacing(double spacing) {
  if (spacing == spacing_) return;
  spacing_ = spacing;
  std::vector<double> h = std::move(heights_);
  heights_.clear();
  tree_.clear();
  resize(h.size());
  for (std::size_t i = 0; i < h.size(); ++i) set_height(i, h[i]);
}

void BlockLayout::set_height(std::size_t block, double height) {
  if (block >= heights_.size()) return;
  const double delta = height - heights_[block];
  if (delta == 0) return;
  heights_[block] = height;
  for (std::size_t i = block + 1; i <= tree_.size(); i += low_bit(i)) tree_[i - 1] += delta;
}

double BlockLayout::prefix(std::size_t count) const {
  double sum = 0;
  for (std::size_t i = std::min(count, tree_.size()); i > 0; i -= low_bit(i)) sum += tree_[i - 1];
  return sum;
}

double BlockLayout::top(std::size_t block) const { return prefix(block); }

double BlockLayout::total() const { return heights_.empty() ? 0 : prefix(heights_.size()) - spacing_; }

std::size_t BlockLayout::block_at(double y) const {
  if (heights_.empty() || y <= 0) return 0;
  // Down the tree: the most slots whose sum stays at or under y.
  std::size_t pos = 0;
  std::size_t step = 1;
  while (step * 2 <= tree_.size()) step *= 2;
  double left = y;
  for (; step > 0; step /= 2) {
    if (pos + step <= tree_.size() && tree_[pos + step - 1] <= left) {
      pos += step;
      left -= tree_[pos - 1];
    }
  }
  return std::min(pos, heights_.size() - 1);
}

}  // namespace qc::transcript
