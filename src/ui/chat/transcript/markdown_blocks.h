#pragma once
// An agent's markdown reply as a flat list of blocks a view can lay out one by one: paragraphs,
// headings, list items, quotes, code blocks, tables and rules, their inline text as the small
// HTML subset a Qt Quick text item draws. Parsed with md4c, raw HTML shown as text.
//
// A reply is parsed in chunks cut at blank lines outside code fences, and within a long run of
// text or a long code block at a line (or, in a line that long, anywhere) once the chunk passes a
// size. While an agent streams, only the last chunk changes, so only its blocks are parsed and
// laid out again. A code block cut so is a run of pieces that the view draws as one block.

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
  // A piece of a long code block: one that goes on from the block before it, one that goes on in
  // the block after it.
  bool continues = false;
  bool continued = false;

  friend bool operator==(const MarkdownBlock&, const MarkdownBlock&) = default;
};

// The blocks of one markdown text.
std::vector<MarkdownBlock> parse_markdown_blocks(std::string_view text);

// Past this many bytes a chunk is cut at the next line that is not indented, and a line longer
// than this is cut in two, so that one delta never parses more than about this much again.
inline constexpr std::size_t kMarkdownChunkBytes = 64 * 1024;
// A chunk ends at a blank line only once it holds this many bytes: a reply of a million short
// paragraphs keeps a few thousand chunks, not a million.
inline constexpr std::size_t kMarkdownChunkMinBytes = 4 * 1024;

// Where a chunk starts, and for one cut inside a code fence, where the line that opened the fence
// starts: the chunk is read with that line before it, as the rest of that code block.
inline constexpr std::size_t kNoFence = SIZE_MAX;
struct MarkdownChunkStart {
  std::size_t at = 0;
  std::size_t fence = kNoFence;
  friend bool operator==(const MarkdownChunkStart&, const MarkdownChunkStart&) = default;
};

// Where chunks start: 0, then after a blank line outside a fenced code block once the chunk has
// `min_bytes`, and where a long chunk is cut (inside a fence only one opened at a line's start, so
// no list or quote around it is lost). From `from` (a chunk start found before) it finds the same
// starts from there on without reading what lies before.
std::vector<MarkdownChunkStart> markdown_chunk_starts(std::string_view text, MarkdownChunkStart from = {},
                                                      std::size_t min_bytes = kMarkdownChunkMinBytes);

// The blocks of the chunk of `text` from `start` to `end` (`fence` as its start's), knowing
// whether the chunk after it goes on inside the same code block.
std::vector<MarkdownBlock> parse_markdown_chunk(std::string_view text, MarkdownChunkStart start, std::size_t end,
                                                bool continued);

// What the layout needs of a block before it is made: its kind, indents and text's size.
struct MarkdownBlockBrief {
  MarkdownBlock::Kind kind = MarkdownBlock::Kind::Paragraph;
  std::uint8_t level = 0;
  std::uint8_t quote_depth = 0;
  std::uint8_t list_depth = 0;
  std::uint32_t length = 0;  // bytes of its inline HTML, a code block's text, a row's longest cell
  std::uint32_t lines = 1;   // a code block's lines as shown
  std::uint16_t cells = 0;
  bool continues = false;  // as the block's
  bool continued = false;
};
MarkdownBlockBrief brief_of(const MarkdownBlock& block);

// A reply's blocks, brought up to date as its text grows: chunks whose text is unchanged keep
// their blocks. It keeps no copy of the text, only each chunk's place and hash and each block's
// brief; the blocks themselves are kept for the last chunk and a few recently asked for, and
// parsed again from the text when asked for after that.
class MarkdownDocument {
 public:
  // Any text. Returns the index of the first block that changed (the block count when none did).
  std::size_t update(std::string_view text);
  // The text seen last with more at its end (a streaming reply): only the last chunk and what
  // follows are read, so a delta costs the size of the last chunk, not of the reply. A text
  // that is shorter or begins otherwise is read whole.
  std::size_t append(std::string_view text);

  std::size_t size() const { return briefs_.size(); }
  const MarkdownBlockBrief& brief(std::size_t block) const { return briefs_.at(block); }
  // A block of `text`, the text last given (or it grown since): a copy, as the blocks kept
  // change with every call.
  MarkdownBlock block(std::size_t block, std::string_view text) const;
  // Every block (tests, and a copy of everything).
  std::vector<MarkdownBlock> blocks(std::string_view text) const;
  // How many chunks, and bytes, the last update parsed (tests and benchmarks).
  std::size_t parsed_chunks() const { return parsed_; }
  std::size_t parsed_bytes() const { return parsed_bytes_; }
  std::size_t chunk_count() const { return chunks_.size(); }

 private:
  struct Chunk {
    std::size_t start = 0;
    std::size_t fence = kNoFence;
    std::size_t size = 0;
    std::size_t hash = 0;
    std::size_t first_block = 0;
  };
  // Parses the pieces between `starts` (the last ends at the text's end) after the chunks kept,
  // and hands back up to `fresh_limit` of their first blocks when `fresh` is given.
  void parse_from(std::string_view text, const std::vector<MarkdownChunkStart>& starts, std::size_t first,
                  std::vector<MarkdownBlock>* fresh, std::size_t fresh_limit = 0);
  std::vector<MarkdownBlock> parse_chunk(std::string_view text, std::size_t chunk) const;
  // Drops the chunks from `chunk` on, with their briefs and kept blocks.
  void cut_at(std::size_t chunk);
  // Parses the last chunk again when its blocks are not at hand.
  void keep_last(std::string_view text);
  void remember_head(std::string_view text);
  std::size_t chunk_of(std::size_t block) const;
  const std::vector<MarkdownBlock>& chunk_blocks(std::size_t chunk, std::string_view text) const;
  std::vector<Chunk> chunks_;
  std::vector<MarkdownBlockBrief> briefs_;
  std::vector<MarkdownBlock> last_blocks_;  // the last chunk's
  mutable std::vector<std::pair<std::size_t, std::vector<MarkdownBlock>>> kept_;  // oldest first
  std::size_t size_ = 0;
  std::string head_;  // the first bytes of the text, to tell an append from another text
  std::size_t parsed_ = 0;
  std::size_t parsed_bytes_ = 0;
};

// Whether a link of a reply may be handed to the desktop: only http and https addresses.
bool openable_link(std::string_view href);

}  // namespace qc::transcript
