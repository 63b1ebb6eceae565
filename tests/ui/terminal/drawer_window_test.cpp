// The terminal drawer in the window's frame, offscreen, driven by element id and real key presses
// over a real bash: one terminal with its floating buttons, two with the list, groups, panes, the
// split tooltips at three and four panes, the side panel's empty state, the close question with
// its refocus, the edge drag, the context menu and "Add to chat", and `exit` closing the tab.
// Screenshots in both palettes go to the build folder.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtTest/QSignalSpy>

#include <filesystem>
#include <fstream>

#include "actions/actions.h"
#include "actions/key_bindings.h"
#include "terminal/pty_backend.h"
#include "support/theme_switch.h"
#include "ui/metal/qcolor_convert.h"
#include "ui/metal/theme.h"
#include "ui/terminal/recording_backend.h"
#include "ui/terminal/remote_terminals.h"
#include "ui/terminal/terminal_drawers.h"
#include "ui/terminal/terminal_feature.h"
#include "ui/terminal/terminal_view.h"
#include "ui/workspace/frame_scene.h"
#include "ui/workspace/window_actions.h"
#include "workspace/workspace_fixture.h"

namespace qc::ui {
namespace {

// Stands in for the chat: the requests the terminal sends it.
class ChatRequests : public Feature {
 public:
  void attach(FeatureHost& host) override {
    host.on_action<AppendToComposer>([this](const AppendToComposer& add) {
      appended.emplace_back(add.thread, add.text);
      return true;
    });
    host.on_action<FocusMainView>([this](const FocusMainView& focus) {
      focused.push_back(focus.thread);
      return true;
    });
  }
  std::vector<std::pair<std::string, std::string>> appended;
  std::vector<std::string> focused;
};

class DrawerWindow : public test::WorkspaceFixture {
 protected:
  std::filesystem::path project = root.path() / "app";
  std::filesystem::path home = root.path() / "home";
  std::unique_ptr<Workspace> ws;
  std::unique_ptr<settings::SettingsService> settings_service;
  toolkit::ActionRegistry registry;
  toolkit::KeyMap keys;
  std::unique_ptr<testing::FrameScene> scene;
  TerminalFeature* feature = nullptr;
  ChatRequests* chat = nullptr;
  RemoteTerminals* remote = nullptr;  // the shells of linked machines, when a test offers them

  void SetUp() override {
    std::filesystem::create_directories(project);
    std::filesystem::create_directories(home);
    std::ofstream(home / ".bashrc") << "PS1='$ '\n";
    actions::register_actions(registry);
    ASSERT_FALSE(actions::bind_key_bindings(keys));
    ws = start(project.string());
    ASSERT_TRUE(ws->active());
    settings_service = std::make_unique<settings::SettingsService>(jobs);
    process::Environment env = process::Environment::current();
    env.set("HOME", home.string());
    env.set("SHELL", "/bin/bash");
    env.unset("PROMPT_COMMAND");
    scene = std::make_unique<testing::FrameScene>(ws.get(), settings_service.get(), &jobs, keys, registry,
                                                   [&](FrameModel& frame) {
                                                     auto f = std::make_unique<TerminalFeature>(env, remote);
                                                     feature = f.get();
                                                     frame.add_feature(std::move(f));
                                                     auto c = std::make_unique<ChatRequests>();
                                                     chat = c.get();
                                                     frame.add_feature(std::move(c));
                                                   });
    ASSERT_TRUE(scene->ok()) << scene->error().toStdString();
  }
  void TearDown() override { scene.reset(); }

  FrameModel& frame() { return scene->frame(); }
  TerminalView* view(std::uint32_t n) { return feature->drawers()->view(ws->active(), n); }
  QQuickItem* focused() { return scene->window()->activeFocusItem(); }
  // The terminal element whose grid holds the keys.
  QString focused_terminal() {
    for (QQuickItem* i = focused(); i; i = i->parentItem())
      if (i->objectName().startsWith(QStringLiteral("terminal-pane"))) return i->objectName();
    return {};
  }
  bool wait_for_text(std::uint32_t n, const std::string& text, int ms = 10000) {
    return QTest::qWaitFor(
        [&] {
          TerminalView* v = view(n);
          if (!v) return false;
          for (int line = -static_cast<int>(v->history_size()); line < static_cast<int>(v->lines()); ++line)
            if (v->line_text(line).find(text) != std::string::npos) return true;
          return false;
        },
        ms);
  }
  // A line that reads exactly `text` (output, not the command that printed it).
  bool wait_for_line(std::uint32_t n, const std::string& text, int ms = 10000) {
    return QTest::qWaitFor(
        [&] {
          TerminalView* v = view(n);
          for (int line = 0; v && line < static_cast<int>(v->lines()); ++line)
            if (v->line_text(line) == text) return true;
          return false;
        },
        ms);
  }
  void type_line(const QString& text) {
    for (const QChar c : text) QTest::keyClick(scene->window(), c.toLatin1());
    scene->key(Qt::Key_Return);
  }
  QString tooltip(const char* id) { return scene->item(QString::fromLatin1(id))->property("tooltip").toString(); }
  void shoot(const QString& name) {
    const QString out = QStringLiteral(QC_UI_TERMINAL_SHOTS);
    QDir().mkpath(out);
    metal::ThemeState& theme = metal::theme_of(&scene->engine());
    for (auto [id, dark] : {std::pair{"graphite", true}, std::pair{"bone", false}}) {
      test::set_theme(theme, id, dark);
      scene->settle();
      QTest::qWait(50);
      const QImage img = scene->grab();
      ASSERT_FALSE(img.isNull());
      ASSERT_TRUE(img.save(out + "/" + name + "-" + id + ".png"));
    }
    test::set_theme(theme, "graphite", true);
    scene->settle();
  }
};

TEST_F(DrawerWindow, OneTerminalThenTheListGroupsAndPanes) {
  scene->key(Qt::Key_J, Qt::ControlModifier);
  ASSERT_TRUE(scene->shown("terminal-drawer"));
  ASSERT_TRUE(scene->shown("terminal-pane1"));
  EXPECT_EQ(focused_terminal(), "terminal-pane1") << "the new terminal takes the keys";
  ASSERT_TRUE(wait_for_text(1, "$"));
  // Longer than half the drawer: a pane that passed through half its width would have cut it.
  const QString command = QStringLiteral("echo \"$TERM_PROGRAM in $(basename $PWD)\" # as wide as two thirds of the drawer");
  type_line(command);
  EXPECT_TRUE(wait_for_text(1, "quorline-code in app"));
  // Tab is the shell's (its completion), not the window's focus chain.
  for (const QChar c : QStringLiteral("ech")) QTest::keyClick(scene->window(), c.toLatin1());
  scene->key(Qt::Key_Tab);
  type_line(QStringLiteral(" completed"));
  EXPECT_TRUE(wait_for_line(1, "completed")) << "the completed echo ran";
  EXPECT_EQ(focused_terminal(), "terminal-pane1");
  // One terminal: its four buttons float in the pane's corner; no list.
  EXPECT_TRUE(scene->shown("terminal-actions-bar"));
  for (const char* id : {"terminal-actions-split", "terminal-actions-split-vertical", "terminal-actions-new",
                         "terminal-actions-close"})
    EXPECT_TRUE(scene->shown(id)) << id;
  EXPECT_FALSE(scene->shown("terminal-list"));
  EXPECT_EQ(tooltip("terminal-actions-new"), QStringLiteral("New Terminal (Ctrl+N)"));
  shoot("terminal-one");

  // Ctrl+Shift+D stacks a second one: the list appears, 144 px wide, with its group.
  scene->key(Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_TRUE(scene->shown("terminal-pane2"));
  EXPECT_EQ(focused_terminal(), "terminal-pane2");
  EXPECT_LT(scene->centre("terminal-pane1").y(), scene->centre("terminal-pane2").y());
  EXPECT_EQ(scene->centre("terminal-pane1").x(), scene->centre("terminal-pane2").x());
  // The first pane only ever had its final width: the line it shows is whole.
  EXPECT_TRUE(wait_for_line(1, "$ " + command.toStdString()));
  ASSERT_TRUE(scene->shown("terminal-list"));
  EXPECT_EQ(scene->item("terminal-list")->width(), 144);
  EXPECT_FALSE(scene->shown("terminal-actions-bar"));
  EXPECT_TRUE(scene->shown("terminal-group0"));
  EXPECT_TRUE(scene->shown("terminal-row1"));
  EXPECT_TRUE(scene->shown("terminal-row2"));
  ASSERT_TRUE(wait_for_text(2, "$"));
  shoot("terminal-two");

  // A horizontal split makes the group side by side; three panes, then four.
  ASSERT_TRUE(scene->click("terminal-sidebar-actions-split"));
  ASSERT_TRUE(scene->shown("terminal-pane3"));
  EXPECT_EQ(scene->centre("terminal-pane1").y(), scene->centre("terminal-pane3").y());
  EXPECT_EQ(tooltip("terminal-sidebar-actions-split"), QStringLiteral("Split Terminal Horizontally"));
  EXPECT_EQ(tooltip("terminal-sidebar-actions-split-vertical"),
            QStringLiteral("Split Terminal Vertically (Ctrl+Shift+D)"));
  shoot("terminal-split-3");
  ASSERT_TRUE(scene->click("terminal-sidebar-actions-split"));
  ASSERT_TRUE(scene->shown("terminal-pane4"));
  EXPECT_EQ(tooltip("terminal-sidebar-actions-split"), QStringLiteral("Split Terminal Horizontally (max 4 per group)"));
  EXPECT_EQ(tooltip("terminal-sidebar-actions-split-vertical"),
            QStringLiteral("Split Terminal Vertically (max 4 per group)"));
  shoot("terminal-split-4");
  // The split buttons stay clickable while full; the split does nothing.
  ASSERT_TRUE(scene->click("terminal-sidebar-actions-split"));
  EXPECT_FALSE(scene->item("terminal-pane5"));

  // Ctrl+N in the terminal: a new terminal in a group of its own; only its group's pane shows.
  scene->key(Qt::Key_N, Qt::ControlModifier);
  ASSERT_TRUE(scene->shown("terminal-pane5"));
  EXPECT_FALSE(scene->shown("terminal-pane1"));
  EXPECT_TRUE(scene->shown("terminal-group1"));
  ASSERT_TRUE(wait_for_text(5, "$"));
  shoot("terminal-groups");
  // A row of another group switches the pane area to that group, and its terminal takes the keys.
  ASSERT_TRUE(scene->click("terminal-row3"));
  EXPECT_TRUE(scene->shown("terminal-pane1"));
  EXPECT_FALSE(scene->shown("terminal-pane5"));
  EXPECT_EQ(focused_terminal(), "terminal-pane3");
  // A press in another pane selects it; the terminal's own press still runs.
  QTest::mouseClick(scene->window(), Qt::LeftButton, {}, scene->centre("terminal-pane1"));
  scene->settle();
  EXPECT_EQ(feature->drawers()->drawer(ws->active())->layout.active(), 1u);
  EXPECT_EQ(focused_terminal(), "terminal-pane1");
}

// The drawer sits at the bottom of the rounded chat card. Outside the card's two bottom corners the
// window looks as it does without the drawer; inside them the drawer fills the card: the
// terminal's own background where a pane reaches the corner, the drawer's where the list does.
TEST_F(DrawerWindow, TheDrawerKeepsToTheCardsRoundedCorners) {
  QQuickItem* card = scene->item(QStringLiteral("chat-card"));
  ASSERT_TRUE(card);
  const int radius = int(card->property("radius").toReal());
  ASSERT_GT(radius, 12);
  const QPoint left = card->mapToScene(QPointF(0, card->height() - 1)).toPoint();
  const QPoint right = card->mapToScene(QPointF(card->width() - 1, card->height() - 1)).toPoint();
  // d pixels along each corner's diagonal: outside the arc below about 0.29 of the radius.
  const auto at = [](QPoint corner, int dx, int d) { return corner + QPoint(dx * d, -d); };
  const QImage without = scene->grab();
  ASSERT_FALSE(without.isNull());
  const QRgb drawer_fill = metal::to_qcolor(metal::theme_of(&scene->engine()).palette().panel_bottom).rgb();

  struct Case {
    const char* name;
    std::function<void()> step;
    std::uint32_t left_pane;  // the pane at the left corner
    bool right_is_pane;       // one terminal: its pane reaches the right corner too; else the list
  };
  const Case cases[] = {
      {"one terminal",
       [&] {
         scene->key(Qt::Key_J, Qt::ControlModifier);
         ASSERT_TRUE(wait_for_text(1, "$"));
       },
       1, true},
      {"stacked", [&] { scene->key(Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier); }, 2, false},
      {"side by side", [&] { scene->key(Qt::Key_N, Qt::ControlModifier); ASSERT_TRUE(scene->click("terminal-sidebar-actions-split")); }, 3,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.step();
    scene->settle();
    ASSERT_TRUE(scene->shown("terminal-drawer"));
    ASSERT_TRUE(scene->shown(QStringLiteral("terminal-pane%1").arg(c.left_pane)));
    const QImage img = scene->grab();
    for (int d = 0; d <= radius * 17 / 100; ++d) {
      EXPECT_EQ(img.pixel(at(left, 1, d)), without.pixel(at(left, 1, d))) << "left, " << d;
      EXPECT_EQ(img.pixel(at(right, -1, d)), without.pixel(at(right, -1, d))) << "right, " << d;
    }
    const int inside = radius * 34 / 100;  // inside the arc, left of the grid's own cells
    EXPECT_EQ(img.pixel(at(left, 1, inside)), view(c.left_pane)->background().rgb());
    EXPECT_EQ(img.pixel(at(right, -1, inside)), c.right_is_pane ? view(1)->background().rgb() : drawer_fill);
  }
}

TEST_F(DrawerWindow, TheCloseQuestionThenTheFocusComesBack) {
  scene->key(Qt::Key_J, Qt::ControlModifier);
  scene->key(Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_TRUE(scene->shown("terminal-pane2"));
  ASSERT_TRUE(scene->click("terminal-row1"));
  // The row's close button asks, and does not select its row first.
  QQuickItem* close = scene->item("terminal-row-close2");
  ASSERT_TRUE(close);
  QTest::mouseClick(scene->window(), Qt::LeftButton, {}, close->mapToScene(QPointF(8, 8)).toPoint());
  scene->settle();
  EXPECT_EQ(feature->drawers()->drawer(ws->active())->layout.active(), 1u);
  ASSERT_TRUE(scene->shown("confirm-dialog"));
  EXPECT_EQ(scene->item("confirm-dialog-title")->property("text").toString(),
            QStringLiteral("Close terminal \"Terminal 2\"?"));
  EXPECT_EQ(scene->item("confirm-dialog-description")->property("text").toString(),
            QStringLiteral("This stops the running process and clears its history."));
  shoot("terminal-close-question");
  const pid_t shell = [&] {
    auto* pty = dynamic_cast<terminal::PtyBackend*>(view(2)->backend());
    return pty ? pty->shell_pid() : -1;
  }();
  ASSERT_GT(shell, 0);
  ASSERT_TRUE(scene->click("confirm-dialog-confirm"));
  EXPECT_FALSE(scene->item("terminal-pane2"));
  EXPECT_NE(::kill(shell, 0), 0) << "no shell is left";
  // The keys are the terminal's at once and again once the dialog let them go.
  EXPECT_EQ(focused_terminal(), "terminal-pane1");
  QTest::qWait(TerminalDrawers::kRefocusMs + 100);
  EXPECT_EQ(focused_terminal(), "terminal-pane1");
  EXPECT_TRUE(scene->shown("terminal-actions-bar")) << "one terminal again";
}

TEST_F(DrawerWindow, TheSidePanelTheEdgeTheMenuAndExit) {
  // The side panel chosen while the folder went away: its empty state. The button makes the
  // first terminal there once the folder is back.
  frame().set_surface(std::string(kTerminalSurface));
  std::filesystem::rename(project, root.path() / "away");
  scene->settle();
  scene->settle();
  ASSERT_TRUE(scene->shown("terminal-panel"));
  EXPECT_FALSE(scene->shown("terminal-drawer"));
  ASSERT_TRUE(scene->shown("terminal-empty-new"));
  EXPECT_EQ(scene->item("terminal-panel")->width(), 520);
  shoot("terminal-side-empty");
  std::filesystem::rename(root.path() / "away", project);
  ASSERT_TRUE(scene->click("terminal-empty-new"));
  ASSERT_TRUE(scene->shown("terminal-pane1"));
  EXPECT_FALSE(scene->shown("terminal-drawer"));
  ASSERT_TRUE(wait_for_text(1, "$"));
  shoot("terminal-side-one");
  // Ctrl+J closes the side panel; the terminal stays, and opens in the drawer next time.
  scene->key(Qt::Key_J, Qt::ControlModifier);
  EXPECT_FALSE(scene->shown("terminal-panel"));
  scene->item("workspace")->forceActiveFocus();  // where the chat would take the keys
  scene->key(Qt::Key_J, Qt::ControlModifier);
  ASSERT_TRUE(scene->shown("terminal-drawer"));
  EXPECT_TRUE(scene->shown("terminal-pane1"));
  EXPECT_TRUE(wait_for_text(1, "$"));

  // The top edge drags the drawer's height: 100 px up, 100 px taller.
  const qreal before = scene->item("drawer-host")->height();
  const QPoint edge = scene->centre("terminal-drawer-edge");
  QTest::mousePress(scene->window(), Qt::LeftButton, {}, edge);
  QTest::mouseMove(scene->window(), edge - QPoint(0, 50));
  QTest::mouseMove(scene->window(), edge - QPoint(0, 100));
  QTest::mouseRelease(scene->window(), Qt::LeftButton, {}, edge - QPoint(0, 100));
  scene->settle();
  EXPECT_EQ(scene->item("drawer-host")->height(), before + 100);

  // The right button's menu; "Add to chat" hands the selection to the thread's chat.
  type_line("printf 'marker-%s\\n' 42");
  ASSERT_TRUE(wait_for_text(1, "marker-42"));
  TerminalView* v = view(1);
  int row = -1;
  for (int r = 0; r < static_cast<int>(v->lines()) && row < 0; ++r)
    if (v->line_text(r) == "marker-42") row = r;
  ASSERT_GE(row, 0);
  QQuickItem* grid = nullptr;
  for (QQuickItem* i = focused(); i && !grid; i = i->parentItem())
    if (i->objectName() == "terminal-grid") grid = i;
  ASSERT_TRUE(grid);
  const QPointF at = grid->mapToScene(QPointF(2 * v->cell_width(), (row + 0.5) * kTerminalLineHeight));
  QTest::mouseDClick(scene->window(), Qt::LeftButton, {}, at.toPoint());
  scene->settle();
  EXPECT_EQ(v->selected_text(), "marker-42");
  QTest::mouseClick(scene->window(), Qt::RightButton, {}, at.toPoint());
  scene->settle();
  ASSERT_TRUE(scene->shown("terminal-menu"));
  shoot("terminal-menu");
  chat->appended.clear();
  ASSERT_TRUE(scene->click("menu-item-0"));
  ASSERT_EQ(chat->appended.size(), 1u);
  EXPECT_EQ(chat->appended[0].first, ws->active()->id);
  EXPECT_TRUE(QString::fromStdString(chat->appended[0].second).startsWith(QStringLiteral("Terminal 1 line ")));
  EXPECT_TRUE(QString::fromStdString(chat->appended[0].second).endsWith(QStringLiteral(":\n```\nmarker-42\n```\n")));
  EXPECT_FALSE(scene->shown("terminal-menu"));

  // Opened at the grid's bottom edge, the menu stays inside the window.
  const QPointF low = grid->mapToScene(QPointF(2 * v->cell_width(), grid->height() - 2));
  QTest::mouseClick(scene->window(), Qt::RightButton, {}, low.toPoint());
  scene->settle();
  ASSERT_TRUE(scene->shown("terminal-menu"));
  QQuickItem* menu = scene->item("terminal-menu");
  const QRectF box = menu->mapRectToScene(QRectF(0, 0, menu->width(), menu->height()));
  EXPECT_LE(box.bottom(), scene->window()->height() - 8.0) << "the menu runs past the window's bottom edge";
  EXPECT_GE(box.top(), 8.0);
  QTest::keyClick(scene->window(), Qt::Key_Escape);
  scene->settle();
  EXPECT_FALSE(scene->shown("terminal-menu"));

  // `exit` closes the tab and the drawer with it.
  chat->focused.clear();
  type_line("exit");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !scene->shown("terminal-drawer"); }, 60000));
  EXPECT_FALSE(feature->drawers()->drawer(ws->active()));
  EXPECT_GE(chat->focused.size(), 1u) << "the keys go back to the chat";
}

// Stands in for the remote workspace: a view over a back end that keeps what it is sent.
struct RecordingRemoteTerminals : RemoteTerminals {
  bool up = true;  // the thread's link
  std::vector<std::pair<Session*, QString>> asked;
  std::shared_ptr<testing::Recorded> sent = std::make_shared<testing::Recorded>();
  bool can_open(const Session&) const override { return up; }
  TerminalView* make_view(Session& thread, const QString& title) override {
    asked.emplace_back(&thread, title);
    if (!up) return nullptr;
    return new TerminalView(std::make_unique<testing::RecordingBackend>(sent), title);
  }
};

class MirrorDrawerWindow : public DrawerWindow {
 protected:
  MirrorDrawerWindow() { remote = &terminals; }
  RecordingRemoteTerminals terminals;
};

TEST_F(MirrorDrawerWindow, AThreadALinkedMachineRunsOpensItsShellThere) {
  ws->active()->remote = RemoteThreadLink{};
  // Its folder is the host's: it need not be here.
  std::filesystem::rename(project, root.path() / "away");
  scene->key(Qt::Key_J, Qt::ControlModifier);
  ASSERT_TRUE(scene->shown("terminal-pane1"));
  ASSERT_EQ(terminals.asked.size(), 1u);
  EXPECT_EQ(terminals.asked[0].first, ws->active());
  EXPECT_EQ(terminals.asked[0].second, QStringLiteral("Terminal 1"));
  view(1)->feed("host$ \x1b[1mready\x1b[0m\r\n");
  EXPECT_TRUE(wait_for_line(1, "host$ ready"));
  type_line("ls");
  EXPECT_EQ(terminals.sent->input, "ls\r");
  EXPECT_FALSE(terminals.sent->sizes.empty()) << "the drawer's size reaches the back end";
}

TEST_F(MirrorDrawerWindow, WithTheLinkDownNoTerminalOpensAndANewNumberGoesBack) {
  ws->active()->remote = RemoteThreadLink{};
  Session* thread = ws->active();
  auto numbers = [&] { return feature->drawers()->drawer(thread)->layout.terminals(); };
  terminals.up = false;
  scene->key(Qt::Key_J, Qt::ControlModifier);
  EXPECT_FALSE(scene->shown("terminal-drawer"));
  EXPECT_FALSE(feature->drawers()->drawer(thread)) << "no drawer is made for a machine out of reach";
  EXPECT_TRUE(terminals.asked.empty());
  EXPECT_FALSE(can_open_terminal(*ws, thread, &terminals));

  // Open while the link is up, then it drops: a new tab or a split makes no view, its number
  // leaves the layout again, and the open terminal stays as it was.
  terminals.up = true;
  scene->key(Qt::Key_J, Qt::ControlModifier);
  ASSERT_TRUE(scene->shown("terminal-pane1"));
  TerminalView* first = view(1);
  const auto groups = feature->drawers()->drawer(thread)->layout.groups();
  terminals.up = false;
  feature->drawers()->ensure_thread_terminal();
  feature->drawers()->split_terminal(terminal::SplitDirection::Horizontal);
  scene->settle();
  EXPECT_EQ(numbers(), std::vector<std::uint32_t>{1});
  EXPECT_EQ(feature->drawers()->drawer(thread)->layout.groups(), groups);
  EXPECT_EQ(feature->drawers()->drawer(thread)->layout.active(), std::optional<std::uint32_t>(1));
  EXPECT_EQ(terminals.asked.size(), 1u) << "nothing is asked of a machine out of reach";
  EXPECT_EQ(view(1), first);
  EXPECT_FALSE(scene->shown("terminal-pane2"));
  EXPECT_TRUE(scene->shown("terminal-pane1"));
  // Once it is back, the next number is the next one.
  terminals.up = true;
  feature->drawers()->ensure_thread_terminal();
  scene->settle();
  EXPECT_EQ(numbers(), (std::vector<std::uint32_t>{1, 2}));
}

TEST_F(DrawerWindow, AThreadALinkedMachineRunsOpensNothingWithoutRemoteTerminals) {
  ws->active()->remote = RemoteThreadLink{};
  scene->key(Qt::Key_J, Qt::ControlModifier);
  EXPECT_FALSE(scene->shown("terminal-pane1"));
  EXPECT_FALSE(can_open_terminal(*ws, ws->active(), nullptr));
}

}  // namespace
}  // namespace qc::ui
