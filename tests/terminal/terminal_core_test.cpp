#include "terminal/terminal_core.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>

namespace qc::terminal {
namespace {

using namespace std::chrono_literals;

TEST(TerminalCore, ModesLibvtermHidesAreSeenEvenWhenCutAcrossReads) {
  struct Row {
    std::vector<std::string> pieces;
    bool TerminalModes::*mode;
    bool want;
  };
  const Row rows[] = {
      {{"\x1b[?1h"}, &TerminalModes::app_cursor, true},
      {{"\x1b[?", "1", "h"}, &TerminalModes::app_cursor, true},
      {{"\x1b[?1h", "\x1b[?1l"}, &TerminalModes::app_cursor, false},
      {{"\x1b[?1h\x1b[!p"}, &TerminalModes::app_cursor, false},  // soft reset
      {{"\x1b[?1000;1006h"}, &TerminalModes::sgr_mouse, true},
      {{"\x1b[?1007h"}, &TerminalModes::alternate_scroll, true},
      {{"\x1b", "[?2004h"}, &TerminalModes::bracketed_paste, true},
      {{"\x1b[?2004h", "\x1b", "c"}, &TerminalModes::bracketed_paste, false},  // RIS
      {{"\x1b[2004h"}, &TerminalModes::bracketed_paste, false},  // not a private mode
      {{"\x1b]0;[?2004h\x07"}, &TerminalModes::bracketed_paste, false},  // inside a title
      {{"\x1b]0;\x1b[?2004h\x07"}, &TerminalModes::bracketed_paste, true},  // ESC ends the title
      {{"\x1b[?1049h"}, &TerminalModes::alt_screen, true},
      {{"\x1b[?25l"}, &TerminalModes::cursor_visible, false},
  };
  for (const auto& r : rows) {
    TerminalCore t(80, 24);
    for (const auto& p : r.pieces) t.feed(p);
    EXPECT_EQ(t.modes().*(r.mode), r.want) << testing::PrintToString(r.pieces);
  }
  TerminalCore t(80, 24);
  t.feed("\x1b[?1002h");
  EXPECT_EQ(t.modes().mouse, MouseMode::Drag);
}

TEST(TerminalCore, ColourQueriesOverridesClipboardAndSizeReports) {
  TerminalCore t(80, 24);
  t.resize(100, 30, 8, 17);
  t.set_palette(TerminalPalette::graphite());
  t.feed("\x1b]4;1;?\x07");
  EXPECT_EQ(t.take_replies(), "\x1b]4;1;rgb:ffff/7a7a/6666\x07");
  t.feed("\x1b]4;1;rgb:12/34/56\x1b\\\x1b]4;1;?\x1b\\");
  EXPECT_EQ(t.take_replies(), "\x1b]4;1;rgb:1212/3434/5656\x1b\\");
  EXPECT_EQ(t.overrides()[1], (Rgba{0x12, 0x34, 0x56}));
  t.feed("\x1b]4;2;#0a0b0c;3;rgb:f/0/8\x07");
  EXPECT_EQ(t.overrides()[2], (Rgba{10, 11, 12}));
  EXPECT_EQ(t.overrides()[3], (Rgba{255, 0, 136}));
  t.feed("\x1b]104;2\x07");
  EXPECT_FALSE(t.overrides()[2]);
  EXPECT_TRUE(t.overrides()[1]);
  t.feed("\x1b]104\x07");
  EXPECT_FALSE(t.overrides()[1]);
  t.feed("\x1b]10;?\x07\x1b]11;?\x07");
  EXPECT_EQ(t.take_replies(), "\x1b]10;rgb:f2f2/f2f2/f0f0\x07\x1b]11;rgb:2525/2525/2727\x07");
  t.set_palette(TerminalPalette::bone());
  t.feed("\x1b]11;?\x1b\\");
  EXPECT_EQ(t.take_replies(), "\x1b]11;rgb:fcfc/fbfb/f9f9\x1b\\");

  t.feed("\x1b[18t\x1b[14t");
  EXPECT_EQ(t.take_replies(), "\x1b[8;30;100t\x1b[4;510;800t");
  // The width drawn, where the cells are fractional: 80 columns of 7.2 px are 576, not 80 × 7.
  t.resize(80, 24, 7, 17, 576);
  t.feed("\x1b[14t");
  EXPECT_EQ(t.take_replies(), "\x1b[4;408;576t");

  // A store reaches the clipboard; a load answers as for an empty clipboard and leaks nothing.
  t.feed("\x1b]52;c;aGVsbG8gd29ybGQ=\x07");
  auto events = t.take_events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, TerminalEvent::Kind::ClipboardStore);
  EXPECT_EQ(events[0].text, "hello world");
  t.feed("\x1b]52;c;?\x07");
  EXPECT_EQ(t.take_replies(), "\x1b]52;c;\x07");
  t.feed("\x1b]52;p;?\x1b\\");
  EXPECT_EQ(t.take_replies(), "\x1b]52;p;\x1b\\");
  t.feed("\x1b]52;c;!!notbase64\x07");
  EXPECT_TRUE(t.take_events().empty());

  // DA and DSR come from libvterm.
  t.feed("\x1b[c");
  EXPECT_EQ(t.take_replies().substr(0, 3), "\x1b[?");
  t.feed("\x1b[3;5H\x1b[6n");
  EXPECT_EQ(t.take_replies(), "\x1b[3;5R");
}

TEST(TerminalCore, ProgramsSetAndResetTheDefaultColours) {
  TerminalCore t(80, 24);
  t.set_palette(TerminalPalette::graphite());
  // "10;fg;bg" sets both; a query answers what was set; 110 and 111 give the palette's back.
  t.feed("\x1b]10;#102030;rgb:ff/ee/dd\x07\x1b]10;?;?\x07");
  EXPECT_EQ(t.take_replies(), "\x1b]10;rgb:1010/2020/3030\x07\x1b]11;rgb:ffff/eeee/dddd\x07");
  const TerminalColors set = terminal_colors(t.palette(), t.overrides());
  EXPECT_EQ(set.foreground, (Rgba{0x10, 0x20, 0x30}));
  EXPECT_EQ(set.cursor, set.foreground);
  EXPECT_EQ(set.background, (Rgba{0xff, 0xee, 0xdd}));
  t.feed("\x1b]104\x07");  // the indexed colours only
  EXPECT_TRUE(t.overrides()[kBackgroundIndex]);
  t.feed("\x1b]111\x1b\\\x1b]11;?\x1b\\");
  EXPECT_EQ(t.take_replies(), "\x1b]11;rgb:2525/2525/2727\x1b\\");
  EXPECT_TRUE(t.overrides()[kForegroundIndex]);
  t.feed("\x1b]11;not-a-colour\x07\x1b]110\x07");
  EXPECT_FALSE(t.overrides()[kForegroundIndex]);
  EXPECT_FALSE(t.overrides()[kBackgroundIndex]);
  t.feed("\x1b]11;#000000\x07\x1b" "c");  // RIS
  EXPECT_FALSE(t.overrides()[kBackgroundIndex]);
}

TEST(TerminalCore, SelectiveEraseLeavesProtectedCells) {
  TerminalCore t(20, 4);
  // "ab" protected (DECSCA 1), "cd" not; DECSEL and DECSED keep "ab", EL and ED do not.
  t.feed("\x1b[1\"qab\x1b[0\"qcd\r\n\x1b[1\"qef\x1b[0\"qgh");
  t.feed("\x1b[1;1H\x1b[?2K");
  EXPECT_EQ(t.line_text(0), "ab");
  t.feed("\x1b[?2J");
  EXPECT_EQ(t.line_text(1), "ef");
  t.feed("\x1b[1;1H\x1b[2K\x1b[2J");
  EXPECT_EQ(t.line_text(0), "");
  EXPECT_EQ(t.line_text(1), "");
}

TEST(TerminalCore, ALargeClipboardStoreCutIntoPieces) {
  TerminalCore t(80, 24);
  const std::string payload(300000, 'x');
  const std::string b64 = QByteArray::fromStdString(payload).toBase64().toStdString();
  const std::string seq = "\x1b]52;c;" + b64 + "\x07";
  for (std::size_t i = 0; i < seq.size(); i += 4093) t.feed(std::string_view(seq).substr(i, 4093));
  auto events = t.take_events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].text, payload);
}

TEST(TerminalCore, SynchronizedUpdatesWaitForTheirEndOrTheirDeadline) {
  TerminalCore t(20, 5);
  const auto now = TerminalCore::Clock::now();
  t.feed("\x1b[?2026hfirst", now);
  EXPECT_EQ(t.line_text(0), "");  // held back
  ASSERT_TRUE(t.sync_deadline());
  EXPECT_EQ(*t.sync_deadline(), now + TerminalCore::kSyncTimeout);
  t.feed(" second\x1b[?2026", now);
  EXPECT_EQ(t.line_text(0), "");
  t.feed("l", now);
  EXPECT_EQ(t.line_text(0), "first second");
  EXPECT_FALSE(t.sync_deadline());

  t.feed("\x1b[H\x1b[2J\x1b[?2026hlate", now);
  t.flush_sync(now + 100ms);
  EXPECT_EQ(t.line_text(0), "");
  t.flush_sync(now + 151ms);
  EXPECT_EQ(t.line_text(0), "late");
  EXPECT_FALSE(t.modes().synchronized);
  t.feed(" more", now);
  EXPECT_EQ(t.line_text(0), "late more");
}

TEST(TerminalCore, ScrollbackSelectionAndChatLines) {
  TerminalCore t(10, 3);
  for (int i = 1; i <= 6; ++i) t.feed("line" + std::to_string(i) + "\r\n");
  // line1..line4 scrolled off; the screen holds line5, line6 and the empty prompt line.
  EXPECT_EQ(t.history_size(), 4u);
  EXPECT_EQ(t.line_text(-4), "line1");
  EXPECT_EQ(t.line_text(0), "line5");
  t.scroll_lines(2);
  EXPECT_EQ(t.display_offset(), 2);
  EXPECT_EQ(t.visible_row(0).at(0).text, "l");
  t.scroll_lines(100);
  EXPECT_EQ(t.display_offset(), 4);
  t.scroll_lines(-100);
  EXPECT_EQ(t.display_offset(), 0);

  t.start_selection(SelectionType::Simple, {-3, 0}, Side::Left);
  t.update_selection({-2, 4}, Side::Right);
  EXPECT_EQ(t.selected_text(), "line2\nline3");
  auto chat = t.take_selection_for_chat();
  ASSERT_TRUE(chat);
  EXPECT_EQ(chat->first_line, 2u);
  EXPECT_EQ(chat->last_line, 3u);
  EXPECT_FALSE(t.selection());

  t.start_selection(SelectionType::Simple, {0, 2}, Side::Left);
  t.drop_empty_selection();  // a plain click selects nothing
  EXPECT_FALSE(t.selection());
  t.start_selection(SelectionType::Simple, {0, 2}, Side::Left);
  t.update_selection({0, 2}, Side::Right);
  EXPECT_EQ(t.selected_text(), "n");

  t.start_selection(SelectionType::Lines, {0, 3}, Side::Left);
  EXPECT_EQ(t.selected_text(), "line5");
  t.start_selection(SelectionType::Block, {-4, 1}, Side::Left);
  t.update_selection({-3, 2}, Side::Right);
  EXPECT_EQ(t.selected_text(), "in\nin");
  t.select_all();
  EXPECT_EQ(t.selected_text(), "line1\nline2\nline3\nline4\nline5\nline6\n");

  TerminalCore words(10, 3);
  words.feed("foo bar(baz)");  // a full row goes on in the next one
  words.start_selection(SelectionType::Semantic, {0, 5}, Side::Left);
  EXPECT_EQ(words.selected_text(), "bar");
  words.select_all();
  EXPECT_EQ(words.selected_text(), "foo bar(baz)\n");
  // New output keeps a selection on the text it was made on.
  t.start_selection(SelectionType::Simple, {0, 0}, Side::Left);
  t.update_selection({0, 4}, Side::Right);
  t.feed("\r\n\r\n");
  EXPECT_EQ(t.selected_text(), "line5");
  t.scroll_to_bottom();
  EXPECT_FALSE(t.selection());
}

TEST(TerminalCore, WideCharactersCombiningMarksAndStylesReachTheCells) {
  TerminalCore t(10, 2);
  t.feed("\xe4\xb8\xad" "e\xcc\x81\x1b[1;31mR\x1b[0m\x1b[38;2;1;2;3mT\x1b[7mI\x1b[4mU");
  const auto cells = t.line_cells(0);
  EXPECT_EQ(cells[0].text, "\xe4\xb8\xad");
  EXPECT_EQ(cells[0].width, 2);
  EXPECT_EQ(cells[1].width, 0);
  EXPECT_EQ(cells[2].text, "e\xcc\x81");
  EXPECT_TRUE(cells[3].style.bold);
  EXPECT_EQ(cells[3].style.fg, CellColor::indexed(1));
  EXPECT_EQ(cells[4].style.fg, CellColor::rgb(1, 2, 3));
  EXPECT_TRUE(cells[5].style.inverse);
  EXPECT_NE(cells[6].style.underline, 0);
  EXPECT_EQ(cells[7].style.bg, CellColor::named(NamedColor::Background));
  // Pushed into the scrollback and read back, they are the same cells.
  t.feed("\r\n\r\n\r\n");
  EXPECT_EQ(t.line_cells(-2), cells);
}

TEST(TerminalCore, ResizeReflowsTheScrollbackByTheWrapRule) {
  TerminalCore t(10, 2);
  // 25 characters wrap over three rows; the rows that were full are taken to go on.
  t.feed("abcdefghijklmnopqrstuvwxy\r\nshort\r\n\r\n\r\n");
  ASSERT_EQ(t.line_text(-5), "abcdefghij");
  t.resize(20, 2, 7, 17);
  EXPECT_EQ(t.line_text(-4), "abcdefghijklmnopqrst");
  EXPECT_EQ(t.line_text(-3), "uvwxy");
  EXPECT_EQ(t.line_text(-2), "short");
  t.resize(5, 2, 7, 17);
  EXPECT_EQ(t.history_size(), 7u);
  EXPECT_EQ(t.line_text(-7), "abcde");
  EXPECT_EQ(t.line_text(-3), "uvwxy");
  EXPECT_EQ(t.line_text(-2), "short");
  // A line that exactly fills its row and then ends is a line of its own, wider or narrower.
  TerminalCore exact(5, 2);
  exact.feed("abcde\r\nfg\r\n\r\n\r\n");
  exact.resize(10, 2, 7, 17);
  EXPECT_EQ(exact.line_text(-3), "abcde");
  EXPECT_EQ(exact.line_text(-2), "fg");
  exact.resize(4, 2, 7, 17);
  EXPECT_EQ(exact.line_text(-4), "abcd");
  EXPECT_EQ(exact.line_text(-3), "e");
  EXPECT_EQ(exact.line_text(-2), "fg");
}

TEST(TerminalCore, ALineWrapsOnlyWhenTheTextRanPastItsEnd) {
  struct Row {
    const char* what;
    std::string output;        // at 5 columns and 3 lines
    std::vector<bool> wrapped;  // of lines 0, 1, 2
    std::string copied;         // the whole screen selected
  };
  const Row rows[] = {
      {"exactly full, then a new line", "abcde\r\nfg", {false, false, false}, "abcde\nfg\n"},
      {"one character more", "abcdefg", {true, false, false}, "abcdefg\n"},
      {"over two rows", "abcdefghijklm", {true, true, false}, "abcdefghijklm"},
      {"a wide character that does not fit goes on below", "abcd\xe4\xb8\xad", {true, false, false},
       "abcd\xe4\xb8\xad\n"},
      {"a wide character in the last two columns", "abc\xe4\xb8\xad\r\nx", {false, false, false},
       "abc\xe4\xb8\xad\nx\n"},
      {"full, then the cursor moved", "abcde\x1b[2;1Hfg", {false, false, false}, "abcde\nfg\n"},
      {"full on the last line, then a carriage return", "\r\n\r\nabcde\rxy", {false, false, false},
       "\n\nxycde"},
      {"wrapped on the last line: the screen scrolls", "\r\n\r\nabcdefg", {false, true, false}, "\nabcdefg"},
      {"erased to its end, the row ends there", "abcdefg\x1b[1;3H\x1b[K", {false, false, false}, "ab\nfg\n"},
  };
  for (const auto& r : rows) {
    TerminalCore t(5, 3);
    t.feed(r.output);
    for (int line = 0; line < 3; ++line)
      EXPECT_EQ(t.line_wrapped(line), r.wrapped[static_cast<std::size_t>(line)]) << r.what << ", line " << line;
    t.start_selection(SelectionType::Simple, {0, 0}, Side::Left);
    t.update_selection({2, 4}, Side::Right);
    EXPECT_EQ(t.selected_text(), r.copied) << r.what;
  }
  // The flag goes with its line into the scrollback and back.
  TerminalCore t(5, 2);
  t.feed("abcdefg\r\nhijkl\r\nm\r\n\r\n");
  EXPECT_TRUE(t.line_wrapped(-4));
  EXPECT_FALSE(t.line_wrapped(-3));
  EXPECT_FALSE(t.line_wrapped(-2));
  t.start_selection(SelectionType::Simple, {-4, 0}, Side::Left);
  t.update_selection({-1, 4}, Side::Right);
  EXPECT_EQ(t.selected_text(), "abcdefg\nhijkl\nm");
  t.resize(5, 6, 7, 17);  // taller: the lines come back to the screen with their flags
  EXPECT_EQ(t.line_text(0), "abcde");
  EXPECT_TRUE(t.line_wrapped(0));
  EXPECT_FALSE(t.line_wrapped(2));
  t.resize(5, 2, 7, 17);
  t.resize(9, 2, 7, 17);
  EXPECT_EQ(t.line_text(-3), "abcdefg");
  EXPECT_EQ(t.line_text(-2), "hijkl");
}

TEST(TerminalCore, FaintConcealedAndColonColoursReachTheCells) {
  struct Row {
    const char* what;
    std::vector<std::string> pieces;
    bool dim, hidden;  // of the cell "A"
    CellColor fg = CellColor::named(NamedColor::Foreground);
    CellColor bg = CellColor::named(NamedColor::Background);
  };
  const Row rows[] = {
      {"faint", {"\x1b[2mA"}, true, false},
      {"faint cut across reads", {"\x1b[", "2", "mA"}, true, false},
      {"bold and faint end together", {"\x1b[1;2m\x1b[22mA"}, false, false},
      {"a reset ends faint", {"\x1b[2m\x1b[0mA"}, false, false},
      {"an empty reset too", {"\x1b[2;8m\x1b[mA"}, false, false},
      {"concealed", {"\x1b[8mA"}, false, true},
      {"revealed", {"\x1b[8;2m\x1b[28mA"}, true, false},
      {"a 256-colour index of 2 is no faint", {"\x1b[38;5;2mA"}, false, false, CellColor::indexed(2)},
      {"nor a direct colour's 2", {"\x1b[48;2;2;8;2mA"}, false, false, CellColor::named(NamedColor::Foreground),
       CellColor::rgb(2, 8, 2)},
      {"the colon form with an empty colour space", {"\x1b[38:2::255:0:255mA"}, false, false,
       CellColor::rgb(255, 0, 255)},
      {"its background", {"\x1b[48:2::0:0:255mA"}, false, false, CellColor::named(NamedColor::Foreground),
       CellColor::rgb(0, 0, 255)},
      {"a colour space given", {"\x1b[38:2:0:10:20:30;2mA"}, true, false, CellColor::rgb(10, 20, 30)},
      {"the colon form without one", {"\x1b[38:2:10:20:30mA"}, false, false, CellColor::rgb(10, 20, 30)},
      {"an indexed colon form", {"\x1b[38:5:196mA"}, false, false, CellColor::indexed(196)},
      {"DECRC brings faint back", {"\x1b[2m\x1b" "7\x1b[22m\x1b" "8A"}, true, false},
      {"and its absence", {"\x1b" "7\x1b[2m\x1b" "8A"}, false, false},
      {"leaving the alternate screen as well", {"\x1b[8m\x1b[?1049h\x1b[28m\x1b[?1049lA"}, false, true},
      {"a full reset ends faint", {"\x1b[2m\x1b" "cA"}, false, false},
      {"and a soft one", {"\x1b[2m\x1b[!pA"}, false, false},
  };
  for (const auto& r : rows) {
    TerminalCore t(10, 2);
    for (const auto& p : r.pieces) t.feed(p);
    const auto cells = t.line_cells(0);
    ASSERT_EQ(cells[0].text, "A") << r.what;
    EXPECT_EQ(cells[0].style.dim, r.dim) << r.what;
    EXPECT_EQ(cells[0].style.hidden, r.hidden) << r.what;
    EXPECT_EQ(cells[0].style.fg, r.fg) << r.what;
    EXPECT_EQ(cells[0].style.bg, r.bg) << r.what;
  }
  // Faint text keeps its flag in the scrollback.
  TerminalCore t(10, 2);
  t.feed("\x1b[2mA\x1b[0mB\r\n\r\n\r\n");
  EXPECT_TRUE(t.line_cells(-2)[0].style.dim);
  EXPECT_FALSE(t.line_cells(-2)[1].style.dim);
}

TEST(TerminalCore, SavedCharacterSetsTheAlternateScreenOf47AndModeReports) {
  // DECSC keeps the character sets and the shift, DECRC brings them back.
  struct Row {
    const char* what;
    std::string output;
    std::string cell;  // what "q" became
  };
  const std::string line = "\xe2\x94\x80";  // the DEC line-drawing "q"
  const Row rows[] = {
      {"line drawing", "\x1b(0q", line},
      {"DECRC restores ASCII", "\x1b" "7\x1b(0\x1b" "8q", "q"},
      {"DECRC restores line drawing", "\x1b(0\x1b" "7\x1b(B\x1b" "8q", line},
      {"the shift to G1 is restored", "\x1b)0\x1b" "7\x0e\x1b" "8q", "q"},
      {"the shift out is kept", "\x1b)0\x0e\x1b" "7\x0f\x1b" "8q", line},
      {"CSI s and CSI u as DECSC and DECRC", "\x1b[s\x1b(0\x1b[uq", "q"},
      {"leaving 1049 restores", "\x1b[?1049h\x1b(0\x1b[?1049lq", "q"},
  };
  for (const auto& r : rows) {
    TerminalCore t(10, 2);
    t.feed(r.output);
    EXPECT_EQ(t.line_cells(0)[0].text, r.cell) << r.what;
  }

  // 47 switches to the alternate screen and back, keeping the shell's screen.
  TerminalCore t(10, 3);
  t.feed("shell\r\n$ ");
  t.feed("\x1b[?47h");
  EXPECT_TRUE(t.modes().alt_screen);
  t.feed("\x1b[Hfull screen");
  t.feed("\x1b[?47l");
  EXPECT_FALSE(t.modes().alt_screen);
  EXPECT_EQ(t.line_text(0), "shell");
  EXPECT_EQ(t.line_text(1), "$");

  // DECRQM: 47 and 1049 are set while the alternate screen shows; libvterm answers the rest.
  TerminalCore q(10, 3);
  q.feed("\x1b[?1049$p\x1b[?47$p");
  EXPECT_EQ(q.take_replies(), "\x1b[?1049;2$y\x1b[?47;2$y");
  q.feed("\x1b[?1049h\x1b[?1049$p\x1b[?47$p\x1b[?25$p");
  EXPECT_EQ(q.take_replies(), "\x1b[?1049;1$y\x1b[?47;1$y\x1b[?25;1$y");
  q.feed("\x1b[?1049l\x1b[6n\x1b[?1049$p");  // in the order asked
  EXPECT_EQ(q.take_replies(), "\x1b[1;1R\x1b[?1049;2$y");
}


TEST(TerminalCore, AColumnModeSwitchClearsAndHomesAsOnAVt100) {
  for (const char* mode : {"\x1b[?3h", "\x1b[?3l"}) {
    TerminalCore t(20, 5);
    t.feed(std::string("old text\r\nmore\x1b[2;4r") + mode + "X\n\n\n\n\nY");
    EXPECT_EQ(t.line_text(0), "") << mode;  // the region is gone: Y scrolled the whole screen
    EXPECT_EQ(t.line_text(4), " Y") << mode;
    EXPECT_EQ(t.line_text(-1), "X") << mode;
  }
}

TEST(TerminalCore, TheAlternateScreenAndHeightChangesKeepThePrimaryText) {
  TerminalCore t(10, 3);
  t.feed("a\r\nb\r\nc\r\nd");
  t.feed("\x1b[?1049hALT\r\n\r\n\r\n");
  EXPECT_TRUE(t.modes().alt_screen);
  EXPECT_EQ(t.history_size(), 1u);  // nothing of the alternate screen is kept
  t.feed("\x1b[?1049l");
  EXPECT_EQ(t.line_text(0), "b");
  EXPECT_EQ(t.line_text(2), "d");
  t.resize(10, 5, 7, 17);  // taller: the newest history comes back above
  EXPECT_EQ(t.history_size(), 0u);
  EXPECT_EQ(t.line_text(0), "a");
  EXPECT_EQ(t.cursor().line, 3);
  t.resize(10, 2, 7, 17);  // shorter: blank rows below the cursor go first, then the top rows
  EXPECT_EQ(t.line_text(0), "c");
  EXPECT_EQ(t.line_text(1), "d");
  EXPECT_EQ(t.line_text(-1), "b");
  EXPECT_EQ(t.cursor().line, 1);
  t.feed("\x1b[2;1H\x1b[1L");  // insert a line: d moves down and off
  EXPECT_EQ(t.line_text(1), "");
}

TEST(TerminalCore, TheRingKeepsTenThousandLines) {
  TerminalCore t(20, 5);
  std::string out;
  for (int i = 0; i < 12000; ++i) out += std::to_string(i) + "\r\n";
  t.feed(out);
  EXPECT_EQ(t.history_size(), TerminalCore::kScrollbackLines);
  EXPECT_EQ(t.line_text(-static_cast<int>(t.history_size())), "1996");
  t.select_all();
  EXPECT_EQ(t.selected_text()->substr(0, 10), "1996\n1997\n");
}

TEST(TerminalCore, BadInputNeitherCrashesNorGrowsAndResetRestores) {
  TerminalCore t(80, 24);
  std::mt19937 random(7);
  std::string noise(1 << 20, '\0');
  for (int round = 0; round < 8; ++round) {
    for (auto& c : noise) c = static_cast<char>(random());
    for (std::size_t i = 0; i < noise.size(); i += 777) t.feed(std::string_view(noise).substr(i, 777));
    t.take_replies();
    t.take_events();
  }
  {
    std::ifstream urandom("/dev/urandom", std::ios::binary);
    std::string chunk(1 << 20, '\0');
    urandom.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    t.feed(chunk);
  }
  t.feed("\xff\xfe\xc3(\xe2\x82 invalid \xf0\x28\x8c\xbc");
  const std::string long_line(10u << 20, 'z');
  t.feed(long_line);
  EXPECT_LE(t.scrollback().memory_bytes(), 16u << 20);
  // What `reset` sends for xterm-256color.
  t.feed("\x1b" "c\x1b]104\x07\x1b[!p\x1b[?3;4l\x1b[4l\x1b>");
  t.take_replies();
  EXPECT_FALSE(t.modes().app_cursor);
  EXPECT_FALSE(t.modes().bracketed_paste);
  EXPECT_FALSE(t.modes().synchronized);
  EXPECT_FALSE(t.modes().alt_screen);
  t.feed("\x1b[H\x1b[2Jhello");
  EXPECT_EQ(t.line_text(0), "hello");
  EXPECT_EQ(t.line_cells(0)[0].style, CellStyle{});
  EXPECT_EQ(t.cursor().line, 0);
  EXPECT_EQ(t.cursor().column, 5);
}

TEST(TerminalCore, AnOpenOscOrDcsCannotHoldMoreThanItsCap) {
  TerminalCore t(80, 24);
  t.feed("\x1b]52;c;");
  const std::string chunk(1 << 20, 'A');
  for (int i = 0; i < 12; ++i) t.feed(chunk);  // past the cap: dropped, not kept
  t.feed("\x07" "after");
  EXPECT_TRUE(t.take_events().empty());
  EXPECT_EQ(t.line_text(0).substr(0, 5), "after");
}

// Output Debian's libvterm 0.1.4 cannot take: it wrote past its parameter array, looped for ever
// on a REP with nothing before it, and moved its cursor left of the grid on a C1 control as text.
TEST(TerminalCore, OutputLibvtermCannotTakeIsBoundedBeforeItAndTheTextAfterShows) {
  struct Row {
    std::vector<std::string> pieces;
    std::string line0;
  };
  const std::string many_params = "\x1b[" + std::string(40, ';') + "m";
  const Row rows[] = {
      {{"\x1b[;;;;;;;;;;;;;;;;;;;;m", "ok"}, "ok"},
      // A CSI where libvterm starts one too: in a DCS's command, after an escape's intermediate,
      // inside a string (the fuzzer's).
      {{"\x1bP\x1b[;;;;;;;;;;;;;;;;;;;;m", "ok"}, "ok"},
      {{"\x1b\"\x1b[;;;;;;;;;;;;;;;;;;;;m", "ok"}, "ok"},
      {{"\x1b\"[;;;;;;;;;;;;;;;;;;;;m", "ok"}, "ok"},
      {{"\x1b]0;\x1b[;;;;;;;;;;;;;;;;;;;;m", "ok"}, "ok"},
      {{"\x1b[?;;;;;;;;;;;;;;;;;;;;;;;;;;;h", "ok"}, "ok"},
      {{"\x1b[>;;;;;;;;;;;;;;;;;;;;;;c", "ok"}, "ok"},
      // A CSI ended by a byte it cannot hold is dropped: libvterm, which saw the ESC, must not
      // read the REP after it as its own (the fuzzer's: it looped for ever).
      {{"\x1b\x9c[\x9c\x9c[b", "ok"}, "\xef\xbf\xbd[bok"},
      {{many_params, "\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18;19;20;31mok"}, "ok"},
      {{"\x1b[", std::string(30, ';'), "mok"}, "ok"},
      {{"\x1b[b", "ok"}, "ok"},  // REP first: nothing to repeat
      {{"\x1b[", "5b", "ok"}, "ok"},
      {{"a\x1b[3b"}, "aaaa"},
      {{"\xc3\xa9\x1b[2b"}, "\xc3\xa9\xc3\xa9\xc3\xa9"},
      {{"a\x1b[99999b"}, std::string(80, 'a')},  // at most a line
      {{"\xc2\x85\xc2\x9bok"}, "ok"},  // C1 controls written as text
      {{"\xc2", "\x85ok"}, "ok"},
      {{"\xc2\xa9ok"}, "\xc2\xa9ok"},
      {{"\x1b[99999999999999999999999Iok"}, std::string(79, ' ') + "o"},
      {{"\x1b[" + std::string(10000, '1') + "m", "ok"}, "ok"},  // read to its end, dropped
      {{"\x1b[3\n1mok"}, ""},  // a control runs inside the sequence: "ok" is on line 1
  };
  for (const auto& r : rows) {
    TerminalCore t(80, 24);
    for (const auto& p : r.pieces) t.feed(p);
    EXPECT_EQ(t.line_text(0), r.line0) << testing::PrintToString(r.pieces);
    EXPECT_GE(t.cursor().column, 0);
    EXPECT_GE(t.cursor().line, 0);
  }
  TerminalCore t(80, 24);
  t.feed("\x1b[3\n1mok");
  EXPECT_EQ(t.line_text(1), "ok");
  EXPECT_EQ(t.line_cells(1)[0].style.fg, CellColor::indexed(1));
}

// Reads of a pty and messages of a link end anywhere, inside a character too.
TEST(TerminalCore, ACharacterCutBetweenFeedsShowsWhole) {
  struct Row {
    std::vector<std::string> pieces;
    std::string line0;
  };
  const std::string a16k(16 * 1024 - 1, 'a');
  const Row rows[] = {
      {{"caf\xc3", "\xa9!"}, "caf\xc3\xa9!"},
      {{"\xe2\x82", "\xac"}, "\xe2\x82\xac"},
      {{"\xf0", "\x9f\x98", "\x80x"}, "\xf0\x9f\x98\x80x"},
      {{"\xe4", "\xb8", "\xad\x1b[1m", "b"}, "\xe4\xb8\xad" "b"},
      // What is no character stays what it was in one piece.
      {{"\xc3", "(ok"}, "\xef\xbf\xbd(ok"},
      {{"\xe2\x82", " x"}, "\xef\xbf\xbd x"},
  };
  for (const Row& r : rows) {
    TerminalCore t(80, 24);
    for (const auto& p : r.pieces) t.feed(p);
    EXPECT_EQ(t.line_text(0), r.line0) << testing::PrintToString(r.pieces);
  }
  // Cut inside one feed, where libvterm is written in parts of 16 KiB.
  TerminalCore t(80, 24);
  t.feed(a16k + "\xc3\xa9");
  EXPECT_EQ(t.line_text(t.cursor().line), std::string(a16k.size() % 80, 'a') + "\xc3\xa9");
}

TEST(TerminalCore, TheCursorStaysInTheGridWhenTheTerminalGetsFewerLines) {
  for (const int lines : {1, 2, 5, 12}) {
    TerminalCore t(40, 24);
    for (int i = 0; i < 24; ++i) t.feed("line " + std::to_string(i) + (i < 23 ? "\r\n" : ""));
    t.feed("\x1b[4h\x1b[3;5H");  // insert mode, the cursor high on a full screen
    t.resize(40, lines, 7, 17);
    EXPECT_GE(t.cursor().line, 0) << lines;
    EXPECT_LT(t.cursor().line, lines) << lines;
    t.feed("x");
    t.feed("\x1b[@\x1b[P\x1b[L\x1b[M");
    t.resize(30, 24, 7, 17);
    t.feed("y");
    EXPECT_LT(t.cursor().line, 24);
  }
}

}  // namespace
}  // namespace qc::terminal
