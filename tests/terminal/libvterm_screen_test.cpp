// The core keeps its own grid on libvterm's state layer and refills and hands on only the cells a
// row has used. libvterm's own screen layer, fed the same bytes, keeps every cell: after random
// editing (text in changing colours, erases of every kind with a coloured background, inserts and
// deletes, scroll regions, scrolls both ways, protected cells) both must show the same cells, on
// the screen and in every line that scrolled off.

#include <gtest/gtest.h>
#include <vterm.h>

#include <random>
#include <string>
#include <vector>

#include "terminal/terminal_core.h"

namespace qc::terminal {
namespace {

struct Seen {
  std::string text;  // empty for a blank cell
  CellColor fg, bg;
  bool bold = false;
  friend bool operator==(const Seen&, const Seen&) = default;
};

std::string describe(const std::vector<Seen>& row) {
  std::string out;
  for (const auto& c : row) {
    out += c.text.empty() ? "." : c.text;
    if (c.bg.kind == CellColor::Kind::Indexed) out += "/" + std::to_string(c.bg.value);
    out += " ";
  }
  return out;
}

CellColor color_of(const VTermColor& c, bool foreground) {
  if (foreground && VTERM_COLOR_IS_DEFAULT_FG(&c)) return CellColor::named(NamedColor::Foreground);
  if (!foreground && VTERM_COLOR_IS_DEFAULT_BG(&c)) return CellColor::named(NamedColor::Background);
  if (VTERM_COLOR_IS_INDEXED(&c)) return CellColor::indexed(c.indexed.idx);
  return CellColor::rgb(c.rgb.red, c.rgb.green, c.rgb.blue);
}

// Spacers behind wide characters are left out: the two layers mark them differently.
std::vector<Seen> from_vterm(const VTermScreenCell* cells, int columns) {
  std::vector<Seen> out;
  for (int i = 0; i < columns; ++i) {
    const VTermScreenCell& c = cells[i];
    if (c.chars[0] == static_cast<uint32_t>(-1)) continue;
    Seen s{{}, color_of(c.fg, true), color_of(c.bg, false), c.attrs.bold != 0};
    for (int k = 0; k < VTERM_MAX_CHARS_PER_CELL && c.chars[k] != 0; ++k) append_utf8(s.text, c.chars[k]);
    if (s.text.empty()) s.fg = CellColor::named(NamedColor::Foreground);  // an erased cell's pen is not shown
    if (s.text.empty()) s.bold = false;
    out.push_back(std::move(s));
  }
  return out;
}

std::vector<Seen> from_core(const std::vector<Cell>& cells) {
  std::vector<Seen> out;
  for (const auto& c : cells) {
    if (c.width == 0) continue;
    Seen s{c.text == " " ? std::string() : c.text, c.style.fg, c.style.bg, c.style.bold};
    if (s.text.empty()) s.fg = CellColor::named(NamedColor::Foreground);
    if (s.text.empty()) s.bold = false;
    out.push_back(std::move(s));
  }
  return out;
}

class Reference {
 public:
  Reference(int columns, int lines) : columns_(columns), lines_(lines) {
    vt_ = vterm_new(lines, columns);
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    static const VTermScreenCallbacks callbacks = [] {
      VTermScreenCallbacks c{};
      c.sb_pushline = &Reference::pushline;
      return c;
    }();
    vterm_screen_set_callbacks(screen_, &callbacks, this);
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
  }
  ~Reference() { vterm_free(vt_); }
  void feed(const std::string& bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }
  std::vector<Seen> row(int r) const {
    std::vector<VTermScreenCell> cells(static_cast<std::size_t>(columns_));
    for (int c = 0; c < columns_; ++c) vterm_screen_get_cell(screen_, {r, c}, &cells[static_cast<std::size_t>(c)]);
    return from_vterm(cells.data(), columns_);
  }
  const std::vector<std::vector<Seen>>& history() const { return history_; }

 private:
  static int pushline(int cols, const VTermScreenCell* cells, void* user) {
    static_cast<Reference*>(user)->history_.push_back(from_vterm(cells, cols));
    return 1;
  }
  int columns_, lines_;
  VTerm* vt_;
  VTermScreen* screen_;
  std::vector<std::vector<Seen>> history_;
};

// Everything both hold, scrollback first.
void expect_same(const TerminalCore& ours, const Reference& theirs, int lines) {
  ASSERT_EQ(ours.history_size(), theirs.history().size());
  const auto h = static_cast<int>(ours.history_size());
  for (int i = 0; i < h; ++i)
    ASSERT_EQ(describe(from_core(ours.line_cells(i - h))), describe(theirs.history()[static_cast<std::size_t>(i)]))
        << "scrollback line " << i;
  for (int r = 0; r < lines; ++r)
    ASSERT_EQ(describe(from_core(ours.line_cells(r))), describe(theirs.row(r))) << "row " << r;
  for (int r = 0; r < lines; ++r) ASSERT_EQ(from_core(ours.line_cells(r)), theirs.row(r)) << "row " << r;
  for (int i = 0; i < h; ++i)
    ASSERT_EQ(from_core(ours.line_cells(i - h)), theirs.history()[static_cast<std::size_t>(i)]) << "line " << i;
}

TEST(TerminalCore, RowsReusedAfterStyledBlanksInsertsAndRegionsMatchLibvtermsOwnScreen) {
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"blanks erased in a colour scroll off, then the row comes back under the default pen",
       "\x1b[41mab\x1b[K\x1b[0m\r\n\r\n\r\nc\r\n\r\n\r\nd"},
      {"a default row comes back under a coloured pen", "ab\r\n\r\n\x1b[44m\r\n\r\nx\r\n\r\n"},
      {"an insert pushes text past what the row had used", "ab\x1b[1;1H\x1b[4@\x1b[3;1H\r\n\r\n\r\n\r\n"},
      {"a delete pulls coloured blanks in", "\x1b[42m\x1b[2Kab\x1b[0m\x1b[1;1H\x1b[3P\x1b[3;1H\r\n\r\n\r\n"},
      {"erase to the start and erased characters in a colour", "abcdefgh\x1b[1;4H\x1b[43m\x1b[1K\x1b[1;7H\x1b[2X\r\n\r\n\r\n"},
      {"a region at the top hands its rows on", "a\r\nb\r\nc\x1b[1;2r\x1b[2;1H\x1b[45m\r\n\r\nz\x1b[r\x1b[3;1H\r\n\r\n\r\n"},
      {"a region lower down moves rows with their used cells", "1\r\n22\r\n333\x1b[2;3r\x1b[3;1H\r\n\x1b[2;1H\x1bM\x1b[r\x1b[3;1H\r\n\r\n\r\n"},
      {"protected cells survive a selective erase to the end",
       "\x1b[1\"qab\x1b[0\"qcd\x1b[46m\x1b[1;2H\x1b[?K\x1b[0m\r\n\r\n\r\n"},
      {"full-screen erase in a colour, then text", "abc\r\ndef\x1b[41m\x1b[2J\x1b[0m\x1b[1;1Hx\r\n\r\n\r\n\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TerminalCore ours(10, 3);
    Reference theirs(10, 3);
    ours.feed(c.bytes);
    theirs.feed(c.bytes);
    expect_same(ours, theirs, 3);
  }
}

TEST(TerminalCore, CellsAndScrollbackMatchLibvtermsOwnScreenAfterRandomEditing) {
  const std::vector<std::string> edits = {
      "\r\n", "\r\n", "\n", "\r", "\x1b[K", "\x1b[1K", "\x1b[2K", "\x1b[J", "\x1b[1J", "\x1b[2J", "\x1b[3X",
      "\x1b[2@", "\x1b[2P", "\x1b[L", "\x1b[M", "\x1b[2;4r", "\x1b[1;3r", "\x1b[r", "\x1bM", "\x1b[S", "\x1b[2T",
      "\x1b[1\"q", "\x1b[0\"q", "\x1b[?K", "\x1b[?1K", "\x1b[?J", "\x1b[0m", "\x1b[49m", "\x1b[1m", "\x1b[5G",
      "\x1b[2;4r\x1b[4;1H\r\n\r\n",
  };
  constexpr int kColumns = 12, kLines = 5;
  for (unsigned seed = 1; seed <= 300; ++seed) {
    std::mt19937 random(seed);
    TerminalCore ours(kColumns, kLines);
    Reference theirs(kColumns, kLines);
    for (int step = 0; step < 400; ++step) {
      std::string bytes;
      switch (random() % 6) {
        case 0: bytes = "\x1b[4" + std::to_string(random() % 8) + "m"; break;
        case 1: bytes = "\x1b[3" + std::to_string(random() % 8) + "m"; break;
        case 2:
          bytes = "\x1b[" + std::to_string(1 + random() % kLines) + ";" + std::to_string(1 + random() % kColumns) + "H";
          break;
        case 3: bytes = std::string(1 + random() % 6, static_cast<char>('a' + random() % 26)); break;
        default: bytes = edits[random() % edits.size()]; break;
      }
      ours.feed(bytes);
      theirs.feed(bytes);
    }
    SCOPED_TRACE("seed " + std::to_string(seed));
    expect_same(ours, theirs, kLines);
  }
}

}  // namespace
}  // namespace qc::terminal
