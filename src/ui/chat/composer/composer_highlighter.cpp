#include "ui/chat/composer/composer_highlighter.h"

#include <QFont>

#include "ui/metal/qcolor_convert.h"

namespace qc::chat {
namespace {

// Maps byte offsets of a line's UTF-8 to UTF-16 positions: a 4-byte sequence is two units.
std::vector<int> utf16_positions(const QByteArray& utf8) {
  std::vector<int> pos(static_cast<std::size_t>(utf8.size()) + 1);
  int u = 0;
  for (qsizetype i = 0; i < utf8.size(); ++i) {
    pos[static_cast<std::size_t>(i)] = u;
    const auto b = static_cast<unsigned char>(utf8[i]);
    if ((b & 0xc0) == 0x80) continue;
    u += b >= 0xf0 ? 2 : 1;
  }
  pos[static_cast<std::size_t>(utf8.size())] = u;
  return pos;
}

}  // namespace

std::vector<BlockSpan> block_spans(const QString& block, themes::MarkdownLineState& state) {
  std::vector<BlockSpan> out;
  int line_start = 0;
  while (true) {
    int end = block.indexOf(QChar::LineSeparator, line_start);
    const bool last = end < 0;
    if (last) end = static_cast<int>(block.size());
    const QByteArray utf8 = block.mid(line_start, end - line_start).toUtf8();
    const auto spans = themes::markdown_line_flags(std::string_view(utf8.constData(), utf8.size()), state);
    if (!spans.empty()) {
      const auto pos = utf16_positions(utf8);
      for (const auto& s : spans) {
        const int a = pos[s.start], b = pos[s.end];
        if (b > a) out.push_back({line_start + a, b - a, s.flags});
      }
    }
    if (last) break;
    line_start = end + 1;
  }
  return out;
}

int encode_line_state(const themes::MarkdownLineState& s) {
  int v = s.first_content ? 0 : 1;
  if (s.fence_char != 0) v |= (s.fence_char == '~' ? 4 : 2) | static_cast<int>(std::min<std::size_t>(s.fence_len, 1 << 20)) << 3;
  return v;
}

themes::MarkdownLineState decode_line_state(int v) {
  themes::MarkdownLineState s;
  if (v < 0) return s;
  s.first_content = (v & 1) == 0;
  if (v & 6) {
    s.fence_char = (v & 4) ? '~' : '`';
    s.fence_len = static_cast<std::size_t>(v >> 3);
  }
  return s;
}

QTextCharFormat char_format(std::uint16_t flags, const metal::Palette& palette) {
  const themes::TextStyle style = themes::style_for_flags(flags, palette);
  QTextCharFormat f;
  if (style.color) f.setForeground(metal::to_qcolor(*style.color));
  if (style.weight) f.setFontWeight(*style.weight >= 700 ? QFont::Bold : QFont::Medium);
  if (style.italic) f.setFontItalic(true);
  if (style.background) f.setBackground(metal::to_qcolor(*style.background));
  if (style.underline) {
    f.setFontUnderline(true);
    f.setUnderlineColor(metal::to_qcolor(style.underline->color));
  }
  return f;
}

ComposerHighlighter::ComposerHighlighter(QTextDocument* document, const metal::Palette& palette)
    : QSyntaxHighlighter(document), palette_(&palette) {}

void ComposerHighlighter::set_palette(const metal::Palette& palette) {
  palette_ = &palette;
  rehighlight();
}

void ComposerHighlighter::set_enabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  rehighlight();
}

void ComposerHighlighter::highlightBlock(const QString& text) {
  ++blocks_styled_;
  themes::MarkdownLineState state = decode_line_state(previousBlockState());
  const auto spans = block_spans(text, state);
  setCurrentBlockState(encode_line_state(state));
  if (!enabled_) return;
  for (const auto& s : spans) setFormat(s.start, s.length, char_format(s.flags, *palette_));
}

}  // namespace qc::chat
