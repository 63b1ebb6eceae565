#include "terminal/terminal_core.h"

#include <vterm.h>

#include <QtCore/QByteArray>

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace qc::terminal {

namespace {

constexpr char32_t kSpacerChar = 0xFFFFFFFF;
constexpr std::size_t kVtermWriteLimit = 16 * 1024;

CellColor from_vterm_color(const VTermColor& c, bool foreground) {
  if (foreground && VTERM_COLOR_IS_DEFAULT_FG(&c)) return CellColor::named(NamedColor::Foreground);
  if (!foreground && VTERM_COLOR_IS_DEFAULT_BG(&c)) return CellColor::named(NamedColor::Background);
  if (VTERM_COLOR_IS_INDEXED(&c)) return CellColor::indexed(c.indexed.idx);
  return CellColor::rgb(c.rgb.red, c.rgb.green, c.rgb.blue);
}

CellStyle from_vterm_cell(const VTermScreenCell& c) {
  CellStyle s;
  s.fg = from_vterm_color(c.fg, true);
  s.bg = from_vterm_color(c.bg, false);
  s.bold = c.attrs.bold;
  s.italic = c.attrs.italic;
  s.strike = c.attrs.strike;
  s.inverse = c.attrs.reverse;
  s.blink = c.attrs.blink;
  s.underline = static_cast<std::uint8_t>(c.attrs.underline);
  return s;
}

void pack_vterm_cell(const VTermScreenCell& c, PackedCell& out) {
  out.style = from_vterm_cell(c);
  if (c.chars[0] == kSpacerChar) {
    out.chars[0] = 0;
    out.width = 0;
    return;
  }
  out.width = c.width == 2 ? 2 : 1;
  int k = 0;
  for (; k < VTERM_MAX_CHARS_PER_CELL && k < 6 && c.chars[k] != 0; ++k) out.chars[k] = c.chars[k];
  for (; k < 6; ++k) out.chars[k] = 0;
}

// "rgb:rrrr/gggg/bbbb", as xterm answers colour queries.
std::string xterm_rgb(const Rgba& c) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "rgb:%02x%02x/%02x%02x/%02x%02x", c.r, c.r, c.g, c.g, c.b, c.b);
  return buf;
}

// "rgb:r/g/b" with 1 to 4 hex digits a channel, or "#rrggbb".
std::optional<Rgba> parse_color_spec(std::string_view spec) {
  if (spec.size() == 7 && spec[0] == '#') return parse_hex_color(spec);
  if (spec.substr(0, 4) != "rgb:") return std::nullopt;
  spec.remove_prefix(4);
  std::uint8_t v[3];
  for (int i = 0; i < 3; ++i) {
    const auto slash = spec.find('/');
    const std::string_view part = i < 2 ? spec.substr(0, slash) : spec;
    if ((i < 2 && slash == std::string_view::npos) || part.empty() || part.size() > 4) return std::nullopt;
    unsigned value = 0;
    auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), value, 16);
    if (ec != std::errc() || ptr != part.data() + part.size()) return std::nullopt;
    const unsigned max = (1u << (4 * part.size())) - 1;
    v[i] = static_cast<std::uint8_t>((value * 255 + max / 2) / max);
    if (i < 2) spec.remove_prefix(slash + 1);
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
  static int settermprop(VTermProp prop, VTermValue* val, void* user) {
    auto* self = static_cast<TerminalCore*>(user);
    switch (prop) {
      case VTERM_PROP_CURSORVISIBLE: self->cursor_visible_ = val->boolean; break;
      case VTERM_PROP_ALTSCREEN:
        self->alt_screen_ = val->boolean;
        self->display_offset_ = 0;
        break;
      case VTERM_PROP_CURSORSHAPE:
        self->cursor_shape_ = val->number == VTERM_PROP_CURSORSHAPE_UNDERLINE  ? CursorShape::Underline
                              : val->number == VTERM_PROP_CURSORSHAPE_BAR_LEFT ? CursorShape::Beam
                                                                               : CursorShape::Block;
        break;
      case VTERM_PROP_MOUSE:
        self->mouse_ = val->number == VTERM_PROP_MOUSE_CLICK  ? MouseMode::Click
                       : val->number == VTERM_PROP_MOUSE_DRAG ? MouseMode::Drag
                       : val->number == VTERM_PROP_MOUSE_MOVE ? MouseMode::Motion
                                                              : MouseMode::None;
        break;
      default: break;  // titles do not rename the terminal
    }
    return 1;
  }
  static int bell(void* user) {
    static_cast<TerminalCore*>(user)->events_.push_back({TerminalEvent::Kind::Bell, {}});
    return 1;
  }
  static int sb_pushline(int cols, const VTermScreenCell* cells, void* user) {
    static_cast<TerminalCore*>(user)->push_history(cols, cells);
    return 1;
  }
  static int sb_popline(int cols, VTermScreenCell* cells, void* user) {
    return static_cast<TerminalCore*>(user)->pop_history(cols, cells);
  }
  static void output(const char* s, std::size_t len, void* user) {
    static_cast<TerminalCore*>(user)->replies_.append(s, len);
  }
};

class TerminalCore::Sink final : public SequenceSink {
 public:
  explicit Sink(TerminalCore& core) : core_(core) {}
  void osc(std::string_view body, bool bel) override { core_.on_osc(body, bel); }
  void window_op(int op) override { core_.on_window_op(op); }
  void full_reset() override { core_.on_full_reset(); }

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
  vt_ = vterm_new(lines_, columns_);
  vterm_set_utf8(vt_, 1);
  screen_ = vterm_obtain_screen(vt_);
  static const VTermScreenCallbacks callbacks = {
      nullptr, nullptr, nullptr, &VtermCallbacks::settermprop, &VtermCallbacks::bell, nullptr,
      &VtermCallbacks::sb_pushline, &VtermCallbacks::sb_popline,
  };
  vterm_screen_set_callbacks(screen_, &callbacks, this);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_output_set_callback(vt_, &VtermCallbacks::output, this);
  vterm_screen_reset(screen_, 1);
}

TerminalCore::~TerminalCore() { vterm_free(vt_); }

void TerminalCore::write_to_vterm(std::string_view bytes) {
  // libvterm 0.1.4 decodes a write's text into an array on the stack sized by the write: a few
  // MiB of text in one call overflow the stack. It keeps a character cut between calls.
  for (std::size_t i = 0; i < bytes.size(); i += kVtermWriteLimit)
    vterm_input_write(vt_, bytes.data() + i, std::min(kVtermWriteLimit, bytes.size() - i));
}

void TerminalCore::feed(std::string_view bytes, Clock::time_point now) {
  bytes_fed_ += bytes.size();
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    const bool was_sync = scanner_.modes().synchronized;
    const std::size_t n = scanner_.scan(bytes.substr(pos), *sink_);
    const std::string_view chunk = bytes.substr(pos, n);
    pos += n;
    const bool is_sync = scanner_.modes().synchronized;
    if (!was_sync) {
      write_to_vterm(chunk);
      if (is_sync) sync_since_ = now;
      continue;
    }
    sync_buffer_.append(chunk);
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
      const std::string_view spec = list.substr(0, b);
      list = b == std::string_view::npos ? std::string_view() : list.substr(b + 1);
      if (!index || *index < 0 || *index > 255) continue;
      if (spec == "?") {
        const Rgba c = overrides_[*index].value_or(terminal_color(*index, palette_));
        replies_ += "\x1b]4;" + std::to_string(*index) + ";" + xterm_rgb(c) + term;
      } else if (auto c = parse_color_spec(spec)) {
        overrides_[*index] = *c;
      }
    }
    return;
  }
  if (command == "104") {
    if (rest.empty()) {
      overrides_.fill(std::nullopt);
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
  if ((command == "10" || command == "11") && rest == "?") {
    const Rgba c = terminal_color(command == "10" ? 256 : 257, palette_);
    replies_ += "\x1b]" + std::string(command) + ";" + xterm_rgb(c) + term;
  }
}

void TerminalCore::on_window_op(int op) {
  if (op == 14) {
    replies_ += "\x1b[4;" + std::to_string(lines_ * cell_height_px_) + ";" +
                std::to_string(columns_ * cell_width_px_) + "t";
  } else if (op == 18) {
    replies_ += "\x1b[8;" + std::to_string(lines_) + ";" + std::to_string(columns_) + "t";
  }
}

void TerminalCore::on_full_reset() {
  overrides_.fill(std::nullopt);
  selection_.reset();
  display_offset_ = 0;
}

void TerminalCore::push_history(int cols, const void* raw) {
  const auto* cells = static_cast<const VTermScreenCell*>(raw);
  push_buffer_.resize(static_cast<std::size_t>(std::max(cols, 0)));
  for (int i = 0; i < cols; ++i) pack_vterm_cell(cells[i], push_buffer_[static_cast<std::size_t>(i)]);
  // No soft-wrap flag in libvterm: a line whose last column was written is taken to go on.
  const bool wrapped = cols > 0 && (cells[cols - 1].chars[0] != 0);
  const bool full = scrollback_.size() == scrollback_.capacity();
  scrollback_.push(push_buffer_.data(), push_buffer_.size(), wrapped);
  // What is shown and selected stays where it is while new lines push the rest up.
  if (display_offset_ > 0) display_offset_ = std::min<int>(display_offset_ + 1, static_cast<int>(history_size()));
  if (selection_) {
    selection_->start.point.line -= 1;
    selection_->end.point.line -= 1;
    const int oldest = -static_cast<int>(history_size());
    if (full && std::min(selection_->start.point.line, selection_->end.point.line) < oldest) selection_.reset();
  }
}

int TerminalCore::pop_history(int cols, void* raw) {
  auto* cells = static_cast<VTermScreenCell*>(raw);
  std::vector<PackedCell> packed;
  bool wrapped = false;
  if (!scrollback_.pop(packed, wrapped)) return 0;
  VTermColor default_fg, default_bg;
  vterm_state_get_default_colors(vterm_obtain_state(vt_), &default_fg, &default_bg);
  auto to_vterm = [&](const CellColor& c, bool fg) {
    VTermColor out = fg ? default_fg : default_bg;
    if (c.kind == CellColor::Kind::Indexed) vterm_color_indexed(&out, static_cast<std::uint8_t>(c.value));
    else if (c.kind == CellColor::Kind::Rgb) vterm_color_rgb(&out, c.r, c.g, c.b);
    else if (c.value < 16) vterm_color_indexed(&out, static_cast<std::uint8_t>(c.value));
    return out;
  };
  for (int i = 0; i < cols; ++i) {
    VTermScreenCell& cell = cells[i];
    cell = VTermScreenCell{};
    const PackedCell src = static_cast<std::size_t>(i) < packed.size() ? packed[static_cast<std::size_t>(i)]
                                                                        : PackedCell{};
    for (int k = 0; k < VTERM_MAX_CHARS_PER_CELL && k < 6; ++k) cell.chars[k] = src.chars[k];
    cell.width = static_cast<char>(src.width == 2 ? 2 : 1);
    cell.attrs.bold = src.style.bold;
    cell.attrs.italic = src.style.italic;
    cell.attrs.strike = src.style.strike;
    cell.attrs.reverse = src.style.inverse;
    cell.attrs.blink = src.style.blink;
    cell.attrs.underline = src.style.underline & 3;
    cell.fg = to_vterm(src.style.fg, true);
    cell.bg = to_vterm(src.style.bg, false);
  }
  if (display_offset_ > 0) display_offset_ = std::max(0, display_offset_ - 1);
  if (selection_) {
    selection_->start.point.line += 1;
    selection_->end.point.line += 1;
  }
  return 1;
}

void TerminalCore::resize(int columns, int lines, int cell_width_px, int cell_height_px) {
  cell_width_px_ = cell_width_px;
  cell_height_px_ = cell_height_px;
  columns = std::max(columns, 1);
  lines = std::max(lines, 1);
  if (columns == columns_ && lines == lines_) return;
  selection_.reset();
  if (columns != columns_) scrollback_.reflow(columns);
  columns_ = columns;
  lines_ = lines;
  vterm_set_size(vt_, lines, columns);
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
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return {pos.row, pos.col, cursor_visible_ ? cursor_shape_ : CursorShape::None};
}

std::vector<Cell> TerminalCore::screen_line(int row) const {
  std::vector<Cell> out(static_cast<std::size_t>(columns_));
  PackedCell packed;
  for (int col = 0; col < columns_; ++col) {
    VTermScreenCell c;
    if (!vterm_screen_get_cell(screen_, VTermPos{row, col}, &c)) continue;
    pack_vterm_cell(c, packed);
    Cell& cell = out[static_cast<std::size_t>(col)];
    cell.width = packed.width;
    cell.style = packed.style;
    for (int k = 0; k < 6 && packed.chars[k] != 0; ++k) append_utf8(cell.text, packed.chars[k]);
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
    std::string part;
    for (int col = std::max(from, 0); col <= to && col < columns_; ++col) {
      const Cell& c = cells[static_cast<std::size_t>(col)];
      if (c.width != 0) part += cell_text(c);
    }
    const bool reaches_end = to >= columns_ - 1;
    const bool continues = !range->block && reaches_end && !cells.empty() &&
                           (!cells.back().text.empty() || cells.back().width == 0);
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
