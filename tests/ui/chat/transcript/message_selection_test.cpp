// A selection across the blocks of one reply and the plain text a copy takes.
#include <gtest/gtest.h>

#include "ui/chat/transcript/message_selection.h"

namespace qc::transcript {
namespace {

TEST(MessageSelection, BlocksAsPlainText) {
  const auto blocks = parse_markdown_blocks(
      "Use **bold** & `a<b>`\n\n```sh\nmake <all>\n```\n\n| k | v |\n|---|---|\n| x | *y* |\n\n---\n");
  ASSERT_GE(blocks.size(), 5u);
  EXPECT_EQ(block_plain_text(blocks[0]), "Use bold & a<b>");
  EXPECT_EQ(block_plain_text(blocks[1]), "make <all>\n");
  EXPECT_EQ(block_plain_text(blocks[3]), "x\ty");
  EXPECT_EQ(block_plain_text(blocks.back()), "---");
}

TEST(MessageSelection, TextAcrossBlocksInEitherDirection) {
  const auto blocks = parse_markdown_blocks("First part here.\n\n- one\n- two\n\nLast é line.");
  ASSERT_EQ(blocks.size(), 4u);
  struct Case {
    MessageSelection sel;
    std::string text;
  };
  const std::vector<Case> cases = {
      // From inside the first block to inside the last.
      {{{0, 6}, {3, 6}}, "part here.\n\n• one\n\n• two\n\nLast é"},
      // The same dragged backwards.
      {{{3, 6}, {0, 6}}, "part here.\n\n• one\n\n• two\n\nLast é"},
      // Within one block; a list item not taken from its start loses its marker.
      {{{1, 1}, {1, 3}}, "ne"},
      // Past the end of the last block counts as its end; the é is one UTF-16 unit.
      {{{3, 5}, {3, 99}}, "é line."},
      {{{2, 0}, {2, 0}}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(selected_text(blocks, c.sel), c.text);

  const MessageSelection sel{{3, 2}, {1, 1}};
  EXPECT_EQ(sel.range_in(0, 16), (std::pair<std::size_t, std::size_t>{0, 0}));
  EXPECT_EQ(sel.range_in(1, 3), (std::pair<std::size_t, std::size_t>{1, 3}));
  EXPECT_EQ(sel.range_in(2, 3), (std::pair<std::size_t, std::size_t>{0, 3}));
  EXPECT_EQ(sel.range_in(3, 12), (std::pair<std::size_t, std::size_t>{0, 2}));
}

TEST(MessageSelection, TableRowsStayOnAdjacentLines) {
  const auto blocks = parse_markdown_blocks("| a | b |\n|---|---|\n| 1 | 2 |\n");
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(selected_text(blocks, {{0, 0}, {1, 3}}), "a\tb\n1\t2");
}

TEST(MessageSelection, ThePiecesOfALongCodeBlockAreOneText) {
  std::string reply = "Intro.\n\n```\n";
  for (int i = 0; i < 6000; ++i) reply += "code line " + std::to_string(i) + "\n";
  const std::string code = reply.substr(reply.find("code line"));
  reply += "```\n\nOutro.";
  MarkdownDocument doc;
  doc.update(reply);
  const auto blocks = doc.blocks(reply);
  ASSERT_GE(blocks.size(), 4u);  // the code in two pieces at least
  EXPECT_EQ(selected_text(blocks, {{0, 0}, {blocks.size() - 1, 99}}), "Intro.\n\n" + code + "\n\nOutro.");
}

}  // namespace
}  // namespace qc::transcript
