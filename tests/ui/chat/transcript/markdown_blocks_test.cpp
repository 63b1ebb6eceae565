// Replies as markdown blocks: what each construct becomes, and the chunked update while a reply
// streams (the same blocks as a fresh parse, only the last chunk parsed again).
#include <gtest/gtest.h>

#include "ui/chat/transcript/markdown_blocks.h"

namespace qc::transcript {

// A block as a failed expectation shows it.
void PrintTo(const MarkdownBlock& b, std::ostream* out) {
  *out << "{kind " << int(b.kind) << ", html " << b.html.size() << " bytes, code " << b.code.size() << " bytes"
       << (b.continues ? ", continues" : "") << (b.continued ? ", continued" : "") << "}";
}

namespace {

using Kind = MarkdownBlock::Kind;

TEST(MarkdownBlocks, Constructs) {
  const auto blocks = parse_markdown_blocks(
      "# Title *x*\n\nSome **bold**, `code`, ~~gone~~ and [a link](https://x.test/?a=1&b=2) <b>raw</b>.\n\n"
      "- one\n- [x] done\n  - nested\n\n3. three\n4. four\n\n> quoted\n\n```cpp\nint a = 1 < 2;\n```\n\n"
      "| A | B |\n|:--|--:|\n| 1 | *2* |\n\n---\n");
  ASSERT_EQ(blocks.size(), 12u);
  EXPECT_EQ(blocks[0].kind, Kind::Heading);
  EXPECT_EQ(blocks[0].level, 1);
  EXPECT_EQ(blocks[0].html, "Title <i>x</i>");
  EXPECT_EQ(blocks[1].html,
            "Some <b>bold</b>, <tt>code</tt>, <s>gone</s> and <a href=\"https://x.test/?a=1&amp;b=2\">a link</a> "
            "&lt;b&gt;raw&lt;/b&gt;.");
  EXPECT_EQ(blocks[2].marker, "•");
  EXPECT_EQ(blocks[2].list_depth, 1);
  EXPECT_EQ(blocks[3].task, MarkdownBlock::Task::Done);
  EXPECT_EQ(blocks[3].html, "done");
  EXPECT_EQ(blocks[4].list_depth, 2);
  EXPECT_EQ(blocks[5].marker, "3.");
  EXPECT_EQ(blocks[6].marker, "4.");
  EXPECT_EQ(blocks[7].quote_depth, 1);
  EXPECT_EQ(blocks[8].kind, Kind::Code);
  EXPECT_EQ(blocks[8].language, "cpp");
  EXPECT_EQ(blocks[8].code, "int a = 1 < 2;\n");
  EXPECT_EQ(blocks[9].kind, Kind::TableRow);
  EXPECT_TRUE(blocks[9].header_row);
  EXPECT_EQ(blocks[9].alignments, (std::vector<int>{1, 3}));
  EXPECT_EQ(blocks[10].cells, (std::vector<std::string>{"1", "<i>2</i>"}));
  EXPECT_EQ(blocks[11].kind, Kind::Rule);
}

TEST(MarkdownBlocks, ChunksCutOnlyOutsideFences) {
  const std::string text = "a\n\nb\n\n```\nx\n\ny\n```\n\n  indented\n\nc";
  const auto starts = markdown_chunk_starts(text, {}, 0);
  std::vector<std::string> pieces;
  for (std::size_t i = 0; i < starts.size(); ++i)
    pieces.push_back(text.substr(starts[i].at, (i + 1 < starts.size() ? starts[i + 1].at : text.size()) - starts[i].at));
  EXPECT_EQ(pieces, (std::vector<std::string>{"a\n\n", "b\n\n", "```\nx\n\ny\n```\n\n  indented\n\n", "c"}));
}

TEST(MarkdownBlocks, StreamingMatchesAFreshParse) {
  const std::string reply =
      "Here is the plan:\n\n1. Read the code\n2. Change it\n\n```sh\nmake test\n\nmake install\n```\n\n"
      "| k | v |\n|---|---|\n| a | b |\n\nDone, **all** good.\n";
  // Read whole each time, or as a text that grows.
  for (const bool grows : {false, true}) {
    SCOPED_TRACE(grows ? "append" : "update");
    MarkdownDocument live;
    std::size_t most_parsed = 0;
    for (std::size_t n = 1; n <= reply.size(); ++n) {
      const std::string_view prefix(reply.data(), n);
      if (grows) live.append(prefix);
      else live.update(prefix);
      if (n > 40) most_parsed = std::max(most_parsed, live.parsed_chunks());
      MarkdownDocument fresh;
      fresh.update(prefix);
      ASSERT_EQ(live.blocks(prefix), fresh.blocks(prefix)) << "after " << n << " bytes";
    }
    EXPECT_LE(most_parsed, 2u);  // one appended byte parses the last chunk (and a new one)
    // The chunked blocks agree with one parse of the whole reply.
    EXPECT_EQ(live.blocks(reply), parse_markdown_blocks(reply));
  }
}

// A reply of long paragraphs without blank lines, a line of a megabyte and many small blocks,
// streamed in deltas of every size: the chunks stay small (what a delta parses again), and the
// blocks are those of reading the whole text at once.
TEST(MarkdownBlocks, AHugeReplyStreamsInSmallChunks) {
  std::string reply;
  for (int i = 0; i < 30000; ++i) reply += "a line of a paragraph that never ends, **bold** and `code` " + std::to_string(i) + "\n";
  reply += "\n";
  reply += std::string(1 << 20, 'y') + "\xC3\xA9" + std::string(1000, 'z') + "\n\n";
  for (int i = 0; i < 20000; ++i) reply += "- item " + std::to_string(i) + "\n\nParagraph *" + std::to_string(i) + "*\n\n";
  reply += "```\nlast code\n```\n";

  const auto starts = markdown_chunk_starts(reply);
  std::size_t biggest = 0;
  for (std::size_t i = 0; i < starts.size(); ++i) {
    const std::size_t end = i + 1 < starts.size() ? starts[i + 1].at : reply.size();
    biggest = std::max(biggest, end - starts[i].at);
    // Never inside a character.
    ASSERT_NE(static_cast<unsigned char>(reply[starts[i].at]) & 0xC0, 0x80u);
  }
  EXPECT_LE(biggest, kMarkdownChunkBytes + 200);

  MarkdownDocument live;
  std::size_t at = 0, step = 1;
  std::size_t most_read_again = 0;
  while (at < reply.size()) {
    const std::size_t delta = std::min(reply.size() - at, step);
    at += delta;
    step = step * 7 % 9973 + 1;  // deltas from a byte to about ten thousand
    live.append(std::string_view(reply.data(), at));
    most_read_again = std::max(most_read_again, live.parsed_bytes() - delta);
  }
  // A delta parses itself and the last chunk it joins, never what came before.
  EXPECT_LE(most_read_again, kMarkdownChunkBytes + 200);
  MarkdownDocument whole;
  whole.update(reply);
  EXPECT_EQ(live.blocks(reply), whole.blocks(reply));
  // Another text in the same document is read whole.
  const std::string other = "Another reply.\n\nWith two paragraphs.";
  live.append(other);
  EXPECT_EQ(live.blocks(other), parse_markdown_blocks(other));
}

// The pieces of code blocks cut at chunks joined again: what one parse of the whole text gives.
std::vector<MarkdownBlock> joined(std::vector<MarkdownBlock> blocks) {
  std::vector<MarkdownBlock> out;
  for (auto& b : blocks) {
    if (b.continues && !out.empty() && out.back().continued) {
      out.back().code += b.code;
      out.back().continued = b.continued;
      continue;
    }
    EXPECT_FALSE(b.continues);
    out.push_back(std::move(b));
  }
  for (const auto& b : out) EXPECT_FALSE(b.continued);
  return out;
}

// A code block of megabytes (lines, and one line of half a megabyte) streams in pieces as small
// as any chunk, which the view draws as one block: the pieces joined are the whole block, and
// what follows the fence is read as markdown again. One fenced inside a list stays one piece.
TEST(MarkdownBlocks, ALongCodeBlockStreamsInPieces) {
  std::string reply = "Before the code.\n\n```rust\n";
  for (int i = 0; i < 40000; ++i) reply += "let x" + std::to_string(i) + " = \"a\n\n\";  // not **bold**\n\n";
  reply += std::string(500000, 'q') + "\xC3\xA9\n";
  reply += "```\n\nAfter the *code*.\n\n- item\n\n  ```\n  inside a list\n\n  still\n  ```\n";

  MarkdownDocument live;
  std::size_t at = 0, step = 1, most_read_again = 0;
  while (at < reply.size()) {
    const std::size_t delta = std::min(reply.size() - at, step);
    at += delta;
    step = step * 7 % 9973 + 1;
    live.append(std::string_view(reply.data(), at));
    most_read_again = std::max(most_read_again, live.parsed_bytes() - delta);
  }
  EXPECT_LE(most_read_again, kMarkdownChunkBytes + 200);
  const auto blocks = live.blocks(reply);
  std::size_t pieces = 0;
  for (const auto& b : blocks) {
    if (b.kind != Kind::Code || !(b.continues || b.continued)) continue;
    ++pieces;
    EXPECT_EQ(b.language, "rust");
    EXPECT_LE(b.code.size(), kMarkdownChunkBytes + 200);
  }
  EXPECT_GT(pieces, 20u);
  EXPECT_EQ(joined(blocks), parse_markdown_blocks(reply));
  // Read whole, the same pieces.
  MarkdownDocument whole;
  whole.update(reply);
  EXPECT_EQ(whole.blocks(reply), blocks);
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    EXPECT_EQ(live.brief(i).continues, blocks[i].continues);
    EXPECT_EQ(live.brief(i).continued, blocks[i].continued);
  }
}

TEST(MarkdownBlocks, OnlyWebLinksOpen) {
  EXPECT_TRUE(openable_link("https://example.test/a"));
  EXPECT_TRUE(openable_link("HTTP://example.test"));
  EXPECT_FALSE(openable_link("file:///etc/passwd"));
  EXPECT_FALSE(openable_link("javascript:alert(1)"));
  EXPECT_FALSE(openable_link("https://"));
  EXPECT_FALSE(openable_link("/tmp/x"));
}

}  // namespace
}  // namespace qc::transcript
