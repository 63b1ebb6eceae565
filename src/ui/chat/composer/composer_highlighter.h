#pragma once
// Live markdown styling of the composer: the styling scan run block by block, each block
// starting from the scan state the block before it ended with, so an edit restyles only the
// blocks whose incoming state changed (a pasted log is not rescanned on every keystroke).
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

#include <cstdint>
#include <string_view>
#include <vector>

#include "ui/themes/markdown_scan.h"
#include "ui/themes/markdown_styles.h"
#include "ui/themes/palette.h"

namespace qc::chat {

// A UTF-16 run of one block with its flags.
struct BlockSpan {
  int start = 0, length = 0;
  std::uint16_t flags = 0;
  bool operator==(const BlockSpan&) const = default;
};

// The spans of one block's text (its lines split at U+2028), in UTF-16 positions of the block;
// `state` moves on to the next block.
std::vector<BlockSpan> block_spans(const QString& block, themes::MarkdownLineState& state);

// The scan state as a block state number and back (-1, the state of no block, is the start).
int encode_line_state(const themes::MarkdownLineState& state);
themes::MarkdownLineState decode_line_state(int block_state);

QTextCharFormat char_format(std::uint16_t flags, const metal::Palette& palette);

class ComposerHighlighter : public QSyntaxHighlighter {
  Q_OBJECT
 public:
  explicit ComposerHighlighter(QTextDocument* document, const metal::Palette& palette);
  // Recolours every block (the theme changed). The palette must outlive the highlighter.
  void set_palette(const metal::Palette& palette);
  // Off: no styling at all; switching on restyles the current text.
  void set_enabled(bool on);
  bool enabled() const { return enabled_; }
  std::uint64_t blocks_styled() const { return blocks_styled_; }

 protected:
  void highlightBlock(const QString& text) override;

 private:
  const metal::Palette* palette_;  // the theme state's; outlives the composer
  bool enabled_ = true;
  std::uint64_t blocks_styled_ = 0;
};

}  // namespace qc::chat
