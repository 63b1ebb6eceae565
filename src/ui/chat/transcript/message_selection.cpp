#include "ui/chat/transcript/message_selection.h"

#include <algorithm>

namespace qc::transcript {

namespace {

void append_entity(std::string& out, std::string_view name) {
  if (name == "amp") out += '&';
  else if (name == "lt") out += '<';
  else if (name == "gt") out += '>';
  else if (name == "quot") out += '"';
  else if (name == "#39" || name == "apos") out += '\'';
  else if (name == "nbsp") out += "\u00a0";
  else out += "&" + std::string(name) + ";";
}

std::string html_to_plain(std::string_view html) {
  std::string out;
  out.reserve(html.size());
  for (std::size_t i = 0; i < html.size();) {
    const char c = html[i];
    if (c == '<') {
      const auto close = html.find('>', i);
      if (close == std::string_view::npos) break;
      std::string_view tag = html.substr(i + 1, close - i - 1);
      if (tag.rfind("br", 0) == 0) out += '\n';
      i = close + 1;
    } else if (c == '&') {
      const auto semi = html.find(';', i);
      if (semi == std::string_view::npos || semi - i > 8) {
        out += c;
        ++i;
        continue;
      }
      append_entity(out, html.substr(i + 1, semi - i - 1));
      i = semi + 1;
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

// UTF-8 byte offset of the n-th UTF-16 unit (the end when past it).
std::size_t byte_of_unit(std::string_view s, std::size_t units) {
  std::size_t i = 0, u = 0;
  while (i < s.size() && u < units) {
    const auto b = static_cast<unsigned char>(s[i]);
    const std::size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xe ? 3 : (b >> 3) == 0x1e ? 4 : 1;
    u += len == 4 ? 2 : 1;
    i += len;
  }
  return std::min(i, s.size());
}

std::size_t units_of(std::string_view s) {
  std::size_t u = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if ((b & 0xc0) != 0x80) u += (b >> 3) == 0x1e ? 2 : 1;
  }
  return u;
}

std::string prefix_of(const MarkdownBlock& b) {
  if (b.task == MarkdownBlock::Task::Open) return "[ ] ";
  if (b.task == MarkdownBlock::Task::Done) return "[x] ";
  return b.marker.empty() ? std::string() : b.marker + " ";
}

}  // namespace

std::string block_plain_text(const MarkdownBlock& block) {
  switch (block.kind) {
    case MarkdownBlock::Kind::Code: return block.code;
    case MarkdownBlock::Kind::Rule: return "---";
    case MarkdownBlock::Kind::TableRow: {
      std::string out;
      for (std::size_t i = 0; i < block.cells.size(); ++i) {
        if (i) out += '\t';
        out += html_to_plain(block.cells[i]);
      }
      return out;
    }
    case MarkdownBlock::Kind::Paragraph:
    case MarkdownBlock::Kind::Heading: break;
  }
  return html_to_plain(block.html);
}

std::pair<TextPoint, TextPoint> MessageSelection::ordered() const {
  const bool forward = anchor.block < focus.block || (anchor.block == focus.block && anchor.pos <= focus.pos);
  return forward ? std::pair{anchor, focus} : std::pair{focus, anchor};
}

std::pair<std::size_t, std::size_t> MessageSelection::range_in(std::size_t block, std::size_t length) const {
  const auto [from, to] = ordered();
  if (block < from.block || block > to.block) return {0, 0};
  const std::size_t start = block == from.block ? std::min(from.pos, length) : 0;
  const std::size_t end = block == to.block ? std::min(to.pos, length) : length;
  return {start, std::max(start, end)};
}

std::string selected_text(const std::vector<MarkdownBlock>& blocks, const MessageSelection& selection) {
  return selected_text(blocks.size(), [&](std::size_t b) { return blocks[b]; }, selection);
}

std::string selected_text(std::size_t count, const std::function<MarkdownBlock(std::size_t)>& block,
                          const MessageSelection& selection) {
  if (selection.empty() || count == 0) return {};
  const auto [from, to] = selection.ordered();
  std::string out;
  const std::size_t last = std::min(to.block, count - 1);
  MarkdownBlock previous;
  for (std::size_t b = from.block; b <= last; ++b) {
    MarkdownBlock current = block(b);
    const std::string text = block_plain_text(current);
    const auto [start, end] = selection.range_in(b, units_of(text));
    const std::size_t s = byte_of_unit(text, start), e = byte_of_unit(text, end);
    if (b != from.block) {
      const bool rows = current.kind == MarkdownBlock::Kind::TableRow && previous.kind == MarkdownBlock::Kind::TableRow;
      // The pieces of one long code block are one text.
      if (!(current.continues && previous.continued)) out += rows ? "\n" : "\n\n";
    }
    // A list item's marker goes with it when the selection takes the item from its start.
    if (start == 0 && end > 0) out += prefix_of(current);
    out.append(text, s, e - s);
    previous = std::move(current);
  }
  return out;
}

}  // namespace qc::transcript
