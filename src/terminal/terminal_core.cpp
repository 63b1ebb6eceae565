#include "terminal/terminal_core.h"

#include <vterm.h>

#include <QtCore/QByteArray>

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace qc::terminal {

namespace {

constexpr std::size_t kVtermWriteLimit = 16 * 1024;

CellColor from_vterm_color(const VTermColor& c, bool foreground) {
  if (foreground && VTERM_COLOR_IS_DEFAULT_FG(&c)) return CellColor::named(NamedColor::Foreground);
  if (!foreground && VTERM_COLOR_IS_DEFAULT_BG(&c)) return CellColor::named(NamedColor::Background);
  if (VTERM_COLOR_IS_INDEXED(&c)) return CellColor::indexed(c.indexed.idx);
  return CellColor::rgb(c.rgb.red, c.rgb.green, c.rgb.blue);
}

bool blank_row(const std::vector<PackedCell>& cells) {
  for (const auto& c : cells)
    if (c.chars[0] != 0 || !(c.style == CellStyle{})) return false;
  return true;
}

// "rgb:rrrr/gggg/bbbb", as xterm answers colour queries.
std::string xterm_rgb(const Rgba& c) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "rgb:%02x%02x/%02x%02x/%02x%02x", c.r, c.r, c.g, c.g, c.b, c.b);
  return buf;
}

// "rgb:r/g/b" with 1 to 4 hex digits a channel, or "#rrggbb".
std::optional<Rgba> parse_color_value(std::string_view text) {
  if (text.size() == 7 && text[0] == '#') return parse_hex_color(text);
  if (text.substr(0, 4) != "rgb:") return std::nullopt;
  text.remove_prefix(4);
  std::uint8_t v[3];
  for (int i = 0; i < 3; ++i) {
    const auto slash = text.find('/');
    const std::string_view part = i < 2 ? text.substr(0, slash) : text;
    if ((i < 2 && slash == std::string_view::npos) || part.empty() || part.size() > 4) return std::nullopt;
    unsigned value = 0;
    auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), value, 16);
    if (ec != std::errc() || ptr != part.data() + part.size()) return std::nullopt;
    const unsigned max = (1u << (4 * part.size())) - 1;
    v[i] = static_cast<std::uint8_t>((value * 255 + max / 2) / max);
    if (i < 2) text.remove_prefix(slash + 1);
  }
  return Rgba{v[0], v[1], v[2], 1.0f};
}

std::optional<int> parse_index(std::string_view text) {
  int v = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  return v;
}

std::string cell_text(const Cell& c) { return c.text.empty() ? std::string(" ") : c.text; }

// Characters that end a word for double-click selection.
constexpr std::string_view kWordSeparators = ",`|:\"' ()[]{}<>\t";
constexpr std::string_view kBoxVertical = "\xe2\x94\x82";

}  // namespace

struct VtermCallbacks {
  static TerminalCore& core(void* user) { return *static_cast<TerminalCore*>(user); }

  static int putglyph(VTermGlyphInfo* info, VTermPos pos, void* user) {
    TerminalCore& t = core(user);
    if (pos.row < 0 || pos.row >= t.lines_ || pos.col < 0 || pos.col >= t.columns_) return 1;
    // The row's place in the ring, worked out once a glyph.
    auto& g = t.grid();
    const auto at = static_cast<std::size_t>((g.top + pos.row) % t.lines_);
    auto& cells = g.rows[at];
    PackedCell& c = cells[static_cast<std::size_t>(pos.col)];
    // Column 0 of the row below the glyph that reached the end, with no cursor move between.
    if (t.phantom_ && pos.col == 0 && t.phantom_row_ >= 0 && pos.row == t.phantom_row_ + 1)
      t.wrap_flag(t.phantom_row_) = 1;
    t.phantom_ = pos.col + info->width >= t.columns_ - 1;
    t.phantom_row_ = pos.row;
    t.phantom_col_ = pos.col + info->width < t.columns_ ? pos.col + info->width : pos.col;
    int k = 0;
    for (; k < 6 && info->chars[k] != 0; ++k) c.chars[k] = info->chars[k];
    for (; k < 6; ++k) c.chars[k] = 0;
    c.width = info->width == 2 ? 2 : 1;
    c.style = t.pen_;
    c.protect = info->protected_cell;
    for (int i = 1; i < info->width && pos.col + i < t.columns_; ++i) {
      PackedCell& spacer = cells[static_cast<std::size_t>(pos.col + i)];
      spacer = PackedCell{};
      spacer.width = 0;
      spacer.style = t.pen_;
      spacer.protect = info->protected_cell;
    }
    int& used = g.used[at];
    used = std::max(used, std::min(pos.col + std::max(info->width, 1), t.columns_));
    return 1;
  }

  // The common scroll, the whole screen up on the primary grid, turns the ring: the rows that
  // leave go to the scrollback. Anything else is moved and erased cell by cell.
  static int scrollrect(VTermRect rect, int downward, int rightward, void* user) {
    TerminalCore& t = core(user);
    if (rightward != 0 || downward <= 0 || rect.start_row != 0 || rect.end_row != t.lines_ || rect.start_col != 0 ||
        rect.end_col != t.columns_)
      return 0;
    const int n = std::min(downward, t.lines_);
    const PackedCell blank = t.erased_cell();
    for (int i = 0; i < n; ++i) {
      auto& cells = t.row(i);
      if (!t.alt_screen_) t.push_row(i);
      const bool same_tail = t.tail(i) == blank.style;
      std::fill(cells.begin(), cells.begin() + (same_tail ? t.used(i) : t.columns_), blank);
      t.used(i) = 0;
      t.tail(i) = blank.style;
      t.wrap_flag(i) = 0;
    }
    auto& g = t.grid();
    g.top = (g.top + n) % t.lines_;
    t.phantom_row_ -= n;
    return 1;
  }

  // Any move but the one its glyph made ends a pending wrap.
  static int movecursor(VTermPos pos, VTermPos, int, void* user) {
    TerminalCore& t = core(user);
    if (pos.row != t.phantom_row_ || pos.col != t.phantom_col_) t.phantom_ = false;
    return 1;
  }

  static int moverect(VTermRect dest, VTermRect src, void* user) {
    TerminalCore& t = core(user);
    auto inside = [&](const VTermRect& r) {
      return r.start_row >= 0 && r.end_row <= t.lines_ && r.start_row <= r.end_row && r.start_col >= 0 &&
             r.end_col <= t.columns_ && r.start_col <= r.end_col;
    };
    if (!inside(dest) || !inside(src) || dest.end_row - dest.start_row != src.end_row - src.start_row ||
        dest.end_col - dest.start_col != src.end_col - src.start_col)
      return 1;
    // Rows scrolled off the top of a region that starts at the top go to the scrollback as well.
    if (!t.alt_screen_ && dest.start_row == 0 && dest.start_col == 0 && dest.end_col == t.columns_)
      for (int r = 0; r < src.start_row; ++r) t.push_row(r);
    const int height = src.end_row - src.start_row, width = src.end_col - src.start_col;
    const bool whole_rows = width == t.columns_;
    if (whole_rows && t.phantom_row_ >= src.start_row && t.phantom_row_ < src.end_row)
      t.phantom_row_ += dest.start_row - src.start_row;
    auto copy_row = [&](int i) {
      if (whole_rows) {
        t.wrap_flag(dest.start_row + i) = t.wrap_flag(src.start_row + i);
        t.used(dest.start_row + i) = t.used(src.start_row + i);
        t.tail(dest.start_row + i) = t.tail(src.start_row + i);
      } else {
        int& used = t.used(dest.start_row + i);
        used = std::max(used, dest.end_col);
      }
      const auto& from = t.row(src.start_row + i);
      auto& to = t.row(dest.start_row + i);
      if (&from == &to) {
        std::vector<PackedCell> tmp(from.begin() + src.start_col, from.begin() + src.start_col + width);
        std::copy(tmp.begin(), tmp.end(), to.begin() + dest.start_col);
      } else {
        std::copy(from.begin() + src.start_col, from.begin() + src.start_col + width, to.begin() + dest.start_col);
      }
    };
    if (dest.start_row < src.start_row) {
      for (int i = 0; i < height; ++i) copy_row(i);
    } else {
      for (int i = height - 1; i >= 0; --i) copy_row(i);
    }
    return 1;
  }

  // A selective erase (DECSED, DECSEL) leaves the cells written under DECSCA protection.
  static int erase(VTermRect rect, int selective, void* user) {
    TerminalCore& t = core(user);
    const PackedCell blank = t.erased_cell();
    for (int r = std::max(rect.start_row, 0); r < rect.end_row && r < t.lines_; ++r) {
      auto& cells = t.row(r);
      const int from = std::max(rect.start_col, 0), to = std::min(rect.end_col, t.columns_);
      if (from >= to) continue;
      const bool to_end = to == t.columns_;
      if (to_end) t.wrap_flag(r) = 0;
      int& used = t.used(r);
      CellStyle& tail = t.tail(r);
      // Cells past `used` are this blank already when the tail is the same.
      const bool same_tail = tail == blank.style;
      const int stop = same_tail ? std::min(to, std::max(used, from)) : to;
      if (!selective) {
        std::fill(cells.begin() + from, cells.begin() + stop, blank);
      } else {
        for (int c = from; c < stop; ++c)
          if (!cells[static_cast<std::size_t>(c)].protect) cells[static_cast<std::size_t>(c)] = blank;
      }
      if (same_tail) {
        if (to_end && !selective) used = std::min(used, from);
      } else if (to_end) {
        // Protected cells before `used` stay; every cell past both is now the new blank.
        used = selective ? std::max(used, from) : from;
        tail = blank.style;
      } else {
        used = std::max(used, to);
      }
    }
    return 1;
  }

  static int initpen(void* user) {
    core(user).pen_ = CellStyle{};
    return 1;
  }

  static int setpenattr(VTermAttr attr, VTermValue* val, void* user) {
    CellStyle& pen = core(user).pen_;
    switch (attr) {
      case VTERM_ATTR_BOLD: pen.bold = val->boolean; break;
      case VTERM_ATTR_UNDERLINE: pen.underline = static_cast<std::uint8_t>(val->number); break;
      case VTERM_ATTR_ITALIC: pen.italic = val->boolean; break;
      case VTERM_ATTR_BLINK: pen.blink = val->boolean; break;
      case VTERM_ATTR_REVERSE: pen.inverse = val->boolean; break;
      case VTERM_ATTR_STRIKE: pen.strike = val->boolean; break;
      case VTERM_ATTR_FOREGROUND: pen.fg = from_vterm_color(val->color, true); break;
      case VTERM_ATTR_BACKGROUND: pen.bg = from_vterm_color(val->color, false); break;
      default: break;
    }
    return 1;
  }

  static int settermprop(VTermProp prop, VTermValue* val, void* user) {
    TerminalCore& self = core(user);
    switch (prop) {
      case VTERM_PROP_CURSORVISIBLE: self.cursor_visible_ = val->boolean; break;
      case VTERM_PROP_ALTSCREEN:
        // libvterm erases the alternate screen on the way in.
        self.alt_screen_ = val->boolean;
        self.display_offset_ = 0;
        self.selection_.reset();
        break;
      case VTERM_PROP_CURSORSHAPE:
        self.cursor_shape_ = val->number == VTERM_PROP_CURSORSHAPE_UNDERLINE  ? CursorShape::Underline
                             : val->number == VTERM_PROP_CURSORSHAPE_BAR_LEFT ? CursorShape::Beam
                                                                              : CursorShape::Block;
        break;
      case VTERM_PROP_MOUSE:
        self.mouse_ = val->number == VTERM_PROP_MOUSE_CLICK  ? MouseMode::Click
                      : val->number == VTERM_PROP_MOUSE_DRAG ? MouseMode::Drag
                      : val->number == VTERM_PROP_MOUSE_MOVE ? MouseMode::Motion
                                                             : MouseMode::None;
        break;
      default: break;  // titles do not rename the terminal
    }
    return 1;
  }

  static int bell(void* user) {
    core(user).events_.push_back({TerminalEvent::Kind::Bell, {}});
    return 1;
  }

  static int resize(int rows, int cols, VTermPos* delta, void* user) {
    TerminalCore& t = core(user);
    const int old_lines = t.lines_;
    int cursor_delta = 0, unused = 0;
    t.resize_grid(t.primary_, old_lines, cols, rows, true, t.alt_screen_ ? unused : cursor_delta);
    t.resize_grid(t.alt_, old_lines, cols, rows, false, t.alt_screen_ ? cursor_delta : unused);
    t.lines_ = rows;
    t.columns_ = cols;
    if (delta) delta->row += cursor_delta;
    return 1;
  }

  static int setlineinfo(int, const VTermLineInfo*, const VTermLineInfo*, void*) { return 1; }

  static void output(const char* s, std::size_t len, void* user) { core(user).replies_.append(s, len); }
};

class TerminalCore::Sink final : public SequenceSink {
 public:
  explicit Sink(TerminalCore& core) : core_(core) {}
  void osc(std::string_view body, bool bel) override { core_.on_osc(body, bel); }
  void window_op(int op) override { core_.on_window_op(op); }
  void full_reset() override { core_.on_full_reset(); }
  void column_mode() override { core_.column_mode_pending_ = true; }

 private:
  TerminalCore& core_;
};

bool SelectionRange::contains(GridPoint p) const {
  if (p.line < start.line || p.line > end.line) return false;
  if (block) return p.column >= start.column && p.column <= end.column;
  if (p.line == start.line && p.column < start.column) return false;
  if (p.line == end.line && p.column > end.column) return false;
  return true;
}

TerminalCore::TerminalCore(int columns, int lines, std::size_t scrollback)
    : columns_(std::max(columns, 1)), lines_(std::max(lines, 1)), scrollback_(scrollback),
      sink_(std::make_unique<Sink>(*this)) {
  for (Grid* g : {&primary_, &alt_}) {
    g->rows.assign(static_cast<std::size_t>(lines_), std::vector<PackedCell>(static_cast<std::size_t>(columns_)));
    g->wrapped.assign(static_cast<std::size_t>(lines_), 0);
    g->used.assign(static_cast<std::size_t>(lines_), 0);
    g->tail.assign(static_cast<std::size_t>(lines_), CellStyle{});
  }
  vt_ = vterm_new(lines_, columns_);
  vterm_set_utf8(vt_, 1);
  state_ = vterm_obtain_state(vt_);
  static const VTermStateCallbacks callbacks = {
      &VtermCallbacks::putglyph, &VtermCallbacks::movecursor, &VtermCallbacks::scrollrect, &VtermCallbacks::moverect,
      &VtermCallbacks::erase, &VtermCallbacks::initpen, &VtermCallbacks::setpenattr, &VtermCallbacks::settermprop,
      &VtermCallbacks::bell, &VtermCallbacks::resize, &VtermCallbacks::setlineinfo,
  };
  vterm_state_set_callbacks(state_, &callbacks, this);
  vterm_output_set_callback(vt_, &VtermCallbacks::output, this);
  vterm_state_reset(state_, 1);
}

TerminalCore::~TerminalCore() { vterm_free(vt_); }

PackedCell TerminalCore::erased_cell() const {
  // An erase keeps the pen's colours and nothing else of it (back-colour erase).
  PackedCell c;
  c.style.fg = pen_.fg;
  c.style.bg = pen_.bg;
  return c;
}

void TerminalCore::resize_grid(Grid& g, int old_lines, int columns, int lines, bool primary, int& cursor_delta) {
  // Unroll the ring, so row 0 is the top.
  std::vector<std::vector<PackedCell>> rows;
  std::vector<std::uint8_t> wraps;
  rows.reserve(static_cast<std::size_t>(old_lines));
  for (int r = 0; r < old_lines; ++r) {
    const auto at = static_cast<std::size_t>((g.top + r) % old_lines);
    rows.push_back(std::move(g.rows[at]));
    wraps.push_back(g.wrapped[at]);
  }
  g.top = 0;
  VTermPos cursor{};
  vterm_state_get_cursorpos(state_, &cursor);
  if (lines < old_lines) {
    // Blank rows below the cursor go first, then the top rows move into the scrollback.
    int remove = old_lines - lines;
    while (remove > 0 && static_cast<int>(rows.size()) - 1 > cursor.row && blank_row(rows.back())) {
      rows.pop_back();
      wraps.pop_back();
      --remove;
    }
    // The cursor stays in the grid: rows above it go, then rows below it however full.
    const int above = std::clamp(cursor.row, 0, remove);
    for (int i = 0; i < above; ++i) {
      if (primary) {
        const auto& cells = rows[static_cast<std::size_t>(i)];
        push_history(cells.data(), cells.size(), wraps[static_cast<std::size_t>(i)] != 0);
      }
    }
    rows.erase(rows.begin(), rows.begin() + above);
    wraps.erase(wraps.begin(), wraps.begin() + above);
    rows.resize(static_cast<std::size_t>(lines));
    wraps.resize(static_cast<std::size_t>(lines));
    cursor_delta -= above;
  } else if (lines > old_lines) {
    int add = lines - old_lines;
    // The newest scrollback lines come back above, as far as there are any.
    std::vector<std::vector<PackedCell>> back;
    std::vector<std::uint8_t> back_wraps;
    while (primary && add > 0) {
      std::vector<PackedCell> cells;
      bool wrapped = false;
      if (!scrollback_.pop(cells, wrapped)) break;
      back.push_back(std::move(cells));
      back_wraps.push_back(wrapped ? 1 : 0);
      --add;
    }
    cursor_delta += static_cast<int>(back.size());
    std::reverse(back.begin(), back.end());
    std::reverse(back_wraps.begin(), back_wraps.end());
    rows.insert(rows.begin(), std::make_move_iterator(back.begin()), std::make_move_iterator(back.end()));
    wraps.insert(wraps.begin(), back_wraps.begin(), back_wraps.end());
    for (int i = 0; i < add; ++i) {
      rows.emplace_back();
      wraps.push_back(0);
    }
  }
  for (auto& r : rows) {
    const std::size_t old = r.size();
    r.resize(static_cast<std::size_t>(columns));
    if (static_cast<std::size_t>(columns) < old && columns > 0 && r.back().width == 2) r.back() = PackedCell{};
  }
  g.rows = std::move(rows);
  g.wrapped = std::move(wraps);
  // Every cell may hold something now.
  g.used.assign(static_cast<std::size_t>(lines), columns);
  g.tail.assign(static_cast<std::size_t>(lines), CellStyle{});
}

void TerminalCore::apply_mark(const GuardMark& mark) {
  switch (mark.kind) {
    case GuardMark::Kind::Pen:
      pen_.dim = mark.dim;
      pen_.hidden = mark.hidden;
      break;
    case GuardMark::Kind::ModeReport:
      // 47 and 1049 are set while the alternate screen shows, as xterm reports them.
      replies_ += "\x1b[?" + std::to_string(mark.mode) + (alt_screen_ ? ";1$y" : ";2$y");
      break;
  }
}

// The bytes at the end of `bytes` that begin a UTF-8 character they do not finish.
static std::size_t unfinished_utf8(std::string_view bytes) {
  const std::size_t n = bytes.size();
  for (std::size_t back = 1; back <= std::min<std::size_t>(3, n); ++back) {
    const auto b = static_cast<unsigned char>(bytes[n - back]);
    if ((b & 0xc0) == 0x80) continue;
    const std::size_t need = b >= 0xf0 && b <= 0xf4 ? 4 : b >= 0xe0 && b < 0xf0 ? 3 : b >= 0xc2 && b < 0xe0 ? 2 : 1;
    return need > back ? back : 0;
  }
  return 0;
}

void TerminalCore::write_vterm(std::string_view bytes) {
  // libvterm 0.1.4 decodes each write on its own and shows a character cut between two as
  // U+FFFD, so the start of one waits for its rest: output arrives in reads and messages that
  // end anywhere.
  std::string joined;
  if (!cut_.empty()) {
    joined = std::exchange(cut_, std::string());
    joined.append(bytes);
    bytes = joined;
  }
  const std::size_t keep = unfinished_utf8(bytes);
  if (bytes.size() > keep) vterm_input_write(vt_, bytes.data(), bytes.size() - keep);
  cut_.assign(bytes.substr(bytes.size() - keep));
}

void TerminalCore::write_to_vterm(std::string_view bytes) {
  // libvterm 0.1.4 decodes a write's text into an array on the stack sized by the write: a few
  // MiB of text in one call overflow the stack. What it cannot take never reaches it (the
  // guard); what the guard marks is done at its point.
  auto write = [this](std::size_t from, std::size_t to) {
    for (std::size_t k = from; k < to; k += kVtermWriteLimit)
      write_vterm(std::string_view(guarded_.data() + k, std::min(kVtermWriteLimit, to - k)));
  };
  for (std::size_t i = 0; i < bytes.size(); i += kVtermWriteLimit) {
    guarded_.clear();
    marks_.clear();
    guard_.filter(bytes.substr(i, std::min(kVtermWriteLimit, bytes.size() - i)), columns_, guarded_, marks_);
    std::size_t done = 0;
    for (const GuardMark& mark : marks_) {
      write(done, mark.at);
      done = mark.at;
      apply_mark(mark);
    }
    write(done, guarded_.size());
  }
}

void TerminalCore::feed(std::string_view bytes, Clock::time_point now) {
  bytes_fed_ += bytes.size();
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    const bool was_sync = scanner_.modes().synchronized;
    const std::size_t n = scanner_.scan(bytes.substr(pos), *sink_);
    std::string_view chunk = bytes.substr(pos, n);
    pos += n;
    const bool is_sync = scanner_.modes().synchronized;
    std::string_view after;
    if (column_mode_pending_) {
      column_mode_pending_ = false;
      after = "\x1b[r\x1b[H\x1b[2J";
    }
    if (!was_sync) {
      write_to_vterm(chunk);
      if (is_sync) {
        sync_since_ = now;
        sync_buffer_.append(after);
      } else {
        write_to_vterm(after);
      }
      continue;
    }
    sync_buffer_.append(chunk);
    sync_buffer_.append(after);
    if (!is_sync || sync_buffer_.size() > kSyncMaxBytes) {
      write_to_vterm(sync_buffer_);
      sync_buffer_.clear();
      if (is_sync) {
        sync_since_ = now;
      } else {
        sync_since_.reset();
        sync_buffer_.shrink_to_fit();
      }
    }
  }
}

std::optional<TerminalCore::Clock::time_point> TerminalCore::sync_deadline() const {
  if (!sync_since_) return std::nullopt;
  return *sync_since_ + kSyncTimeout;
}

void TerminalCore::flush_sync(Clock::time_point now) {
  if (!sync_since_ || now < *sync_since_ + kSyncTimeout) return;
  scanner_.end_synchronized();
  sync_since_.reset();
  std::string buffered;
  buffered.swap(sync_buffer_);
  write_to_vterm(buffered);
}

std::string TerminalCore::take_replies() {
  std::string out;
  out.swap(replies_);
  return out;
}

std::vector<TerminalEvent> TerminalCore::take_events() {
  std::vector<TerminalEvent> out;
  out.swap(events_);
  return out;
}

void TerminalCore::on_osc(std::string_view body, bool bel) {
  const std::string term = bel ? "\a" : "\x1b\\";
  const auto semi = body.find(';');
  const std::string_view command = body.substr(0, semi);
  const std::string_view rest = semi == std::string_view::npos ? std::string_view() : body.substr(semi + 1);
  if (command == "52") {
    const auto sep = rest.find(';');
    if (sep == std::string_view::npos) return;
    const std::string_view selection = rest.substr(0, sep);
    const std::string_view data = rest.substr(sep + 1);
    if (data == "?") {
      // The clipboard is not handed to whatever runs or is printed here: the answer is that of an
      // empty clipboard, so a program waiting for it goes on and learns nothing.
      replies_ += "\x1b]52;" + std::string(selection) + ";" + term;
      return;
    }
    auto decoded = QByteArray::fromBase64Encoding(QByteArray(data.data(), static_cast<qsizetype>(data.size())),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return;
    events_.push_back({TerminalEvent::Kind::ClipboardStore, decoded.decoded.toStdString()});
    return;
  }
  if (command == "4") {
    std::string_view list = rest;
    while (!list.empty()) {
      const auto a = list.find(';');
      if (a == std::string_view::npos) break;
      const auto index = parse_index(list.substr(0, a));
      list.remove_prefix(a + 1);
      const auto b = list.find(';');
      const std::string_view value = list.substr(0, b);
      list = b == std::string_view::npos ? std::string_view() : list.substr(b + 1);
      if (!index || *index < 0 || *index > 255) continue;
      if (value == "?") {
        const Rgba c = overrides_[*index].value_or(terminal_color(*index, palette_));
        replies_ += "\x1b]4;" + std::to_string(*index) + ";" + xterm_rgb(c) + term;
      } else if (auto c = parse_color_value(value)) {
        overrides_[*index] = *c;
      }
    }
    return;
  }
  if (command == "104") {
    if (rest.empty()) {
      std::fill(overrides_.begin(), overrides_.begin() + 256, std::nullopt);
      return;
    }
    std::string_view list = rest;
    while (!list.empty()) {
      const auto a = list.find(';');
      if (auto index = parse_index(list.substr(0, a)); index && *index >= 0 && *index <= 255)
        overrides_[*index].reset();
      list = a == std::string_view::npos ? std::string_view() : list.substr(a + 1);
    }
    return;
  }
  if (command == "10" || command == "11") {
    // Each value of the list is the next dynamic colour: "10;fg;bg" sets both.
    std::string_view list = rest;
    for (int index = command == "10" ? kForegroundIndex : kBackgroundIndex; index <= kBackgroundIndex; ++index) {
      const auto sep = list.find(';');
      const std::string_view value = list.substr(0, sep);
      if (value == "?") {
        const Rgba c = overrides_[index].value_or(terminal_color(index, palette_));
        replies_ += "\x1b]" + std::to_string(10 + index - kForegroundIndex) + ";" + xterm_rgb(c) + term;
      } else if (auto c = parse_color_value(value)) {
        overrides_[index] = *c;
      }
      if (sep == std::string_view::npos) break;
      list.remove_prefix(sep + 1);
    }
    return;
  }
  if (command == "110") overrides_[kForegroundIndex].reset();
  if (command == "111") overrides_[kBackgroundIndex].reset();
}

void TerminalCore::on_window_op(int op) {
  if (op == 14) {
    const int width = text_width_px_ > 0 ? text_width_px_ : columns_ * cell_width_px_;
    replies_ += "\x1b[4;" + std::to_string(lines_ * cell_height_px_) + ";" + std::to_string(width) + "t";
  } else if (op == 18) {
    replies_ += "\x1b[8;" + std::to_string(lines_) + ";" + std::to_string(columns_) + "t";
  }
}

void TerminalCore::on_full_reset() {
  overrides_.fill(std::nullopt);
  selection_.reset();
  display_offset_ = 0;
}

void TerminalCore::push_row(int r) {
  // Cells past `used` are blank; the scrollback drops blank cells at the end unless styled.
  const std::size_t count = tail(r) == CellStyle{} ? static_cast<std::size_t>(used(r)) : row(r).size();
  push_history(row(r).data(), count, wrap_flag(r) != 0);
}

void TerminalCore::push_history(const PackedCell* cells, std::size_t count, bool wrapped) {
  const bool full = scrollback_.size() == scrollback_.capacity();
  scrollback_.push(cells, count, wrapped);
  // What is shown and selected stays where it is while new lines push the rest up.
  if (display_offset_ > 0) display_offset_ = std::min<int>(display_offset_ + 1, static_cast<int>(history_size()));
  if (selection_) {
    selection_->start.point.line -= 1;
    selection_->end.point.line -= 1;
    const int oldest = -static_cast<int>(history_size());
    if (full && std::min(selection_->start.point.line, selection_->end.point.line) < oldest) selection_.reset();
  }
}

void TerminalCore::resize(int columns, int lines, int cell_width_px, int cell_height_px, int text_width_px) {
  cell_width_px_ = cell_width_px;
  cell_height_px_ = cell_height_px;
  text_width_px_ = text_width_px;
  columns = std::max(columns, 1);
  lines = std::max(lines, 1);
  if (columns == columns_ && lines == lines_) return;
  selection_.reset();
  phantom_ = false;
  if (columns != columns_) scrollback_.reflow(columns);
  vterm_set_size(vt_, lines, columns);  // its resize callback resizes the grids
  display_offset_ = std::clamp(display_offset_, 0, static_cast<int>(history_size()));
}

TerminalModes TerminalCore::modes() const {
  const auto& s = scanner_.modes();
  TerminalModes m;
  m.app_cursor = s.app_cursor;
  m.bracketed_paste = s.bracketed_paste;
  m.sgr_mouse = s.sgr_mouse;
  m.alternate_scroll = s.alternate_scroll;
  m.synchronized = s.synchronized;
  m.alt_screen = alt_screen_;
  m.cursor_visible = cursor_visible_;
  m.mouse = mouse_;
  return m;
}

CursorState TerminalCore::cursor() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(state_, &pos);
  return {std::clamp(pos.row, 0, lines_ - 1), std::clamp(pos.col, 0, columns_ - 1),
          cursor_visible_ ? cursor_shape_ : CursorShape::None};
}

std::vector<Cell> TerminalCore::screen_line(int r) const {
  std::vector<Cell> out(static_cast<std::size_t>(columns_));
  const auto& cells = row(r);
  for (int col = 0; col < columns_; ++col) {
    const PackedCell& p = cells[static_cast<std::size_t>(col)];
    Cell& cell = out[static_cast<std::size_t>(col)];
    cell.width = p.width;
    cell.style = p.style;
    for (int k = 0; k < 6 && p.chars[k] != 0; ++k) append_utf8(cell.text, p.chars[k]);
  }
  return out;
}

std::vector<Cell> TerminalCore::line_cells(int line) const {
  if (line >= 0) {
    if (line >= lines_) return std::vector<Cell>(static_cast<std::size_t>(columns_));
    return screen_line(line);
  }
  const auto h = static_cast<long>(history_size());
  const long index = h + line;
  if (index < 0) return std::vector<Cell>(static_cast<std::size_t>(columns_));
  return scrollback_.line(static_cast<std::size_t>(index), columns_);
}

bool TerminalCore::line_wrapped(int line) const {
  if (line >= 0) return line < lines_ && wrap_flag(line) != 0;
  const long index = static_cast<long>(history_size()) + line;
  return index >= 0 && scrollback_.wrapped(static_cast<std::size_t>(index));
}

std::string TerminalCore::line_text(int line) const {
  std::string out;
  for (const auto& c : line_cells(line))
    if (c.width != 0) out += cell_text(c);
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

void TerminalCore::scroll_lines(int n) {
  const long next = static_cast<long>(display_offset_) + n;
  display_offset_ = static_cast<int>(std::clamp<long>(next, 0, static_cast<long>(history_size())));
}

void TerminalCore::scroll_to_bottom() {
  selection_.reset();
  display_offset_ = 0;
}

void TerminalCore::start_selection(SelectionType type, GridPoint point, Side side) {
  selection_ = Selection{type, {point, side}, {point, side}};
}

void TerminalCore::update_selection(GridPoint point, Side side) {
  if (selection_) selection_->end = {point, side};
}

void TerminalCore::drop_empty_selection() {
  if (selection_ && !selection_range()) selection_.reset();
}

bool TerminalCore::is_word_char(const std::string& text) const {
  if (text.empty() || text == " ") return false;
  if (text == kBoxVertical) return false;
  return text.size() > 1 || kWordSeparators.find(text[0]) == std::string_view::npos;
}

GridPoint TerminalCore::word_edge(GridPoint p, int direction) const {
  const auto cells = line_cells(p.line);
  auto word = [&](int col) {
    const Cell& c = cells[static_cast<std::size_t>(col)];
    if (c.width == 0) return true;  // the spacer belongs to its wide character
    return is_word_char(c.text);
  };
  if (p.column < 0 || p.column >= columns_ || !word(p.column)) return p;
  int col = p.column;
  while (col + direction >= 0 && col + direction < columns_ && word(col + direction)) col += direction;
  return {p.line, col};
}

std::optional<SelectionRange> TerminalCore::selection_range() const {
  if (!selection_) return std::nullopt;
  SelectionAnchor a = selection_->start, b = selection_->end;
  auto before = [](const SelectionAnchor& x, const SelectionAnchor& y) {
    if (x.point.line != y.point.line) return x.point.line < y.point.line;
    if (x.point.column != y.point.column) return x.point.column < y.point.column;
    return x.side == Side::Left && y.side == Side::Right;
  };
  const int last_col = columns_ - 1;
  switch (selection_->type) {
    case SelectionType::Lines: {
      if (before(b, a)) std::swap(a, b);
      return SelectionRange{{a.point.line, 0}, {b.point.line, last_col}, false};
    }
    case SelectionType::Semantic: {
      if (before(b, a)) std::swap(a, b);
      return SelectionRange{word_edge(a.point, -1), word_edge(b.point, +1), false};
    }
    case SelectionType::Block: {
      const int top = std::min(a.point.line, b.point.line), bottom = std::max(a.point.line, b.point.line);
      SelectionAnchor l = a.point.column <= b.point.column ? a : b;
      SelectionAnchor r = a.point.column <= b.point.column ? b : a;
      if (l.point.column == r.point.column && l.side == Side::Right && r.side == Side::Left) std::swap(l, r);
      int left = l.point.column + (l.side == Side::Right ? 1 : 0);
      int right = r.point.column - (r.side == Side::Left ? 1 : 0);
      if (right < left) return std::nullopt;
      return SelectionRange{{top, left}, {bottom, right}, true};
    }
    case SelectionType::Simple:
      break;
  }
  if (before(b, a)) std::swap(a, b);
  GridPoint start = a.point, end = b.point;
  if (a.side == Side::Right) {
    if (++start.column > last_col) {
      start.column = 0;
      ++start.line;
    }
  }
  if (b.side == Side::Left) {
    if (--end.column < 0) {
      end.column = last_col;
      --end.line;
    }
  }
  if (start.line > end.line || (start.line == end.line && start.column > end.column)) return std::nullopt;
  return SelectionRange{start, end, false};
}

std::optional<std::string> TerminalCore::selected_text() const {
  const auto range = selection_range();
  if (!range) return std::nullopt;
  std::string out;
  for (int line = range->start.line; line <= range->end.line; ++line) {
    const auto cells = line_cells(line);
    const int from = range->block || line == range->start.line ? range->start.column : 0;
    const int to = range->block || line == range->end.line ? range->end.column : columns_ - 1;
    const bool reaches_end = to >= columns_ - 1;
    const bool continues = !range->block && reaches_end && line_wrapped(line);
    // A wide character that did not fit left the end of the row it wrapped from unwritten.
    int last = std::min(to, columns_ - 1);
    if (continues)
      while (last >= from && cells[static_cast<std::size_t>(last)].text.empty() &&
             cells[static_cast<std::size_t>(last)].width != 0)
        --last;
    std::string part;
    for (int col = std::max(from, 0); col <= last; ++col) {
      const Cell& c = cells[static_cast<std::size_t>(col)];
      if (c.width != 0) part += cell_text(c);
    }
    if (!continues)
      while (!part.empty() && part.back() == ' ') part.pop_back();
    out += part;
    if (line != range->end.line && !continues) out += '\n';
  }
  return out;
}

std::optional<ChatSelection> TerminalCore::take_selection_for_chat() {
  const auto range = selection_range();
  if (!range) return std::nullopt;
  auto text = selected_text();
  if (!text || text->empty()) return std::nullopt;
  const long h = static_cast<long>(history_size());
  const long first = std::max<long>(1, h + range->start.line + 1);
  const long last = std::max<long>(first, h + range->end.line + 1);
  selection_.reset();
  return ChatSelection{std::move(*text), static_cast<std::size_t>(first), static_cast<std::size_t>(last)};
}

void TerminalCore::select_all() {
  const int oldest = -static_cast<int>(history_size());
  selection_ = Selection{SelectionType::Simple, {{oldest, 0}, Side::Left}, {{lines_ - 1, columns_ - 1}, Side::Right}};
}

}  // namespace qc::terminal
