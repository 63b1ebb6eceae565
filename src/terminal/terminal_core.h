#pragma once
// The terminal emulator core: libvterm's parser and state (pen, wide and combining characters,
// alternate screen, cursor, scroll regions, mouse mode, DA/DSR replies) drawing into our grid, and
// ours around it: the scrollback ring, the display offset, the selection, reflow of the scrollback,
// the modes libvterm hides, synchronized updates, colour overrides and queries, clipboard stores
// and size reports. The grid is a ring of rows, so a scroll at the bottom moves no cells: libvterm's
// own screen copies the whole screen for every line feed.
//
// Not thread-safe: the owner guards it (`SharedTerminal`); the reader thread feeds it, the view
// reads it, each under the lock.

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/scrollback.h"
#include "terminal/sequence_scanner.h"
#include "terminal/terminal_colors.h"
#include "terminal/vterm_guard.h"

struct VTerm;
struct VTermState;

namespace qc::terminal {

enum class MouseMode : std::uint8_t { None, Click, Drag, Motion };
enum class CursorShape : std::uint8_t { Block, Underline, Beam, HollowBlock, None };

struct TerminalModes {
  bool app_cursor = false;
  bool bracketed_paste = false;
  bool sgr_mouse = false;
  bool alternate_scroll = false;
  bool alt_screen = false;
  bool cursor_visible = true;
  bool synchronized = false;
  MouseMode mouse = MouseMode::None;
};

// A grid point: line 0 is the top screen line, lines in the scrollback are negative.
struct GridPoint {
  int line = 0;
  int column = 0;
  friend bool operator==(const GridPoint&, const GridPoint&) = default;
};
enum class Side : std::uint8_t { Left, Right };
enum class SelectionType : std::uint8_t { Simple, Block, Semantic, Lines };
struct SelectionAnchor {
  GridPoint point;
  Side side = Side::Left;
};
struct Selection {
  SelectionType type = SelectionType::Simple;
  SelectionAnchor start, end;
};
// The range a selection covers, ordered, inclusive; for a block the columns hold on every line.
struct SelectionRange {
  GridPoint start, end;
  bool block = false;
  bool contains(GridPoint p) const;
};

struct CursorState {
  int line = 0;  // screen line
  int column = 0;
  CursorShape shape = CursorShape::Block;  // None when hidden
};

// What the core hands the view besides the grid.
struct TerminalEvent {
  enum class Kind : std::uint8_t { Wakeup, ClipboardStore, Bell, Exited };
  Kind kind = Kind::Wakeup;
  std::string text;  // the clipboard text
};

struct ChatSelection {
  std::string text;
  std::size_t first_line = 1, last_line = 1;  // 1-based from the oldest scrollback line
};

class TerminalCore {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::size_t kScrollbackLines = 10000;
  // A synchronized update is drawn at the latest after this, or when it holds this many bytes.
  static constexpr std::chrono::milliseconds kSyncTimeout{150};
  static constexpr std::size_t kSyncMaxBytes = 2u << 20;

  TerminalCore(int columns, int lines, std::size_t scrollback = kScrollbackLines);
  ~TerminalCore();
  TerminalCore(const TerminalCore&) = delete;
  TerminalCore& operator=(const TerminalCore&) = delete;

  // The program's output.
  void feed(std::string_view bytes, Clock::time_point now = Clock::now());
  // When buffered synchronized output must be shown; none when nothing waits.
  std::optional<Clock::time_point> sync_deadline() const;
  // Shows buffered synchronized output once its deadline has passed.
  void flush_sync(Clock::time_point now);

  // Bytes the terminal answers the program with (device attributes, cursor reports, colour and
  // size queries); taken by the back end, which writes them.
  std::string take_replies();
  std::vector<TerminalEvent> take_events();

  // `text_width_px`: the width the grid is drawn at (columns × the unrounded cell width), which
  // size reports give; 0 takes columns × `cell_width_px`.
  void resize(int columns, int lines, int cell_width_px, int cell_height_px, int text_width_px = 0);
  int columns() const { return columns_; }
  int lines() const { return lines_; }
  int cell_width_px() const { return cell_width_px_; }
  int cell_height_px() const { return cell_height_px_; }

  TerminalModes modes() const;
  CursorState cursor() const;
  std::size_t history_size() const { return scrollback_.size(); }
  const Scrollback& scrollback() const { return scrollback_; }

  // The cells of a grid line (negative: scrollback), `columns()` of them.
  std::vector<Cell> line_cells(int line) const;
  // The cells of a row of the visible window (0 top), moved back by the display offset.
  std::vector<Cell> visible_row(int row) const { return line_cells(row - display_offset_); }
  std::string line_text(int line) const;
  // The line goes on in the next one: the program's text ran past its last column.
  bool line_wrapped(int line) const;

  int display_offset() const { return display_offset_; }
  void scroll_lines(int n);
  void jump_to_latest() { display_offset_ = 0; }
  void scroll_to_bottom();

  void start_selection(SelectionType type, GridPoint point, Side side);
  void update_selection(GridPoint point, Side side);
  void drop_empty_selection();
  void clear_selection() { selection_.reset(); }
  const std::optional<Selection>& selection() const { return selection_; }
  std::optional<SelectionRange> selection_range() const;
  std::optional<std::string> selected_text() const;
  std::optional<ChatSelection> take_selection_for_chat();
  void select_all();

  void set_palette(const TerminalPalette& palette) { palette_ = palette; }
  const TerminalPalette& palette() const { return palette_; }
  const ColorOverrides& overrides() const { return overrides_; }

  // Every byte of output fed so far.
  std::size_t bytes_fed() const { return bytes_fed_; }

 private:
  friend struct VtermCallbacks;
  class Sink;
  void write_to_vterm(std::string_view bytes);
  void write_vterm(std::string_view bytes);
  void on_osc(std::string_view body, bool bel);
  void on_window_op(int op);
  void on_full_reset();
  struct Grid {
    std::vector<std::vector<PackedCell>> rows;
    std::vector<std::uint8_t> wrapped;  // by ring index, as `rows`
    // Cells from `used` on are all the erased cell of `tail` (what last erased them), so a scroll
    // hands on and refills only the cells before it.
    std::vector<int> used;
    std::vector<CellStyle> tail;
    int top = 0;  // the ring's first row
  };
  Grid& grid() { return alt_screen_ ? alt_ : primary_; }
  const Grid& grid() const { return alt_screen_ ? alt_ : primary_; }
  std::vector<PackedCell>& row(int r) { return grid().rows[static_cast<std::size_t>((grid().top + r) % lines_)]; }
  const std::vector<PackedCell>& row(int r) const {
    return grid().rows[static_cast<std::size_t>((grid().top + r) % lines_)];
  }
  std::uint8_t& wrap_flag(int r) { return grid().wrapped[static_cast<std::size_t>((grid().top + r) % lines_)]; }
  std::uint8_t wrap_flag(int r) const { return grid().wrapped[static_cast<std::size_t>((grid().top + r) % lines_)]; }
  int& used(int r) { return grid().used[static_cast<std::size_t>((grid().top + r) % lines_)]; }
  CellStyle& tail(int r) { return grid().tail[static_cast<std::size_t>((grid().top + r) % lines_)]; }
  PackedCell erased_cell() const;
  // Row `r` of the grid on screen to the scrollback, without the blank cells past its `used`.
  void push_row(int r);
  void push_history(const PackedCell* cells, std::size_t count, bool wrapped);
  void apply_mark(const GuardMark& mark);
  void resize_grid(Grid& g, int old_lines, int columns, int lines, bool primary, int& cursor_delta);
  std::vector<Cell> screen_line(int row) const;
  bool is_word_char(const std::string& text) const;
  GridPoint word_edge(GridPoint p, int direction) const;

  // The start of a UTF-8 character the last write to libvterm ended in.
  std::string cut_;
  VTerm* vt_ = nullptr;
  VTermState* state_ = nullptr;
  Grid primary_, alt_;
  CellStyle pen_;
  int columns_, lines_;
  int cell_width_px_ = 7, cell_height_px_ = 17, text_width_px_ = 0;
  Scrollback scrollback_;
  SequenceScanner scanner_;
  VtermGuard guard_;
  std::string guarded_;  // the guard's output, reused
  std::vector<GuardMark> marks_;
  // libvterm keeps no wrap flag: a glyph that reached the last column leaves the cursor there
  // (the phantom column), and the next glyph, at column 0 of the row below with no cursor move
  // between, means the row went on. Where that glyph ended, while it may still wrap.
  bool phantom_ = false;
  int phantom_row_ = 0, phantom_col_ = 0;
  std::unique_ptr<Sink> sink_;
  std::string replies_;
  std::vector<TerminalEvent> events_;
  std::string sync_buffer_;
  std::optional<Clock::time_point> sync_since_;
  int display_offset_ = 0;
  std::optional<Selection> selection_;
  TerminalPalette palette_;
  ColorOverrides overrides_{};
  bool alt_screen_ = false;
  bool cursor_visible_ = true;
  CursorShape cursor_shape_ = CursorShape::Block;
  MouseMode mouse_ = MouseMode::None;
  std::size_t bytes_fed_ = 0;
  bool column_mode_pending_ = false;
};

// The terminal as the reader thread and the view share it.
struct SharedTerminal {
  SharedTerminal(int columns, int lines) : core(columns, lines) {}
  std::mutex mu;
  TerminalCore core;
};

}  // namespace qc::terminal
