#include "terminal/scrollback.h"

#include <algorithm>

namespace qc::terminal {

namespace {

std::size_t utf8_length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 1;
}

bool blank_cell(const PackedCell& c) {
  return (c.chars[0] == 0 || (c.chars[0] == U' ' && c.chars[1] == 0)) && c.width == 1 && c.style == CellStyle{};
}

PackedCell pack(const Cell& c) {
  PackedCell p;
  p.width = c.width;
  p.style = c.style;
  std::size_t n = 0;
  for (std::size_t i = 0; i < c.text.size() && n < 6;) {
    const auto lead = static_cast<unsigned char>(c.text[i]);
    const std::size_t len = utf8_length(lead);
    char32_t cp = len == 1 ? lead : lead & (0x7f >> len);
    for (std::size_t k = 1; k < len && i + k < c.text.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(c.text[i + k]) & 0x3f);
    p.chars[n++] = cp;
    i += len;
  }
  return p;
}

// Into the slot's own buffer (in a full ring, the evicted line's) when it holds the new contents
// with little to spare: no allocation per line, and hardly more memory than a copy of its size.
template <class Buffer, class Item>
void store(Buffer& slot, const Item* begin, std::size_t n) {
  if (slot.capacity() < n || slot.capacity() - n > n / 8 + 16 / sizeof(typename Buffer::value_type)) {
    Buffer exact(begin, begin + n);
    slot.swap(exact);
  } else {
    slot.assign(begin, begin + n);
  }
}

// The UTF-8 form of a character at `out` (four bytes at most); its length.
std::size_t put_utf8(char* out, char32_t c) {
  if (c < 0x80) {
    out[0] = static_cast<char>(c);
    return 1;
  }
  if (c < 0x800) {
    out[0] = static_cast<char>(0xC0 | (c >> 6));
    out[1] = static_cast<char>(0x80 | (c & 0x3F));
    return 2;
  }
  if (c < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (c >> 12));
    out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (c & 0x3F));
    return 3;
  }
  if (c < 0x110000) {
    out[0] = static_cast<char>(0xF0 | (c >> 18));
    out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (c & 0x3F));
    return 4;
  }
  std::copy_n("\xEF\xBF\xBD", 3, out);
  return 3;
}

}  // namespace

void append_utf8(std::string& out, char32_t c) {
  char bytes[4];
  out.append(bytes, put_utf8(bytes, c));
}

void Scrollback::encode(const PackedCell* cells, std::size_t count, bool wrapped, Line& line) {
  // Built in scratch space and copied out once at its size: the ring holds 10,000 of these.
  thread_local std::vector<char> text;  // written through a pointer: never shrunk, so never refilled
  thread_local std::vector<Run> runs;
  runs.clear();
  std::size_t end = count;
  while (end > 0 && blank_cell(cells[end - 1])) --end;
  if (text.size() < end * 24) text.resize(end * 24);  // six characters of four bytes a cell at most
  char* const out = text.data();
  std::size_t size = 0;
  for (std::size_t i = 0; i < end;) {
    const PackedCell& c = cells[i];
    if (c.width == 0) {  // a spacer whose wide character was cut off
      ++i;
      continue;
    }
    const bool one_char = c.chars[1] == 0;
    const std::uint8_t width = c.width == 2 ? 2 : 1;
    const std::size_t step = width == 2 && i + 1 < count && cells[i + 1].width == 0 ? 2 : 1;
    Run* last = runs.empty() ? nullptr : &runs.back();
    if (last && !last->single && one_char && last->width == width && last->cells + step <= 0xffff &&
        last->style == c.style) {
      last->cells = static_cast<std::uint16_t>(last->cells + step);
    } else {
      runs.push_back(
          Run{static_cast<std::uint32_t>(size), static_cast<std::uint16_t>(step), width, !one_char, c.style});
    }
    if (c.chars[0] == 0) {
      out[size++] = ' ';
    } else if (c.chars[0] < 0x80 && one_char) {
      out[size++] = static_cast<char>(c.chars[0]);
    } else {
      for (int k = 0; k < 6 && c.chars[k] != 0; ++k) size += put_utf8(out + size, c.chars[k]);
    }
    i += step;
  }
  line.wrapped = wrapped;
  store(line.text, out, size);
  store(line.runs, runs.data(), runs.size());
}

std::vector<Cell> Scrollback::decode(const Line& line) {
  std::vector<Cell> out;
  for (std::size_t r = 0; r < line.runs.size(); ++r) {
    const Run& run = line.runs[r];
    const std::size_t text_end = r + 1 < line.runs.size() ? line.runs[r + 1].text_begin : line.text.size();
    if (run.single) {
      out.push_back(Cell{line.text.substr(run.text_begin, text_end - run.text_begin), run.width, run.style});
      if (run.width == 2) out.push_back(Cell{{}, 0, run.style});
      continue;
    }
    std::size_t pos = run.text_begin;
    for (std::size_t covered = 0; covered < run.cells && pos < text_end;) {
      const std::size_t len = utf8_length(static_cast<unsigned char>(line.text[pos]));
      out.push_back(Cell{line.text.substr(pos, len), run.width, run.style});
      pos += len;
      covered += run.width;
      if (run.width == 2) out.push_back(Cell{{}, 0, run.style});
    }
  }
  for (auto& c : out)
    if (c.text == " ") c.text.clear();
  return out;
}

void Scrollback::push(const PackedCell* cells, std::size_t count, bool wrapped) {
  if (capacity_ == 0) return;
  encode(cells, count, wrapped, next_slot());
}

void Scrollback::push(const std::vector<Cell>& cells, bool wrapped) {
  std::vector<PackedCell> packed;
  packed.reserve(cells.size());
  for (const auto& c : cells) packed.push_back(pack(c));
  push(packed.data(), packed.size(), wrapped);
}

Scrollback::Line& Scrollback::next_slot() {
  if (count_ < ring_.size()) {  // a slot a pop gave back
    ++count_;
    return ring_[(head_ + count_ - 1) % capacity_];
  }
  if (ring_.size() < capacity_) {
    ++count_;
    return ring_.emplace_back();
  }
  Line& oldest = ring_[head_];  // goes, and its buffers take the new line
  head_ = (head_ + 1) % capacity_;
  return oldest;
}

bool Scrollback::pop(std::vector<PackedCell>& cells, bool& wrapped) {
  if (count_ == 0) return false;
  Line& line = ring_[(head_ + count_ - 1) % capacity_];
  cells.clear();
  for (const auto& c : decode(line)) cells.push_back(pack(c));
  wrapped = line.wrapped;
  line = Line{};
  --count_;
  return true;
}

std::vector<Cell> Scrollback::line(std::size_t index, int columns) const {
  std::vector<Cell> cells = index < count_ ? decode(at(index)) : std::vector<Cell>{};
  const auto cols = static_cast<std::size_t>(std::max(columns, 0));
  if (cells.size() > cols) {
    cells.resize(cols);
    if (!cells.empty() && cells.back().width == 2) cells.back() = Cell{};
  }
  cells.resize(cols);
  return cells;
}

std::string Scrollback::text(std::size_t index) const { return index < count_ ? at(index).text : std::string(); }

bool Scrollback::wrapped(std::size_t index) const { return index < count_ && at(index).wrapped; }

void Scrollback::clear() {
  ring_.clear();
  head_ = 0;
  count_ = 0;
}

void Scrollback::reflow(int columns) {
  if (columns <= 0 || count_ == 0) return;
  const auto cols = static_cast<std::size_t>(columns);
  std::vector<Line> lines;
  std::vector<Cell> logical;
  auto split = [&](bool last_wrapped) {
    // Cut the logical line into rows of `cols`, never between a wide character and its spacer.
    std::size_t start = 0;
    do {
      std::size_t end = std::min(start + cols, logical.size());
      if (end < logical.size() && end > start && logical[end].width == 0) --end;
      if (end == start) end = std::min(start + 2, logical.size());
      std::vector<PackedCell> row;
      row.reserve(end - start);
      for (std::size_t k = start; k < end; ++k) row.push_back(pack(logical[k]));
      const bool more = end < logical.size();
      encode(row.data(), row.size(), more || last_wrapped, lines.emplace_back());
      start = end;
    } while (start < logical.size());
    logical.clear();
  };
  for (std::size_t i = 0; i < count_; ++i) {
    const Line& line = at(i);
    std::vector<Cell> cells = decode(line);
    logical.insert(logical.end(), cells.begin(), cells.end());
    if (!line.wrapped) split(false);
  }
  if (!logical.empty()) split(true);
  clear();
  const std::size_t keep = std::min(lines.size(), capacity_);
  ring_.reserve(std::min(capacity_, keep));
  for (std::size_t i = lines.size() - keep; i < lines.size(); ++i) ring_.push_back(std::move(lines[i]));
  count_ = ring_.size();
}

std::size_t Scrollback::memory_bytes() const {
  std::size_t bytes = ring_.capacity() * sizeof(Line);
  for (const auto& line : ring_) bytes += line.text.capacity() + line.runs.capacity() * sizeof(Run);
  return bytes;
}

}  // namespace qc::terminal
