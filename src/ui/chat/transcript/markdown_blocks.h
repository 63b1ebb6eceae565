#pragma once
// An agent's markdown reply as a flat list of blocks a view can lay out one by one: paragraphs,
// headings, list items, quotes, code blocks, tables and rules, their inline text as the small
// HTML subset a Qt Quick text item draws. Parsed with md4c, raw HTML shown as text.
//
// A reply is parsed in chunks cut at blank lines outside code fences. While an agent streams,
// only the last chunk changes, so only its blocks are parsed and laid out again.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qc::transcript {

struct MarkdownBlock {
  enum class Kind : std::uint8_t { Paragraph, Heading, Code, TableRow, Rule };
  enum class Task : std::uint8_t { None, Open, Done };
  Kind kind = Kind::Paragraph;
  int level = 0;        // heading level 1 to 6
  int quote_depth = 0;  // inside how many quotes
  int list_depth = 0;   // inside how many lists
  // The marker of a list item's first block ("•", "3."); empty elsewhere.
  std::string marker;
  Task task = Task::None;
  std::string html;      // inline text for paragraphs, headings and table cells (cells joined by '\t')
  std::string code;      // a code block's text
  std::string language;  // a fenced block's language
  bool header_row = false;
  std::vector<std::string> cells;  // a table row's cells as HTML
  std::vector<int> alignments;     // per cell: 0 default, 1 left, 2 centre, 3 right

  friend bool operator==(const MarkdownBlock&, const MarkdownBlock&) = default;
};

// The blocks of one markdown text.
std::vector<MarkdownBlock> parse_markdown_blocks(std::string_view text);

// Byte offsets where chunks start: 0, then after every blank line outside a fenced code block.
std::vector<std::size_t> markdown_chunk_starts(std::string_view text);

// A reply's blocks, brought up to date as its text grows: chunks whose text is unchanged keep
// their blocks.
class MarkdownDocument {
 public:
  // Returns the index of the first block that changed (the block count when none did).
  std::size_t update(std::string_view text);
  const std::vector<MarkdownBlock>& blocks() const { return blocks_; }
  // How many chunks the last update parsed (tests and benchmarks).
  std::size_t parsed_chunks() const { return parsed_; }

 private:
  struct Chunk {
    std::string text;
    std::size_t first_block = 0;
    std::size_t block_count = 0;
  };
  std::vector<Chunk> chunks_;
  std::vector<MarkdownBlock> blocks_;
  std::size_t parsed_ = 0;
};

// Whether a link of a reply may be handed to the desktop: only http and https addresses.
bool openable_link(std::string_view href);

}  // namespace qc::transcript
