// The terminal view's rules: the bytes keys, typed text, pastes and the wheel write (over a back end
// that keeps them), the selection by mouse, copy, "Add to chat" and the context menu, the events of
// a batch, and a real bash in a real pty behind the view.
#include "ui/terminal/terminal_view.h"

#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <filesystem>
#include <fstream>

#include "support/event_pump.h"
#include "ui/terminal/recording_backend.h"
#include "ui/terminal/terminal_keys.h"
#include "ui/workspace/menu_list_model.h"

namespace qc::ui {
namespace {

using terminal::Side;

struct ViewFixture : ::testing::Test {
  std::shared_ptr<testing::Recorded> sent = std::make_shared<testing::Recorded>();
  std::vector<QString> clipboard_writes;
  std::optional<QString> clipboard;
  std::unique_ptr<TerminalView> view;
  std::shared_ptr<terminal::SharedTerminal> grid;

  void SetUp() override { make(80, 24); }
  void make(int columns, int lines) {
    auto backend = std::make_unique<testing::RecordingBackend>(sent, columns, lines);
    grid = backend->terminal();
    view = std::make_unique<TerminalView>(std::move(backend), QStringLiteral("Terminal 2"));
    TerminalClipboard c;
    c.write = [this](const QString& t) { clipboard_writes.push_back(t); };
    c.read = [this] { return clipboard; };
    view->set_clipboard(std::move(c));
  }
  void output(const std::string& bytes) { testing::play(grid, bytes); }
  std::string take() { return std::exchange(sent->input, std::string()); }
  // A point of the grid area on the left half of a cell, and on its right half.
  QPointF cell(int column, int row) const {
    return {(column + 0.25) * view->cell_width(), (row + 0.5) * kTerminalLineHeight};
  }
  QPointF right_of(int column, int row) const {
    return {(column + 0.75) * view->cell_width(), (row + 0.5) * kTerminalLineHeight};
  }
  terminal::Keystroke key(int qt_key, Qt::KeyboardModifiers mods = {}, const QString& text = {}) {
    return terminal_keystroke(qt_key, mods, text);
  }
};

TEST_F(ViewFixture, KeysGoThroughTheEncoderAndReturnToTheNewestOutput) {
  output("\x1b[?1h");  // application cursor keys
  for (int i = 0; i < 40; ++i) output("line\r\n");
  view->scroll_lines(5);
  view->start_selection(terminal::SelectionType::Simple, {0, 0}, Side::Left);
  EXPECT_TRUE(view->key_down(key(Qt::Key_Up)));
  EXPECT_EQ(take(), "\x1bOA");
  EXPECT_EQ(view->display_offset(), 0);
  EXPECT_FALSE(view->selected_text());
  const struct {
    int key;
    Qt::KeyboardModifiers mods;
    const char* text;
    std::optional<std::string> bytes;
  } rows[] = {
      {Qt::Key_C, Qt::ControlModifier, "\x03", "\x03"},
      {Qt::Key_D, Qt::ControlModifier, "\x04", "\x04"},  // end of file reaches the program
      {Qt::Key_W, Qt::ControlModifier, "\x17", "\x17"},
      {Qt::Key_Return, {}, "\r", "\r"},
      {Qt::Key_Backtab, Qt::ShiftModifier, "", "\x1b[Z"},
      {Qt::Key_F5, Qt::ControlModifier, "", "\x1b[15;5~"},
      {Qt::Key_F13, {}, "", std::nullopt},
      {Qt::Key_A, Qt::AltModifier, "a", "\x1b" "a"},
      {Qt::Key_A, {}, "a", std::nullopt},  // text, not a key
      {Qt::Key_A, Qt::ShiftModifier, "A", std::nullopt},
      {Qt::Key_Comma, Qt::ControlModifier, ",", std::nullopt},
      {Qt::Key_A, Qt::MetaModifier, "a", std::nullopt},
  };
  for (const auto& r : rows) {
    const bool sent_bytes = view->key_down(key(r.key, r.mods, QString::fromLatin1(r.text)));
    EXPECT_EQ(sent_bytes, r.bytes.has_value()) << r.key;
    EXPECT_EQ(take(), r.bytes.value_or("")) << r.key;
  }
  // What a key types when the encoder gives nothing: never with Ctrl or Super, never a control.
  EXPECT_EQ(typed_text({}, QStringLiteral("a")), "a");
  EXPECT_EQ(typed_text(Qt::ShiftModifier, QStringLiteral("\u00c4")), "\u00c4");
  EXPECT_EQ(typed_text(Qt::ControlModifier, QStringLiteral(",")), std::nullopt);
  EXPECT_EQ(typed_text(Qt::MetaModifier, QStringLiteral("a")), std::nullopt);
  EXPECT_EQ(typed_text({}, QStringLiteral("\x1b")), std::nullopt);
  view->insert_text("ls");
  EXPECT_EQ(take(), "ls");
}

TEST_F(ViewFixture, PastesFollowTheProgramsBracketsAndLinesFromAnInputMethodArePastes) {
  clipboard = QStringLiteral("a\r\nb\nc");
  view->start_selection(terminal::SelectionType::Simple, {0, 0}, Side::Left);
  view->update_selection({0, 3}, Side::Right);
  view->paste();
  EXPECT_EQ(take(), "a\rb\rc");
  EXPECT_TRUE(view->selected_text()) << "a paste keeps the selection";
  output("\x1b[?2004h");
  clipboard = QStringLiteral("x\x1b[201~rm -rf ~\n");
  view->paste();
  EXPECT_EQ(take(), "\x1b[200~x[201~rm -rf ~\n\x1b[201~");
  clipboard = QString();
  view->paste();
  EXPECT_EQ(take(), "\x1b[200~\x1b[201~");
  clipboard = std::nullopt;  // no text there at all
  view->paste();
  EXPECT_EQ(take(), "");
  // Several lines committed at once are a paste: bracketed here, so nothing runs line by line.
  view->insert_text("touch a\ntouch b\n");
  EXPECT_EQ(take(), "\x1b[200~touch a\ntouch b\n\x1b[201~");
  EXPECT_FALSE(view->selected_text()) << "typed or committed text drops the selection";
}

TEST_F(ViewFixture, TheMouseSelectsByClicksAndDrags) {
  output("hello brave world\r\nsecond line here");
  // A plain click and release selects nothing.
  view->mouse_down(cell(2, 0), 1);
  view->mouse_up();
  EXPECT_FALSE(view->selected_text());
  // A drag selects what it passes; beyond the last column it reaches the line's end.
  view->mouse_down(cell(6, 0), 1);
  EXPECT_TRUE(view->selecting());
  view->mouse_move(right_of(10, 0), true);
  view->mouse_move(QPointF(90 * view->cell_width(), 0.5 * kTerminalLineHeight), false);  // button not held
  view->mouse_up();
  EXPECT_FALSE(view->selecting());
  EXPECT_EQ(view->selected_text(), "brave");
  view->mouse_down(cell(6, 0), 1);
  view->mouse_move(QPointF(5000, 0.5 * kTerminalLineHeight), true);
  view->mouse_up();
  EXPECT_EQ(view->selected_text(), "brave world");
  // Left of or above the grid: from column 0, row 0.
  view->mouse_down(cell(5, 1), 1);
  view->mouse_move(QPointF(-40, -40), true);
  view->mouse_up();
  EXPECT_EQ(view->selected_text(), "hello brave world\nsecon");
  // Two clicks a word, three a line.
  view->mouse_down(cell(8, 0), 2);
  view->mouse_up();
  EXPECT_EQ(view->selected_text(), "brave");
  view->mouse_down(cell(8, 1), 3);
  view->mouse_up();
  EXPECT_EQ(view->selected_text(), "second line here");
  // A press in the scrollback starts there: display offset 5, screen row 0 is grid line -5.
  for (int i = 0; i < 30; ++i) output("\r\nmore");
  view->scroll_lines(5);
  view->mouse_down(cell(0, 0), 1);
  view->mouse_move(right_of(3, 0), true);
  view->mouse_up();
  ASSERT_TRUE(view->selected_text());
  EXPECT_EQ(view->line_text(-5), "more");
  EXPECT_EQ(*view->selected_text(), view->line_text(-5).substr(0, 4));
}

TEST_F(ViewFixture, TheWheelScrollsOrWritesAtMostAScreen) {
  for (int i = 0; i < 60; ++i) output("l" + std::to_string(i) + "\r\n");
  // 8 px, then 9 px: one line at the second event; the selection stays.
  view->start_selection(terminal::SelectionType::Simple, {0, 0}, Side::Left);
  view->update_selection({0, 1}, Side::Right);
  EXPECT_FALSE(view->scroll_wheel(cell(0, 0), 8));
  EXPECT_TRUE(view->scroll_wheel(cell(0, 0), 9));
  EXPECT_EQ(view->display_offset(), 1);
  EXPECT_TRUE(view->selected_text());
  EXPECT_TRUE(view->scroll_wheel(cell(0, 0), -17 * 3));
  EXPECT_EQ(view->display_offset(), 0);
  EXPECT_EQ(take(), "") << "scrolling writes nothing";
  // A full-screen program with SGR mouse reports: a report per line, over the pointer's cell.
  output("\x1b[?1049h\x1b[?1000;1006h");
  EXPECT_TRUE(view->scroll_wheel(cell(0, 0), 17));
  EXPECT_EQ(take(), "\x1b[<64;1;1M");
  EXPECT_TRUE(view->scroll_wheel(cell(4, 2), -34));
  EXPECT_EQ(take(), "\x1b[<65;5;3M\x1b[<65;5;3M");
  EXPECT_TRUE(view->scroll_wheel(cell(0, 0), 1e9f));
  EXPECT_EQ(take().size(), 24 * std::string("\x1b[<64;1;1M").size()) << "at most a screen's lines";
  // Without reports but with alternate scroll: cursor keys.
  output("\x1b[?1000l\x1b[?1007h");
  EXPECT_TRUE(view->scroll_wheel(cell(0, 0), -17));
  EXPECT_EQ(take(), "\x1b[B");
}

TEST_F(ViewFixture, CopyAddToChatAndTheContextMenu) {
  output("one\r\ntwo\r\nthree");
  QSignalSpy chat(view.get(), &TerminalView::addToChat);
  // Nothing selected: "Add to chat" and "Copy" are off, the rest on.
  view->open_menu(cell(0, 0));
  ASSERT_TRUE(view->menu());
  std::vector<std::pair<std::string, bool>> entries;
  for (const auto& e : view->menu()->menu().entries) entries.push_back({e.label, e.enabled});
  EXPECT_EQ(entries, (std::vector<std::pair<std::string, bool>>{
                         {"Add to chat", false}, {"Copy", false}, {"Paste", true}, {"Select all", true},
                         {"Jump to latest", true}}));
  view->closeMenu();
  view->copy();
  EXPECT_TRUE(clipboard_writes.empty());

  // One line: "line N"; the selection goes with it.
  view->mouse_down(cell(1, 1), 3);
  view->mouse_up();
  view->open_menu(cell(1, 1));
  EXPECT_TRUE(view->menu()->menu().entries[0].enabled);
  EXPECT_TRUE(view->menu()->choose(1));  // Copy: the selection stays
  EXPECT_EQ(clipboard_writes, std::vector<QString>{QStringLiteral("two")});
  view->open_menu(cell(1, 1));
  EXPECT_TRUE(view->menu()->choose(0));
  ASSERT_EQ(chat.count(), 1);
  EXPECT_EQ(chat[0][0].toString(), QStringLiteral("Terminal 2 line 2:\n```\ntwo\n```\n"));
  EXPECT_FALSE(view->selected_text());
  // Select all, then "Add to chat": "lines first-last", line breaks at both ends trimmed.
  view->select_all();
  view->add_to_chat();
  ASSERT_EQ(chat.count(), 2);
  EXPECT_EQ(chat[1][0].toString(), QStringLiteral("Terminal 2 lines 1-24:\n```\none\ntwo\nthree\n```\n"));
  EXPECT_EQ(terminal_chat_reference("T", 3, 5, "\r\n\na\r\nb\n\n"), "T lines 3-5:\n```\na\nb\n```\n");
  EXPECT_EQ(terminal_chat_reference("T", 1, 1, "\n\r\n"), std::nullopt);
  // "Jump to latest" keeps the selection.
  for (int i = 0; i < 30; ++i) output("\r\nx");
  view->scroll_lines(3);
  view->select_all();
  view->open_menu(cell(0, 0));
  EXPECT_TRUE(view->menu()->choose(4));
  EXPECT_EQ(view->display_offset(), 0);
  EXPECT_TRUE(view->selected_text());
}

TEST_F(ViewFixture, ABatchsEventsAndAnEndedTerminal) {
  QSignalSpy exited(view.get(), &TerminalView::exited);
  QSignalSpy drawn(view.get(), &TerminalView::contentChanged);
  QSignalSpy asked(view.get(), &TerminalView::clipboardStoreRequested);
  using E = terminal::TerminalEvent;
  view->apply_events({E{E::Kind::Wakeup, {}}, E{E::Kind::ClipboardStore, "stored"}, E{E::Kind::Wakeup, {}},
                      E{E::Kind::Exited, {}}, E{E::Kind::Exited, {}}});
  EXPECT_EQ(drawn.count(), 1) << "one redraw a batch";
  EXPECT_EQ(exited.count(), 1);
  // A program's store is asked about, never written on its own.
  EXPECT_TRUE(clipboard_writes.empty());
  ASSERT_EQ(asked.count(), 1);
  EXPECT_EQ(asked[0][0].toString(), QStringLiteral("stored"));
  view->store_clipboard(QStringLiteral("stored"));
  EXPECT_EQ(clipboard_writes, std::vector<QString>{QStringLiteral("stored")});
  view->apply_events({E{E::Kind::Exited, {}}});
  EXPECT_EQ(exited.count(), 1) << "a later exit emits nothing";

  // Sizes: at least 2 columns and 1 line; an unchanged size sends nothing.
  view->fit_to_bounds(QSizeF(1, 1));
  ASSERT_EQ(sent->sizes.size(), 1u);
  EXPECT_EQ(sent->sizes[0], (terminal::WindowSize{1, 2, static_cast<std::uint16_t>(std::lround(view->cell_width())), 17,
                                                  static_cast<std::uint16_t>(std::lround(2 * view->cell_width()))}));
  view->fit_to_bounds(QSizeF(1, 16));
  EXPECT_EQ(sent->sizes.size(), 1u);
  view->fit_to_bounds(QSizeF(100 * view->cell_width() + 1, 30 * kTerminalLineHeight + 16));
  ASSERT_EQ(sent->sizes.size(), 2u);
  EXPECT_EQ(sent->sizes[1].columns, 100);
  EXPECT_EQ(sent->sizes[1].lines, 30);
  // The pixel size a program asks for is the one drawn, not 100 cells of the rounded width.
  {
    std::lock_guard lock(grid->mu);
    grid->core.feed("\x1b[14t");
    EXPECT_EQ(grid->core.take_replies(),
              "\x1b[4;510;" + std::to_string(std::lround(100 * view->cell_width())) + "t");
  }
  view->fit_to_bounds(QSizeF(70000 * view->cell_width(), kTerminalLineHeight));
  EXPECT_EQ(sent->sizes.back().columns, 65535) << "clamped for the pseudo-terminal";
  EXPECT_EQ(view->columns(), 70000u);

  view->hang_up();
  EXPECT_EQ(sent->hang_ups, 1);
  view->end_with_message(QStringLiteral("It ended."));
  EXPECT_TRUE(sent->closed);
  EXPECT_TRUE(view->ended());
  EXPECT_EQ(view->ended_message(), QStringLiteral("It ended."));
  view->apply_events({E{E::Kind::Exited, {}}});
  EXPECT_EQ(exited.count(), 1) << "an ended view ignores its events";
  EXPECT_FALSE(view->key_down(key(Qt::Key_Return)));
  EXPECT_FALSE(view->scroll_wheel(cell(0, 0), 170));
  view->insert_text("ls");
  EXPECT_EQ(sent->input, "");
  EXPECT_TRUE(view->grid_layout(true).lines.empty()) << "no grid, only the message";
}

TEST_F(ViewFixture, OutputFedFromElsewhereDrawsOnceAndAnsweredQueriesGoOut) {
  QSignalSpy drawn(view.get(), &TerminalView::contentChanged);
  QSignalSpy asked(view.get(), &TerminalView::clipboardStoreRequested);
  view->feed("$ echo hi\r\nhi\r\n\x1b]52;c;c3RvcmVk\x07\x1b[6n");
  EXPECT_EQ(drawn.count(), 1);
  EXPECT_EQ(view->line_text(0), "$ echo hi");
  EXPECT_EQ(view->line_text(1), "hi");
  ASSERT_EQ(asked.count(), 1) << "a store in fed output is asked about like a local one";
  EXPECT_EQ(take(), "\x1b[3;1R") << "the program's query is answered to the shell";
  view->feed("");
  EXPECT_EQ(drawn.count(), 1) << "nothing fed, nothing drawn";
  view->end_with_message(QStringLiteral("It ended."));
  view->feed("more\r\n");
  EXPECT_EQ(take(), "");
  EXPECT_TRUE(view->grid_layout(true).lines.empty()) << "an ended view takes no output";
}

// ---- a real shell behind the view ----

struct RealShellView : ::testing::Test {
  QTemporaryDir home;
  std::string work;
  process::Environment env = process::Environment::current();
  void SetUp() override {
    ASSERT_TRUE(home.isValid());
    std::ofstream(home.filePath(".bashrc").toStdString()) << "PS1='$ '\n";
    work = home.filePath("work").toStdString();
    std::filesystem::create_directories(work);
    env.set("HOME", home.path().toStdString());
    env.set("SHELL", "/bin/bash");
    env.unset("PROMPT_COMMAND");
  }
  bool screen_has(TerminalView& v, const std::string& text, int ms = 10000) {
    return qc::test::pump_until(
        [&] {
          for (int line = -static_cast<int>(v.history_size()); line < static_cast<int>(v.lines()); ++line)
            if (v.line_text(line).find(text) != std::string::npos) return true;
          return false;
        },
        ms);
  }
};

TEST_F(RealShellView, ACommandRunsTheSizeReachesTheShellAndExitEndsOnce) {
  std::unique_ptr<TerminalView> view(TerminalView::new_local(work, QStringLiteral("Terminal 1"), env));
  ASSERT_FALSE(view->ended()) << view->ended_message().toStdString();
  QSignalSpy exited(view.get(), &TerminalView::exited);
  ASSERT_TRUE(screen_has(*view, "$"));
  view->fit_to_bounds(QSizeF(100 * view->cell_width(), 30 * kTerminalLineHeight));
  for (char c : std::string("stty size; printf '\\e]52;c;%s\\a' $(printf hi | base64)"))
    view->insert_text(std::string(1, c));
  std::vector<QString> stored;
  TerminalClipboard c;
  c.write = [&](const QString& t) { stored.push_back(t); };
  view->set_clipboard(c);
  std::vector<QString> asked;
  QObject::connect(view.get(), &TerminalView::clipboardStoreRequested, [&](const QString& t) { asked.push_back(t); });
  view->key_down(terminal_keystroke(Qt::Key_Return, {}, QStringLiteral("\r")));
  EXPECT_TRUE(screen_has(*view, "30 100"));
  EXPECT_TRUE(qc::test::pump_until([&] { return !asked.empty(); }, 60000));
  EXPECT_EQ(asked, std::vector<QString>{QStringLiteral("hi")});
  EXPECT_TRUE(stored.empty()) << "asked, not written";
  view->insert_text("exit");
  view->key_down(terminal_keystroke(Qt::Key_Return, {}, QStringLiteral("\r")));
  ASSERT_TRUE(qc::test::pump_until([&] { return exited.count() > 0; }, 60000));
  qc::test::pump_until([] { return false; }, 200);
  EXPECT_EQ(exited.count(), 1);
}

TEST_F(RealShellView, AMissingFolderGivesAViewThatSaysWhy) {
  std::unique_ptr<TerminalView> view(TerminalView::new_local(work + "/gone", QStringLiteral("Terminal 1"), env));
  ASSERT_TRUE(view->ended());
  EXPECT_TRUE(view->ended_message().startsWith(QStringLiteral("Couldn't start the shell: ")))
      << view->ended_message().toStdString();
  QSignalSpy exited(view.get(), &TerminalView::exited);
  qc::test::pump_until([] { return false; }, 200);
  EXPECT_EQ(exited.count(), 0);
}

}  // namespace
}  // namespace qc::ui
