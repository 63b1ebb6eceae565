#include "ui/chat/transcript/markdown_blocks.h"

#include <md4c.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>

#include "text/ascii_case.h"

namespace qc::transcript {

namespace {

using Block = MarkdownBlock;

void escape_into(std::string& out, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
}

std::string attribute(const MD_ATTRIBUTE& a) { return a.text ? std::string(a.text, a.size) : std::string(); }

struct ListState {
  bool ordered = false;
  unsigned next = 1;
};

// Walks md4c's callbacks and flattens the tree into leaf blocks.
struct Builder {
  std::vector<Block> blocks;
  std::vector<ListState> lists;
  int quotes = 0;
  std::string pending_marker;
  Block::Task pending_task = Block::Task::None;
  // The leaf being filled, if any.
  bool in_leaf = false;
  bool implicit_leaf = false;
  Block leaf;
  // Table state.
  bool in_table = false;
  bool in_head = false;
  Block row;
  std::string cell;
  bool in_cell = false;
  int cell_align = 0;

  std::string& inline_target() { return in_cell ? cell : leaf.html; }

  void start_leaf(Block::Kind kind) {
    leaf = Block{};
    leaf.kind = kind;
    leaf.quote_depth = quotes;
    leaf.list_depth = static_cast<int>(lists.size());
    leaf.marker = std::move(pending_marker);
    leaf.task = pending_task;
    pending_marker.clear();
    pending_task = Block::Task::None;
    in_leaf = true;
    implicit_leaf = false;
  }
  void end_leaf() {
    if (!in_leaf) return;
    blocks.push_back(std::move(leaf));
    in_leaf = false;
  }

  int enter_block(MD_BLOCKTYPE type, void* detail) {
    // Text straight in a tight list item ends where the item's next block begins.
    if (in_leaf && implicit_leaf) end_leaf();
    switch (type) {
      case MD_BLOCK_QUOTE: ++quotes; break;
      case MD_BLOCK_UL: lists.push_back({false, 1}); break;
      case MD_BLOCK_OL: lists.push_back({true, static_cast<MD_BLOCK_OL_DETAIL*>(detail)->start}); break;
      case MD_BLOCK_LI: {
        auto* li = static_cast<MD_BLOCK_LI_DETAIL*>(detail);
        if (!lists.empty()) {
          ListState& l = lists.back();
          pending_marker = l.ordered ? std::to_string(l.next++) + "." : "•";
        }
        pending_task = !li->is_task ? Block::Task::None : (li->task_mark == ' ' ? Block::Task::Open : Block::Task::Done);
        break;
      }
      case MD_BLOCK_HR: start_leaf(Block::Kind::Rule); end_leaf(); break;
      case MD_BLOCK_H:
        start_leaf(Block::Kind::Heading);
        leaf.level = static_cast<int>(static_cast<MD_BLOCK_H_DETAIL*>(detail)->level);
        break;
      case MD_BLOCK_CODE:
        start_leaf(Block::Kind::Code);
        leaf.language = attribute(static_cast<MD_BLOCK_CODE_DETAIL*>(detail)->lang);
        break;
      case MD_BLOCK_P:
        if (!in_table) start_leaf(Block::Kind::Paragraph);
        break;
      case MD_BLOCK_TABLE: in_table = true; break;
      case MD_BLOCK_THEAD: in_head = true; break;
      case MD_BLOCK_TBODY: in_head = false; break;
      case MD_BLOCK_TR:
        row = Block{};
        row.kind = Block::Kind::TableRow;
        row.quote_depth = quotes;
        row.list_depth = static_cast<int>(lists.size());
        row.header_row = in_head;
        break;
      case MD_BLOCK_TH:
      case MD_BLOCK_TD:
        in_cell = true;
        cell.clear();
        cell_align = static_cast<int>(static_cast<MD_BLOCK_TD_DETAIL*>(detail)->align);
        break;
      default: break;
    }
    return 0;
  }

  int leave_block(MD_BLOCKTYPE type, void*) {
    switch (type) {
      case MD_BLOCK_QUOTE: --quotes; break;
      case MD_BLOCK_UL:
      case MD_BLOCK_OL:
        if (!lists.empty()) lists.pop_back();
        break;
      case MD_BLOCK_LI:
        if (in_leaf && implicit_leaf) end_leaf();
        // An item without text of its own (a bare marker) still shows its marker.
        if (!pending_marker.empty()) {
          start_leaf(Block::Kind::Paragraph);
          end_leaf();
        }
        break;
      case MD_BLOCK_H:
      case MD_BLOCK_CODE: end_leaf(); break;
      case MD_BLOCK_P:
        if (!in_table) end_leaf();
        break;
      case MD_BLOCK_TABLE: in_table = false; break;
      case MD_BLOCK_TR:
        row.html.clear();
        for (std::size_t i = 0; i < row.cells.size(); ++i) row.html += (i ? "\t" : "") + row.cells[i];
        blocks.push_back(std::move(row));
        break;
      case MD_BLOCK_TH:
      case MD_BLOCK_TD:
        row.cells.push_back(std::move(cell));
        row.alignments.push_back(cell_align);
        in_cell = false;
        break;
      default: break;
    }
    return 0;
  }

  int enter_span(MD_SPANTYPE type, void* detail) {
    std::string& out = inline_target();
    switch (type) {
      case MD_SPAN_EM: out += "<i>"; break;
      case MD_SPAN_STRONG: out += "<b>"; break;
      case MD_SPAN_CODE: out += "<tt>"; break;
      case MD_SPAN_DEL: out += "<s>"; break;
      case MD_SPAN_A:
        out += "<a href=\"";
        escape_into(out, attribute(static_cast<MD_SPAN_A_DETAIL*>(detail)->href));
        out += "\">";
        break;
      default: break;
    }
    return 0;
  }

  int leave_span(MD_SPANTYPE type, void*) {
    std::string& out = inline_target();
    switch (type) {
      case MD_SPAN_EM: out += "</i>"; break;
      case MD_SPAN_STRONG: out += "</b>"; break;
      case MD_SPAN_CODE: out += "</tt>"; break;
      case MD_SPAN_DEL: out += "</s>"; break;
      case MD_SPAN_A: out += "</a>"; break;
      default: break;
    }
    return 0;
  }

  int text(MD_TEXTTYPE type, const MD_CHAR* data, MD_SIZE size) {
    const std::string_view t(data, size);
    if (in_leaf && leaf.kind == Block::Kind::Code) {
      leaf.code += t;
      return 0;
    }
    if (!in_leaf && !in_cell) {  // text straight in a tight list item
      start_leaf(Block::Kind::Paragraph);
      implicit_leaf = true;
    }
    std::string& out = inline_target();
    switch (type) {
      case MD_TEXT_BR: out += "<br>"; break;
      case MD_TEXT_SOFTBR: out += ' '; break;
      case MD_TEXT_NULLCHAR: out += "\xEF\xBF\xBD"; break;
      case MD_TEXT_ENTITY: {
        // Entities stay as written when they are HTML ones the text item knows; others as text.
        if (t == "&amp;" || t == "&lt;" || t == "&gt;" || t == "&quot;" || t == "&nbsp;") {
          out += t;
        } else {
          escape_into(out, t);
        }
        break;
      }
      default: escape_into(out, t);
    }
    return 0;
  }
};

constexpr unsigned kFlags = MD_DIALECT_GITHUB | MD_FLAG_NOHTML;

bool is_blank_line(std::string_view line) {
  return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r'; });
}

// A fence opener or closer: up to three spaces, then three or more backticks or tildes.
std::optional<std::pair<char, std::size_t>> fence(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && i < 3 && line[i] == ' ') ++i;
  if (i >= line.size() || (line[i] != '`' && line[i] != '~')) return std::nullopt;
  const char c = line[i];
  std::size_t n = 0;
  while (i + n < line.size() && line[i + n] == c) ++n;
  if (n < 3) return std::nullopt;
  return std::pair{c, n};
}

}  // namespace

std::vector<MarkdownBlock> parse_markdown_blocks(std::string_view text) {
  Builder b;
  MD_PARSER parser{};
  parser.abi_version = 0;
  parser.flags = kFlags;
  parser.enter_block = [](MD_BLOCKTYPE t, void* d, void* u) { return static_cast<Builder*>(u)->enter_block(t, d); };
  parser.leave_block = [](MD_BLOCKTYPE t, void* d, void* u) { return static_cast<Builder*>(u)->leave_block(t, d); };
  parser.enter_span = [](MD_SPANTYPE t, void* d, void* u) { return static_cast<Builder*>(u)->enter_span(t, d); };
  parser.leave_span = [](MD_SPANTYPE t, void* d, void* u) { return static_cast<Builder*>(u)->leave_span(t, d); };
  parser.text = [](MD_TEXTTYPE t, const MD_CHAR* s, MD_SIZE n, void* u) { return static_cast<Builder*>(u)->text(t, s, n); };
  md_parse(text.data(), static_cast<MD_SIZE>(text.size()), &parser, &b);
  b.end_leaf();
  return std::move(b.blocks);
}

std::vector<MarkdownChunkStart> markdown_chunk_starts(std::string_view text, MarkdownChunkStart from,
                                                      std::size_t min_bytes) {
  from.at = std::min(from.at, text.size());
  std::vector<MarkdownChunkStart> starts{from};
  char open_char = 0;  // the fence that is open, if any
  std::size_t open_len = 0;
  std::size_t open_at = kNoFence;  // where its line starts, when that is at a line's very start
  auto line_at = [&](std::size_t at) {
    const std::size_t end = text.find('\n', at);
    return text.substr(at, (end == std::string_view::npos ? text.size() : end) - at);
  };
  if (from.fence < from.at) {
    if (auto f = fence(line_at(from.fence))) {
      open_char = f->first;
      open_len = f->second;
      open_at = from.fence;
    }
  }
  std::size_t at = from.at;
  bool after_blank = false;
  auto push = [&](std::size_t where) {
    if (where > from.at && where < text.size() && starts.back().at != where)
      starts.push_back({where, open_char ? open_at : kNoFence});
  };
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    const std::size_t line_end = end == std::string_view::npos ? text.size() : end;
    std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
    const std::string_view line = text.substr(at, line_end - at);
    // Whether a chunk starts at this line, first: so that the cuts in a long line below are
    // measured from the same start however much of the text was read before.
    bool opened = false;
    if (open_char) {
      auto f = fence(line);
      if (f && f->first == open_char && f->second >= open_len) {
        open_char = 0;
      } else if (open_at != kNoFence && at - starts.back().at >= kMarkdownChunkBytes) {
        push(at);  // inside the code block: the next chunk goes on with it
      }
      after_blank = false;
    } else if (is_blank_line(line)) {
      after_blank = true;
    } else {
      const bool indented = line[0] == ' ' || line[0] == '\t';
      const std::size_t grown = at - starts.back().at;
      // Indented lines after a blank one may continue a list item or an indented code block.
      const bool cut = (after_blank && !indented && grown >= min_bytes) || (grown >= kMarkdownChunkBytes && !indented) ||
                       grown >= 4 * kMarkdownChunkBytes;
      if (cut) push(at);
      after_blank = false;
      if (auto f = fence(line)) {
        open_char = f->first;
        open_len = f->second;
        opened = true;
        // Only a fence at a line's very start is surely no part of a list item or quote.
        open_at = line[0] == ' ' ? kNoFence : at;
      }
    }
    // A line longer than a chunk ends one in its middle once the chunk is full, on a character's
    // first byte; inside a code fence only where its pieces can be read on their own.
    const std::size_t room = kMarkdownChunkBytes - std::min(kMarkdownChunkBytes - 1, at - starts.back().at);
    if (line.size() > kMarkdownChunkBytes && (!open_char || opened || open_at != kNoFence)) {
      std::size_t cut = at + room;
      while (cut > at + 1 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
      if (opened) open_at = kNoFence;  // the fence's own line cut: its block stays whole
      push(cut);
      next = cut;
    }
    at = next;
  }
  return starts;
}

std::vector<MarkdownBlock> parse_markdown_chunk(std::string_view text, MarkdownChunkStart start, std::size_t end,
                                                bool continued) {
  end = std::min(end, text.size());
  const std::size_t from = std::min(start.at, end);
  std::vector<MarkdownBlock> blocks;
  if (start.fence < from) {
    // The rest of a code block: read after the line that opened it.
    const std::size_t eol = text.find('\n', start.fence);
    std::string piece(text.substr(start.fence, (eol == std::string_view::npos ? text.size() : eol) - start.fence));
    piece += '\n';
    piece.append(text.substr(from, end - from));
    blocks = parse_markdown_blocks(piece);
    if (!blocks.empty() && blocks.front().kind == MarkdownBlock::Kind::Code) blocks.front().continues = true;
  } else {
    blocks = parse_markdown_blocks(text.substr(from, end - from));
  }
  if (continued && !blocks.empty() && blocks.back().kind == MarkdownBlock::Kind::Code) {
    MarkdownBlock& last = blocks.back();
    last.continued = true;
    // Cut inside a line: the line goes on in the next piece, without the line break md4c ends
    // a code block's last line with.
    if (end > from && text[end - 1] != '\n' && !last.code.empty() && last.code.back() == '\n') last.code.pop_back();
  }
  return blocks;
}

MarkdownBlockBrief brief_of(const MarkdownBlock& b) {
  auto small = [](std::size_t n, std::size_t most) { return static_cast<std::uint32_t>(std::min(n, most)); };
  MarkdownBlockBrief out;
  out.kind = b.kind;
  out.level = static_cast<std::uint8_t>(std::clamp(b.level, 0, 255));
  out.quote_depth = static_cast<std::uint8_t>(std::clamp(b.quote_depth, 0, 255));
  out.list_depth = static_cast<std::uint8_t>(std::clamp(b.list_depth, 0, 255));
  out.cells = static_cast<std::uint16_t>(std::min<std::size_t>(b.cells.size(), UINT16_MAX));
  out.continues = b.continues;
  out.continued = b.continued;
  if (b.kind == MarkdownBlock::Kind::Code) {
    out.length = small(b.code.size(), UINT32_MAX);
    out.lines = small(1 + static_cast<std::size_t>(std::count(b.code.begin(), b.code.end(), '\n')), UINT32_MAX);
    // As shown: a piece that goes on below without the empty line after its last one.
    if (b.continued && out.lines > 1 && b.code.back() == '\n') --out.lines;
  } else if (b.kind == MarkdownBlock::Kind::TableRow) {
    for (const auto& c : b.cells) out.length = std::max(out.length, small(c.size(), UINT32_MAX));
  } else {
    out.length = small(b.html.size(), UINT32_MAX);
  }
  return out;
}

void MarkdownDocument::remember_head(std::string_view text) {
  head_.assign(text.substr(0, std::min<std::size_t>(text.size(), 64)));
  size_ = text.size();
}

void MarkdownDocument::keep_last(std::string_view text) {
  if (chunks_.empty() || !last_blocks_.empty() || chunks_.back().first_block == briefs_.size()) return;
  // The last chunk came from before and was not parsed this time.
  const std::size_t last = chunks_.size() - 1;
  std::erase_if(kept_, [last](const auto& k) { return k.first == last; });
  const Chunk& c = chunks_.back();
  if (c.start + c.size <= text.size()) last_blocks_ = parse_chunk(text, last);
  last_blocks_.resize(briefs_.size() - c.first_block);
}

void MarkdownDocument::cut_at(std::size_t chunk) {
  if (chunk >= chunks_.size()) return;
  briefs_.resize(chunks_[chunk].first_block);
  chunks_.resize(chunk);
  std::erase_if(kept_, [chunk](const auto& k) { return k.first >= chunk; });
  last_blocks_.clear();
}

void MarkdownDocument::parse_from(std::string_view text, const std::vector<MarkdownChunkStart>& starts,
                                  std::size_t first, std::vector<MarkdownBlock>* fresh, std::size_t fresh_limit) {
  parsed_ = 0;
  parsed_bytes_ = 0;
  for (std::size_t i = first; i < starts.size(); ++i) {
    const std::size_t end = i + 1 < starts.size() ? starts[i + 1].at : text.size();
    const std::string_view piece = text.substr(starts[i].at, end - starts[i].at);
    if (piece.empty()) continue;
    const bool continued = i + 1 < starts.size() && starts[i + 1].fence != kNoFence;
    auto parsed = parse_markdown_chunk(text, starts[i], end, continued);
    ++parsed_;
    parsed_bytes_ += piece.size();
    chunks_.push_back(
        Chunk{starts[i].at, starts[i].fence, piece.size(), std::hash<std::string_view>{}(piece), briefs_.size()});
    for (const auto& block : parsed) briefs_.push_back(brief_of(block));
    if (fresh && fresh->size() < fresh_limit)
      fresh->insert(fresh->end(), parsed.begin(),
                    parsed.begin() + static_cast<std::ptrdiff_t>(std::min(parsed.size(), fresh_limit - fresh->size())));
    if (end == text.size()) last_blocks_ = std::move(parsed);
  }
}

std::size_t MarkdownDocument::update(std::string_view text) {
  const auto starts = markdown_chunk_starts(text);
  std::size_t same = 0;
  while (same < starts.size() && same < chunks_.size()) {
    const std::size_t end = same + 1 < starts.size() ? starts[same + 1].at : text.size();
    const Chunk& c = chunks_[same];
    // A chunk whose code block now goes on in a next one ends otherwise, even with the same text.
    const bool was_continued = same + 1 < chunks_.size() && chunks_[same + 1].fence != kNoFence;
    const bool continued = same + 1 < starts.size() && starts[same + 1].fence != kNoFence;
    if (c.start != starts[same].at || c.fence != starts[same].fence || c.size != end - starts[same].at ||
        was_continued != continued ||
        c.hash != std::hash<std::string_view>{}(text.substr(starts[same].at, end - starts[same].at)))
      break;
    ++same;
  }
  if (same == chunks_.size() && same == starts.size()) {
    parsed_ = parsed_bytes_ = 0;
    remember_head(text);
    return briefs_.size();
  }
  const std::size_t first_changed = same < chunks_.size() ? chunks_[same].first_block : briefs_.size();
  // The last chunk's blocks are kept apart; one kept earlier keeps them if it stays.
  if (same > 0 && same == chunks_.size() && !last_blocks_.empty()) kept_.emplace_back(same - 1, std::move(last_blocks_));
  cut_at(same);
  last_blocks_.clear();
  parse_from(text, starts, same, nullptr);
  keep_last(text);
  remember_head(text);
  return std::min(first_changed, briefs_.size());
}

std::size_t MarkdownDocument::append(std::string_view text) {
  if (chunks_.empty() || text.size() < size_ || text.substr(0, head_.size()) != head_) return update(text);
  if (text.size() == size_) {
    parsed_ = parsed_bytes_ = 0;
    return briefs_.size();
  }
  // The chunks before the last one are closed: a later line never joins them.
  const Chunk last = chunks_.back();
  std::vector<MarkdownBlock> old = std::move(last_blocks_);
  cut_at(chunks_.size() - 1);
  std::vector<MarkdownBlock> fresh;
  // Only as many blocks as there were are compared: a batch of deltas may bring a million more.
  parse_from(text, markdown_chunk_starts(text, {last.start, last.fence}), 0, &fresh, old.size());
  remember_head(text);
  // Blocks parsed again the same as before have not changed.
  std::size_t same = 0;
  while (same < old.size() && same < fresh.size() && fresh[same] == old[same]) ++same;
  return last.first_block + same;
}

std::vector<MarkdownBlock> MarkdownDocument::parse_chunk(std::string_view text, std::size_t chunk) const {
  const Chunk& c = chunks_[chunk];
  const bool continued = chunk + 1 < chunks_.size() && chunks_[chunk + 1].fence != kNoFence;
  return parse_markdown_chunk(text, {c.start, c.fence}, c.start + c.size, continued);
}

std::size_t MarkdownDocument::chunk_of(std::size_t block) const {
  auto it = std::upper_bound(chunks_.begin(), chunks_.end(), block,
                             [](std::size_t b, const Chunk& c) { return b < c.first_block; });
  return static_cast<std::size_t>(it - chunks_.begin()) - 1;
}

const std::vector<MarkdownBlock>& MarkdownDocument::chunk_blocks(std::size_t chunk, std::string_view text) const {
  static const std::vector<MarkdownBlock> none;
  if (chunk >= chunks_.size()) return none;
  if (chunk + 1 == chunks_.size()) return last_blocks_;
  for (auto it = kept_.begin(); it != kept_.end(); ++it) {
    if (it->first != chunk) continue;
    // The most recently asked for go last, and go last.
    if (it + 1 != kept_.end()) std::rotate(it, it + 1, kept_.end());
    return kept_.back().second;
  }
  constexpr std::size_t kKeptChunks = 16;
  if (kept_.size() >= kKeptChunks) kept_.erase(kept_.begin());
  const Chunk& c = chunks_[chunk];
  std::vector<MarkdownBlock> parsed;
  // A text that is not the one these chunks came from gives no blocks rather than wrong ones.
  if (c.start + c.size <= text.size() && std::hash<std::string_view>{}(text.substr(c.start, c.size)) == c.hash)
    parsed = parse_chunk(text, chunk);
  const std::size_t count = (chunk + 1 < chunks_.size() ? chunks_[chunk + 1].first_block : briefs_.size()) - c.first_block;
  parsed.resize(count);
  kept_.emplace_back(chunk, std::move(parsed));
  return kept_.back().second;
}

MarkdownBlock MarkdownDocument::block(std::size_t block, std::string_view text) const {
  if (block >= briefs_.size()) return {};
  const std::size_t chunk = chunk_of(block);
  const auto& blocks = chunk_blocks(chunk, text);
  const std::size_t at = block - chunks_[chunk].first_block;
  return at < blocks.size() ? blocks[at] : MarkdownBlock{};
}

std::vector<MarkdownBlock> MarkdownDocument::blocks(std::string_view text) const {
  std::vector<MarkdownBlock> out;
  out.reserve(briefs_.size());
  for (std::size_t c = 0; c < chunks_.size(); ++c) {
    if (c + 1 == chunks_.size()) {
      out.insert(out.end(), last_blocks_.begin(), last_blocks_.end());
    } else {
      auto parsed = parse_chunk(text, c);
      parsed.resize(chunks_[c + 1].first_block - chunks_[c].first_block);
      out.insert(out.end(), std::make_move_iterator(parsed.begin()), std::make_move_iterator(parsed.end()));
    }
  }
  return out;
}

bool openable_link(std::string_view href) {
  auto starts = [&](std::string_view scheme) {
    if (href.size() <= scheme.size()) return false;
    for (std::size_t i = 0; i < scheme.size(); ++i) {
      if (text::ascii_lower(href[i]) != scheme[i]) return false;
    }
    return true;
  };
  return starts("http://") || starts("https://");
}

}  // namespace qc::transcript
