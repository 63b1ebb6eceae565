#pragma once
// An agent's markdown reply as a flat list of blocks a view can lay out one by one: paragraphs,
// headings, list items, quotes, code blocks, tables and rules, their inline text as the small
// HTML subset a Qt Quick text item draws. Parsed with md4c, raw HTML shown as text.
//
// A reply is parsed in chunks cut at blank lines outside code fences, and within a long run of
// text at a line (or, in a line that long, anywhere) once the chunk passes a size. While an agent
// streams, only the last chunk changes, so only its blocks are parsed and laid out again.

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

// Past this many bytes a chunk is cut at the next line that is not indented, and a line longer
// than this is cut in two, so that one delta never parses more than about this much again.
inline constexpr std::size_t kMarkdownChunkBytes = 64 * 1024;

// Byte offsets where chunks start: 0, then after every blank line outside a fenced code block
// and where a long chunk is cut. From `from` (a chunk start found before) it finds the same
// starts from there on without reading what lies before.
std::vector<std::size_t> markdown_chunk_starts(std::string_view text, std::size_t from = 0);

// A reply's blocks, brought up to date as its text grows: chunks whose text is unchanged keep
// their blocks. It keeps no copy of the text, only each chunk's place and hash.
class MarkdownDocument {
 public:
  // Any text. Returns the index of the first block that changed (the block count when none did).
  std::size_t update(std::string_view text);
  // The text seen last with more at its end (a streaming reply): only the last chunk and what
  // follows are read, so a delta costs the size of the last chunk, not of the reply. A text
  // that is shorter or begins otherwise is read whole.
  std::size_t append(std::string_view text);
  const std::vector<MarkdownBlock>& blocks() const { return blocks_; }
  // How many chunks the last update parsed (tests and benchmarks).
  std::size_t parsed_chunks() const { return parsed_; }
  std::size_t parsed_bytes() const { return parsed_bytes_; }

 private:
  struct Chunk {
    std::size_t start = 0;
    std::size_t size = 0;
    std::size_t hash = 0;
    std::size_t first_block = 0;
    std::size_t block_count = 0;
  };
  // Parses the pieces between `starts` (the last ends at the text's end) after the chunks kept.
  void parse_from(std::string_view text, const std::vector<std::size_t>& starts, std::size_t first);
  void remember_head(std::string_view text);
  std::vector<Chunk> chunks_;
  std::size_t size_ = 0;
  std::string head_;  // the first bytes of the text, to tell an append from another text
  std::vector<MarkdownBlock> blocks_;
  std::size_t parsed_ = 0;
  std::size_t parsed_bytes_ = 0;
};

// Whether a link of a reply may be handed to the desktop: only http and https addresses.
bool openable_link(std::string_view href);

}  // namespace qc::transcript
