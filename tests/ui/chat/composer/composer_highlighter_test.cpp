// The composer's styling block by block: the same spans as the whole-text scan, UTF-8 offsets
// mapped exactly to editor positions, and an edit restyling only what its state reaches.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include "ui/chat/composer/composer_highlighter.h"
#include "ui/themes/markdown_scan.h"

namespace qc::chat {
namespace {

namespace md = themes::md;

// The whole-text scan's spans in UTF-16 positions of the text, for comparison.
std::vector<BlockSpan> whole_text_spans(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  std::vector<BlockSpan> out;
  for (const auto& s : themes::markdown_style_flags(std::string_view(utf8.constData(), utf8.size()))) {
    const int a = static_cast<int>(QString::fromUtf8(utf8.constData(), static_cast<qsizetype>(s.start)).size());
    const int b = static_cast<int>(QString::fromUtf8(utf8.constData(), static_cast<qsizetype>(s.end)).size());
    out.push_back({a, b - a, s.flags});
  }
  return out;
}

// Block by block through a document, as the editor styles it, in positions of the whole text.
std::vector<BlockSpan> per_block_spans(const QString& text) {
  QTextDocument doc;
  doc.documentLayout();  // a document tells of edits once it has a layout, as an editor's has
  doc.setPlainText(text);
  std::vector<BlockSpan> out;
  themes::MarkdownLineState state;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
    for (auto s : block_spans(b.text(), state)) {
      s.start += b.position();
      out.push_back(s);
    }
  return out;
}

TEST(ComposerStyling, BlocksAgreeWithTheWholeTextScan) {
  const char* texts[] = {
      "",
      "\n\n\n",
      "# T **b** /cmd",
      "/help **b**\nnext *line*",
      "```\n/help\n```\n/help",
      "````\ncode\n```\nstill code\n`````\n# after",
      "~~~ info `x`\n~~~\n> quote\n> ```\n```\nin fence",
      "- [x] done\n1. item *é*\n   * nested `code`",
      "ünïcødé **strong** 😀 *em* [link](http://x.y/😀) `c😀de`",
      "see https://example.com/a_(b). and \\*not em\\*",
      "***both*** __strong__ _em_ snake_case_word",
      "\n\n/deploy now\n# T #   ",
  };
  for (const char* t : texts) {
    SCOPED_TRACE(t);
    const QString text = QString::fromUtf8(t);
    EXPECT_EQ(per_block_spans(text), whole_text_spans(text));
  }
}

TEST(ComposerStyling, SpansOfTypedTextAtEditorPositions) {
  themes::MarkdownLineState state;
  // "😀" is two UTF-16 units and four bytes: the strong text after it starts at unit 5.
  const auto spans = block_spans(QString::fromUtf8("😀 a **b**"), state);
  ASSERT_EQ(spans.size(), 3u);
  EXPECT_EQ(spans[0], (BlockSpan{5, 2, md::kMarkup}));
  EXPECT_EQ(spans[1], (BlockSpan{7, 1, md::kStrong}));
  EXPECT_EQ(spans[2], (BlockSpan{8, 2, md::kMarkup}));

  // A heading with strong text and a command later on the line (no command: not the start).
  themes::MarkdownLineState s2;
  const auto heading = block_spans(QStringLiteral("# T **b** /cmd"), s2);
  ASSERT_FALSE(heading.empty());
  EXPECT_EQ(heading.front(), (BlockSpan{0, 1, md::kHeading | md::kMarkup}));
  for (const auto& s : heading) EXPECT_FALSE(s.flags & md::kCommand);
  EXPECT_FALSE(s2.first_content);

  // Lines of one block (Shift+Enter's line separator) carry the fence between them.
  themes::MarkdownLineState s3;
  const auto fenced = block_spans(QString("```") + QChar::LineSeparator + "**x**", s3);
  ASSERT_EQ(fenced.size(), 2u);
  EXPECT_EQ(fenced[1], (BlockSpan{4, 5, md::kCodeBlock}));
  EXPECT_EQ(s3.fence_char, '`');
}

TEST(ComposerStyling, StateSurvivesTheBlockStateNumber) {
  for (themes::MarkdownLineState s : {themes::MarkdownLineState{}, themes::MarkdownLineState{'`', 3, false},
                                      themes::MarkdownLineState{'~', 7, true}, themes::MarkdownLineState{0, 0, false}})
    EXPECT_EQ(decode_line_state(encode_line_state(s)), s);
  EXPECT_EQ(decode_line_state(-1), themes::MarkdownLineState{});
}

TEST(ComposerStyling, AKeystrokeInALargeTextRestylesOnlyItsBlock) {
  QTextDocument doc;
  QString text;
  for (int i = 0; i < 20000; ++i) text += QStringLiteral("line %1 with **strong** and `code`\n").arg(i);
  doc.setPlainText(text);
  ComposerHighlighter hl(&doc, metal::graphite());
  // A new highlighter styles the document from the event loop, and follows edits only after.
  QCoreApplication::processEvents();
  const auto first_pass = hl.blocks_styled();
  EXPECT_GE(first_pass, 20000u);

  // Without a layout (laying out 20,000 lines is the editor's cost, not ours) the document does
  // not report edits; each edit is restyled as the editor's report would have it restyled.
  QTextCursor c(doc.findBlockByNumber(10000));
  c.insertText(QStringLiteral("*"));
  hl.rehighlightBlock(c.block());
  EXPECT_GE(hl.blocks_styled() - first_pass, 1u);
  EXPECT_LE(hl.blocks_styled() - first_pass, 3u);

  // Opening a fence restyles everything after it, once.
  const auto before = hl.blocks_styled();
  QTextCursor f(doc.findBlockByNumber(19990));
  f.insertText(QStringLiteral("```\n"));
  hl.rehighlightBlock(doc.findBlockByNumber(19990));
  EXPECT_GE(hl.blocks_styled() - before, 10u);
  EXPECT_LE(hl.blocks_styled() - before, 20u);
  const QTextBlock inside = doc.findBlockByNumber(19995);
  ASSERT_FALSE(inside.layout()->formats().isEmpty());
  EXPECT_FALSE(inside.layout()->formats().front().format.fontWeight() == QFont::Bold);
}

TEST(ComposerStyling, OffMeansNoStylesAndOnRestylesTheText) {
  QTextDocument doc;
  doc.documentLayout();  // a document tells of edits once it has a layout, as an editor's has
  doc.setPlainText(QStringLiteral("**bold**"));
  ComposerHighlighter hl(&doc, metal::graphite());
  QCoreApplication::processEvents();
  EXPECT_FALSE(doc.firstBlock().layout()->formats().isEmpty());
  hl.set_enabled(false);
  EXPECT_TRUE(doc.firstBlock().layout()->formats().isEmpty());
  hl.set_enabled(true);
  const auto formats = doc.firstBlock().layout()->formats();
  ASSERT_EQ(formats.size(), 3);
  EXPECT_EQ(formats[1].format.fontWeight(), QFont::Bold);
}

}  // namespace
}  // namespace qc::chat

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
