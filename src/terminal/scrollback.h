#pragma once
// The lines that scrolled off the top of the screen, newest last, in a ring of fixed capacity.
// Each line is kept as its text plus runs of cells that share a style and a width, not as cells:
// a plain 200-column line costs its bytes and one run.

#include <cstdint>
#include <string>
#include <vector>

#include "terminal/terminal_colors.h"

namespace qc::terminal {

// One cell as the view reads it. `width` is 2 for a double-width character, 0 for the spacer
// behind one, else 1. An empty text is a blank cell.
struct Cell {
  std::string text;
  std::uint8_t width = 1;
  CellStyle style;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// A cell as the screen hands it over, without allocation: up to six characters (a base and its
// combining marks), 0-terminated; none for a blank cell.
struct PackedCell {
  char32_t chars[6] = {0, 0, 0, 0, 0, 0};
  std::uint8_t width = 1;
  bool protect = false;  // written under DECSCA: a selective erase leaves it
  CellStyle style;
};

// Appends the UTF-8 form of a character.
void append_utf8(std::string& out, char32_t c);

class Scrollback {
 public:
  explicit Scrollback(std::size_t capacity) : capacity_(capacity) {}

  std::size_t size() const { return count_; }
  std::size_t capacity() const { return capacity_; }

  // `wrapped`: the line continues on the next one (its last column was written).
  void push(const PackedCell* cells, std::size_t count, bool wrapped);
  void push(const std::vector<Cell>& cells, bool wrapped);
  // Takes the newest line back; false when there is none.
  bool pop(std::vector<PackedCell>& cells, bool& wrapped);
  // Line 0 is the oldest; padded with blank cells (or cut) to `columns`.
  std::vector<Cell> line(std::size_t index, int columns) const;
  std::string text(std::size_t index) const;
  bool wrapped(std::size_t index) const;
  void clear();
  // Joins wrapped lines and splits them again at `columns`, keeping at most the newest lines.
  void reflow(int columns);
  // Bytes held, for the memory budget.
  std::size_t memory_bytes() const;

 private:
  struct Run {
    std::uint32_t text_begin;  // into the line's text
    std::uint16_t cells;       // cells the run covers (a wide cell and its spacer count two)
    std::uint8_t width;        // 1, or 2 when every character of the run is double-width
    bool single;               // one cell whose text may hold several characters (combining marks)
    CellStyle style;
  };
  struct Line {
    std::string text;
    std::vector<Run> runs;
    bool wrapped = false;
  };
  const Line& at(std::size_t index) const { return ring_[(head_ + index) % capacity_]; }
  // Into `line`, reusing its buffers where they fit.
  static void encode(const PackedCell* cells, std::size_t count, bool wrapped, Line& line);
  static std::vector<Cell> decode(const Line& line);
  // The slot the next line goes into, counted in.
  Line& next_slot();

  std::size_t capacity_;
  std::vector<Line> ring_;
  std::size_t head_ = 0;  // index of the oldest line
  std::size_t count_ = 0;
};

}  // namespace qc::terminal
