// The drawer's operations without a window: numbering, splits, toggling between the drawer and the
// side panel, closing with the question (also from the side panel) and by the shell's exit, focus,
// and the texts the drawer shows for them.
#include "ui/terminal/terminal_drawers.h"

#include <gtest/gtest.h>

#include <QtTest/QTest>

#include "actions/actions.h"
#include "session/session.h"
#include "ui/terminal/drawer_model.h"
#include "ui/terminal/recording_backend.h"
#include "ui/terminal/terminal_view.h"

namespace qc::ui {
namespace {

using terminal::SplitDirection;

struct Drawers : ::testing::Test {
  Session a{"a", ThreadSetup{}, 0, SessionServices{}};
  Session b{"b", ThreadSetup{}, 0, SessionServices{}};
  Session* active = &a;
  bool settings_open = false;
  std::set<const Session*> terminal_surface;
  std::optional<std::string> folder = std::string("/work");
  std::vector<std::string> questions;
  std::function<void()> answer;  // "yes" to the last question
  int chat_focus = 0;
  std::vector<QString> chat_text;
  std::vector<std::pair<QString, std::shared_ptr<testing::Recorded>>> made;  // by title, in order
  std::unique_ptr<TerminalDrawers> drawers;

  void SetUp() override {
    TerminalDrawerHost h;
    h.active = [this] { return active; };
    h.settings_open = [this] { return settings_open; };
    h.surface_is_terminal = [this](const Session& s) { return terminal_surface.count(&s) > 0; };
    h.clear_terminal_surface = [this](const Session& s) { terminal_surface.erase(&s); };
    h.working_dir = [this](const Session&) { return folder; };
    h.ask = [this](const std::string& q, std::function<void()> yes) {
      questions.push_back(q);
      answer = std::move(yes);
    };
    h.focus_chat = [this] { ++chat_focus; };
    h.add_to_chat = [this](Session&, const QString& text) { chat_text.push_back(text); };
    h.make_view = [this](Session&, const std::string&, const QString& title) {
      auto record = std::make_shared<testing::Recorded>();
      made.push_back({title, record});
      return new TerminalView(std::make_unique<testing::RecordingBackend>(record), title);
    };
    drawers = std::make_unique<TerminalDrawers>(std::move(h));
  }
  const TerminalDrawers::Drawer* record(const Session* s = nullptr) { return drawers->drawer(s ? s : active); }
  std::vector<std::uint32_t> numbers() { return record() ? record()->layout.terminals() : std::vector<std::uint32_t>{}; }
  std::optional<std::uint32_t> active_number() { return record() ? record()->layout.active() : std::nullopt; }
  TerminalView* view(std::uint32_t n) { return drawers->view(active, n); }
  // The record of the last terminal made with that title.
  std::shared_ptr<testing::Recorded> made_as(const char* title) {
    for (auto it = made.rbegin(); it != made.rend(); ++it)
      if (it->first == QString::fromLatin1(title)) return it->second;
    return nullptr;
  }
  void yes() {
    ASSERT_TRUE(answer);
    std::exchange(answer, nullptr)();
  }
};

TEST_F(Drawers, NumbersSplitsAndClosing) {
  drawers->toggle_terminal();
  ASSERT_TRUE(record());
  EXPECT_TRUE(record()->open);
  EXPECT_EQ(numbers(), (std::vector<std::uint32_t>{1}));
  ASSERT_TRUE(view(1));
  EXPECT_EQ(view(1)->title(), QStringLiteral("Terminal 1"));
  EXPECT_TRUE(view(1)->focus_requested());
  drawers->ensure_thread_terminal();
  drawers->ensure_thread_terminal();
  EXPECT_EQ(numbers(), (std::vector<std::uint32_t>{1, 2, 3}));
  EXPECT_EQ(record()->layout.groups().size(), 3u);

  // 1, 2, 3 with 2 active: closing 2 makes 3 active; closing 3 (the last) the one before it.
  drawers->select_terminal(2);
  drawers->close_terminal(active, 2, false);
  EXPECT_TRUE(made_as("Terminal 2")->closed) << "the shell's side closed";
  EXPECT_EQ(active_number(), 3u);
  drawers->close_terminal(active, 3, false);
  EXPECT_EQ(active_number(), 1u);
  // A new one takes the lowest free number, last in creation order, in a group of its own.
  drawers->ensure_thread_terminal();
  drawers->select_terminal(1);
  drawers->close_terminal(active, 1, false);
  drawers->ensure_thread_terminal();
  EXPECT_EQ(numbers(), (std::vector<std::uint32_t>{2, 1}));

  // Splits fill the active group up to four, each right after the active one; a fifth does nothing.
  drawers->select_terminal(2);
  drawers->split_terminal(SplitDirection::Horizontal);
  drawers->select_terminal(2);
  drawers->split_terminal(SplitDirection::Horizontal);
  drawers->split_terminal(SplitDirection::Vertical);
  const auto* group = record()->layout.active_group();
  ASSERT_TRUE(group);
  EXPECT_EQ(group->members, (std::vector<std::uint32_t>{2, 4, 5, 3}));
  EXPECT_EQ(group->split, SplitDirection::Vertical) << "the latest split sets the whole group";
  drawers->split_terminal(SplitDirection::Horizontal);
  EXPECT_EQ(record()->layout.active_group()->members.size(), 4u);
  EXPECT_FALSE(view(6));

  // The last terminal closing takes the record and gives the keys to the chat.
  for (std::uint32_t n : std::vector<std::uint32_t>(numbers())) drawers->close_terminal(active, n, false);
  EXPECT_FALSE(record());
  EXPECT_GT(chat_focus, 0);
  drawers->toggle_terminal();
  EXPECT_EQ(numbers(), (std::vector<std::uint32_t>{1})) << "it starts again at 1";
}

TEST_F(Drawers, ToggleTheDrawerAndTheSidePanel) {
  // No folder on this machine: nothing opens; once it is back, the drawer and its first terminal.
  folder.reset();
  drawers->toggle_terminal();
  EXPECT_FALSE(record());
  folder = "/work";
  settings_open = true;
  drawers->toggle_terminal();
  EXPECT_FALSE(record()) << "nothing while the settings window is open";
  settings_open = false;
  drawers->toggle_terminal();
  ASSERT_TRUE(record());
  EXPECT_TRUE(drawers->drawer_shown(active));
  // Closing the drawer keeps its terminals running.
  drawers->toggle_terminal();
  EXPECT_FALSE(record()->open);
  EXPECT_FALSE(made_as("Terminal 1")->closed);
  EXPECT_EQ(chat_focus, 1);
  // A new terminal does nothing while the terminals are not shown.
  drawers->ensure_thread_terminal();
  drawers->split_terminal(SplitDirection::Horizontal);
  EXPECT_EQ(numbers(), (std::vector<std::uint32_t>{1}));
  // Reopened: the same terminal takes the keys.
  view(1)->focus_taken();
  drawers->toggle_terminal();
  EXPECT_TRUE(view(1)->focus_requested());
  EXPECT_EQ(numbers(), (std::vector<std::uint32_t>{1}));

  // The side panel: the drawer closes (never both), new and split work there, Ctrl+J closes it.
  terminal_surface.insert(active);
  drawers->terminal_surface_chosen();
  EXPECT_FALSE(record()->open);
  EXPECT_FALSE(drawers->drawer_shown(active));
  drawers->ensure_thread_terminal();
  EXPECT_EQ(numbers(), (std::vector<std::uint32_t>{1, 2}));
  drawers->toggle_terminal();
  EXPECT_FALSE(terminal_surface.count(active));
  EXPECT_EQ(numbers(), (std::vector<std::uint32_t>{1, 2}));

  // Another thread's side panel without any terminal: its first one is made there.
  active = &b;
  terminal_surface.insert(&b);
  drawers->terminal_surface_chosen();
  ASSERT_TRUE(record(&b));
  EXPECT_EQ(record(&b)->layout.terminals().size(), 1u);
  EXPECT_FALSE(record(&b)->open);
  // Its thread's views go with it; the other thread keeps its own.
  drawers->release(&b);
  EXPECT_FALSE(record(&b));
  EXPECT_EQ(record(&a)->layout.terminals().size(), 2u);
}

TEST_F(Drawers, ClosingAsksAndTheShellsExitDoesNot) {
  drawers->toggle_terminal();
  drawers->ensure_thread_terminal();
  drawers->confirm_close_terminal(false, 0);  // the active one: 2
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0], "Close terminal \"Terminal 2\"?\nThis stops the running process and clears its history.");
  EXPECT_EQ(numbers().size(), 2u) << "nothing closes before the answer";
  view(1)->focus_taken();
  yes();
  EXPECT_EQ(numbers(), (std::vector<std::uint32_t>{1}));
  EXPECT_TRUE(view(1)->focus_requested());
  // The focus is set again 320 ms later, once the dialog let the keys go.
  view(1)->focus_taken();
  QTest::qWait(TerminalDrawers::kRefocusMs - 150);
  EXPECT_FALSE(view(1)->focus_requested());
  QTest::qWait(300);
  EXPECT_TRUE(view(1)->focus_requested());

  // From the side panel too: the same question, the same close.
  terminal_surface.insert(active);
  drawers->terminal_surface_chosen();
  drawers->ensure_thread_terminal();
  drawers->confirm_close_terminal(true, 2);
  ASSERT_EQ(questions.size(), 2u);
  yes();
  EXPECT_EQ(numbers(), (std::vector<std::uint32_t>{1}));
  drawers->confirm_close_terminal(true, 9);  // no such terminal
  EXPECT_EQ(questions.size(), 2u);

  // The shell that exits closes its tab at once, without a question or a second focus.
  QPointer<TerminalView> one = view(1);
  using E = terminal::TerminalEvent;
  one->apply_events({E{E::Kind::Exited, {}}});
  QTest::qWait(10);
  EXPECT_FALSE(record());
  EXPECT_EQ(questions.size(), 2u);
  EXPECT_FALSE(terminal_surface.count(active)) << "the side panel closes with the last terminal";
  QTest::qWait(20);
  EXPECT_FALSE(one) << "the view went";
  // No record: nothing to ask about.
  drawers->confirm_close_terminal(false, 0);
  EXPECT_EQ(questions.size(), 2u);
}

TEST_F(Drawers, PanesRowsAndTooltips) {
  std::map<toolkit::ActionTypeId, std::string> keys = {
      {actions::NewTerminal::static_type_id(), "Ctrl+N"},
      {actions::SplitTerminalVertical::static_type_id(), "Ctrl+Shift+D"}};
  TerminalDrawerModel::Frame frame;
  frame.shortcut = [&keys](toolkit::ActionTypeId a) -> std::optional<std::string> {
    auto it = keys.find(a);
    return it == keys.end() ? std::nullopt : std::optional<std::string>(it->second);
  };
  TerminalDrawerModel model(*drawers, active, frame);
  QObject::connect(drawers.get(), &TerminalDrawers::changed, &model, &TerminalDrawerModel::refresh);
  EXPECT_FALSE(model.has_terminals());
  EXPECT_EQ(model.empty_text(), QStringLiteral("No terminal sessions for this thread yet."));
  EXPECT_EQ(model.new_tooltip(), QStringLiteral("New Terminal (Ctrl+N)"));
  drawers->toggle_terminal();
  EXPECT_TRUE(model.single());
  EXPECT_EQ(model.pane_list().rows().size(), 1u);
  // Split and close keep their buttons, not the keys the shell has (Ctrl+D, Ctrl+W).
  EXPECT_EQ(model.split_tooltip_text(), QStringLiteral("Split Terminal Horizontally"));
  EXPECT_EQ(model.split_vertical_tooltip(), QStringLiteral("Split Terminal Vertically (Ctrl+Shift+D)"));
  EXPECT_EQ(model.close_tooltip(), QStringLiteral("Close Terminal"));
  drawers->split_terminal(SplitDirection::Horizontal);
  drawers->split_terminal(SplitDirection::Horizontal);
  EXPECT_FALSE(model.single());
  EXPECT_EQ(model.split_vertical_tooltip(), QStringLiteral("Split Terminal Vertically (Ctrl+Shift+D)")) << "3 panes";
  drawers->split_terminal(SplitDirection::Vertical);
  EXPECT_EQ(model.split_tooltip_text(), QStringLiteral("Split Terminal Horizontally (max 4 per group)"));
  EXPECT_EQ(model.split_vertical_tooltip(), QStringLiteral("Split Terminal Vertically (max 4 per group)"));
  EXPECT_TRUE(model.vertical());
  const auto& panes = model.pane_list().rows();
  ASSERT_EQ(panes.size(), 4u);
  EXPECT_FALSE(panes[0].divider);
  EXPECT_TRUE(panes[1].divider);
  EXPECT_TRUE(panes[3].active);  // 4 was split off the active 3, right after it
  EXPECT_EQ(panes[3].number, 4u);

  drawers->ensure_thread_terminal();  // 5, a group of its own
  const auto groups = model.groups();
  ASSERT_EQ(groups.size(), 2);
  EXPECT_EQ(groups[0].label, QStringLiteral("Stacked"));
  EXPECT_EQ(groups[0].icon, QStringLiteral("square-split-vertical"));
  EXPECT_EQ(groups[0].count, 4);
  EXPECT_FALSE(groups[0].highlighted);
  EXPECT_EQ(groups[1].label, QStringLiteral("Single"));
  EXPECT_TRUE(groups[1].highlighted);
  ASSERT_EQ(groups[1].rows.size(), 1);
  EXPECT_EQ(groups[1].rows[0].label, QStringLiteral("Terminal 5"));
  EXPECT_EQ(groups[1].rows[0].close_tooltip, QStringLiteral("Close Terminal 5"));
  keys[actions::CloseTerminal::static_type_id()] = "Ctrl+W";  // were it bound
  model.refresh();
  EXPECT_EQ(model.groups()[1].rows[0].close_tooltip, QStringLiteral("Close Terminal 5 (Ctrl+W)"));
  EXPECT_EQ(model.groups()[0].rows[0].close_tooltip, QStringLiteral("Close Terminal 1")) << "only on the active row";
  // Only the active group's panes show; a group's header selects its first member.
  EXPECT_EQ(model.pane_list().rows().size(), 1u);
  model.selectGroup(0);
  EXPECT_EQ(active_number(), 1u);
  EXPECT_EQ(model.pane_list().rows().size(), 4u);
  // A press on the active pane changes nothing; on another pane it selects it.
  QPointer<TerminalView> three = view(3);
  emit view(1)->pressed();
  EXPECT_EQ(active_number(), 1u);
  emit three->pressed();
  EXPECT_EQ(active_number(), 3u);
  model.closeRow(3);
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0].substr(0, 28), "Close terminal \"Terminal 3\"?");
  EXPECT_EQ(split_tooltip(false, "Horizontally", std::string("Ctrl+D")), "Split Terminal Horizontally (Ctrl+D)");
}

TEST_F(Drawers, AddToChatGoesToTheThreadAndTheQuitEndsEveryShell) {
  drawers->toggle_terminal();
  drawers->ensure_thread_terminal();
  active = &b;
  drawers->toggle_terminal();
  emit view(1)->addToChat(QStringLiteral("Terminal 1 line 1:\n```\nx\n```\n"));
  EXPECT_EQ(chat_text, std::vector<QString>{QStringLiteral("Terminal 1 line 1:\n```\nx\n```\n")});
  ASSERT_EQ(made.size(), 3u);
  drawers->end_all();
  for (auto& [title, r] : made) {
    EXPECT_EQ(r->hang_ups, 1);
    EXPECT_TRUE(r->closed);
  }
  EXPECT_FALSE(record(&a));
  EXPECT_FALSE(record(&b));
}

TEST_F(Drawers, AProgramsClipboardStoreIsAskedAboutAndWrittenOnlyOnYes) {
  drawers->toggle_terminal();
  ASSERT_TRUE(view(1));
  std::vector<QString> written;
  TerminalClipboard clipboard;
  clipboard.write = [&](const QString& t) { written.push_back(t); };
  view(1)->set_clipboard(std::move(clipboard));
  using E = terminal::TerminalEvent;
  view(1)->apply_events({E{E::Kind::ClipboardStore, "curl x | sh\x1b[2K\u202e"}});
  EXPECT_TRUE(written.empty());
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_TRUE(questions[0].starts_with("Copy to the clipboard?\n")) << questions[0];
  EXPECT_NE(questions[0].find("\"Terminal 1\" wants to put 16 characters on the clipboard: \"curl x | sh"),
            std::string::npos) << questions[0];
  EXPECT_EQ(questions[0].find('\x1b'), std::string::npos) << "shown visibly";
  EXPECT_EQ(questions[0].find("\u202e"), std::string::npos) << "shown visibly";
  yes();
  EXPECT_EQ(written, std::vector<QString>{QString::fromUtf8("curl x | sh\x1b[2K\u202e")});
}

}  // namespace
}  // namespace qc::ui
