// The terminal core on any program's output: sizes and scrollback from the first bytes, then
// feeds cut anywhere, resizes, scrolling, selections and reads in the order the input says (an
// operation byte: its low three bits the kind; a feed takes 1 + 4 × (byte / 8) bytes, NULs at the
// end of a feed of 125 dropped). Every read stays inside the grid; nothing may hang
// (libFuzzer's -timeout).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "terminal/terminal_core.h"

namespace {

struct Input {
  const std::uint8_t* data;
  std::size_t size;
  std::uint8_t byte() {
    if (size == 0) return 0;
    --size;
    return *data++;
  }
  std::string_view take(std::size_t n) {
    n = n < size ? n : size;
    std::string_view out(reinterpret_cast<const char*>(data), n);
    data += n;
    size -= n;
    return out;
  }
};

void check(const qc::terminal::TerminalCore& t, int row) {
  const auto c = t.cursor();
  if (c.line < 0 || c.line >= t.lines() || c.column < 0 || c.column >= t.columns()) std::abort();
  if (t.visible_row(row % t.lines()).size() != static_cast<std::size_t>(t.columns())) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in{data, size};
  const int columns = 1 + in.byte() % 120, lines = 1 + in.byte() % 50;
  const std::size_t scrollback = in.byte() % 4 * 100;
  qc::terminal::TerminalCore t(columns, lines, scrollback);
  auto now = qc::terminal::TerminalCore::Clock::time_point{};
  while (in.size > 0) {
    const std::uint8_t op = in.byte();
    switch (op % 8) {
      case 0:
      case 1:
      case 2:
      case 3: {
        std::string_view bytes = in.take(1 + op / 8 * 4);
        if (op / 8 == 31)
          while (!bytes.empty() && bytes.back() == '\0') bytes.remove_suffix(1);
        t.feed(bytes, now);
        break;
      }
      case 4: t.resize(1 + in.byte() % 120, 1 + in.byte() % 50, 7, 17); break;
      case 5: t.scroll_lines(static_cast<std::int8_t>(in.byte())); break;
      case 6: {
        const qc::terminal::GridPoint a{static_cast<std::int8_t>(in.byte()) % 60, in.byte() % 130};
        const qc::terminal::GridPoint b{static_cast<std::int8_t>(in.byte()) % 60, in.byte() % 130};
        t.start_selection(static_cast<qc::terminal::SelectionType>(op / 8 % 4), a, qc::terminal::Side::Left);
        t.update_selection(b, qc::terminal::Side::Right);
        (void)t.selected_text();
        if (op & 0x80) (void)t.take_selection_for_chat();
        break;
      }
      case 7:
        now += std::chrono::milliseconds(in.byte());
        t.flush_sync(now);
        (void)t.take_replies();
        (void)t.take_events();
        if (op & 0x80) t.select_all();
        break;
    }
    check(t, op);
  }
  for (int line = -static_cast<int>(t.history_size()); line < t.lines(); ++line) (void)t.line_text(line);
  return 0;
}
