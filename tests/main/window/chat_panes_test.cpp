// Which threads have a chat in the window: made when the thread is first shown, kept while it
// lives, dropped with it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTest>

#include "main/thread_view_hold.h"

#include "main/window/program_window.h"
#include "support/bench_thread.h"
#include "workspace/workspace_fixture.h"

namespace qc::ui {
namespace {

class ChatPanes : public test::WorkspaceFixture {
 protected:
  // A workspace over one saved project, and no threads.
  std::unique_ptr<Workspace> start_in_a_project() {
    const auto project = root.path() / "p";
    std::filesystem::create_directories(project);
    AppState state;
    state.projects.push_back({project, "p", 1});
    write_state(state);
    return start();
  }
  test::BoundKeys bound_keys;
};

TEST_F(ChatPanes, AThreadGetsItsChatWhenFirstShownAndLosesItWhenDeleted) {
  const auto project = root.path() / "p";
  std::filesystem::create_directories(project);
  AppState state;
  state.projects.push_back({project, "p", 1});
  write_state(state);
  for (const char* id : {"a", "b", "c"}) write_thread(test::thread_record(id, project.string()));
  auto ws = start();
  test::BoundKeys keys;
  auto window = std::make_unique<test::ProgramWindow>(*ws, jobs, keys);
  ASSERT_TRUE(window->ok()) << window->error().toStdString();
  PanelList& cards = window->frame().panels(Slot::MainCard);
  // The chats made, by thread id, and the one that shows.
  const auto made = [&] {
    std::vector<std::string> ids;
    for (int row = 0; row < cards.rowCount(); ++row) {
      const auto* s = qobject_cast<Session*>(cards.data(cards.index(row), PanelList::ThreadRole).value<QObject*>());
      if (s) ids.push_back(s->id);
    }
    return ids;
  };
  const auto showing = [&] {
    std::vector<std::string> ids;
    for (int row = 0; row < cards.rowCount(); ++row)
      if (cards.data(cards.index(row), PanelList::ShownRole).toBool())
        ids.push_back(qobject_cast<Session*>(cards.data(cards.index(row), PanelList::ThreadRole).value<QObject*>())->id);
    return ids;
  };
  const std::vector<std::string> initial = made();
  EXPECT_LE(initial.size(), 1u) << "only the thread shown at start-up has a chat";

  for (const char* id : {"b", "c", "b"}) {
    ws->focus_thread(0, ws->find_thread(id));
    window->scene().settle();
  }
  const std::vector<std::string> ids = made();
  EXPECT_EQ(std::count(ids.begin(), ids.end(), "b"), 1) << "a chat is made once";
  EXPECT_EQ(std::count(ids.begin(), ids.end(), "c"), 1);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), "a"), std::count(initial.begin(), initial.end(), "a"))
      << "a thread never shown has no chat";
  EXPECT_EQ(showing(), std::vector<std::string>{"b"});
  QPointer<chat::ChatPane> c_pane = window->chat(ws->find_thread("c"));
  ASSERT_TRUE(c_pane);
  EXPECT_EQ(c_pane->session(), ws->find_thread("c"));

  ws->delete_thread(ws->find_thread("c"));
  window->scene().settle();
  for (const auto& id : made()) EXPECT_NE(id, "c");
  EXPECT_FALSE(c_pane) << "its chat went with it";
  window.reset();
  jobs.wait_idle();
}

// At start the window draws its frame first and the thread's chat right after; what is typed in
// between reaches the composer, in order, and the composer has the keys.
TEST_F(ChatPanes, TheStartUpChatComesAfterTheFirstFrameWithTheKeysTypedBeforeIt) {
  auto ws = start_in_a_project();
  auto window = std::make_unique<test::ProgramWindow>(*ws, jobs, bound_keys);
  ASSERT_TRUE(window->ok()) << window->error().toStdString();
  QQuickWindow* w = window->scene().window();
  // As at start: the views are held, then the saved threads come in and one is opened.
  thread_view_after_first_frame(window->frame(), *w);
  ws->new_thread(0);
  EXPECT_EQ(window->chat(), nullptr) << "no chat before the next frame";
  // Sent straight to the window: QTest's clicks run the event loop, and a frame may come between.
  for (const char c : std::string("hi there"))
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
      QKeyEvent key(type, QChar(c).toUpper().unicode(), Qt::NoModifier, QString(QChar(c)));
      QCoreApplication::sendEvent(w, &key);
    }
  EXPECT_EQ(window->chat(), nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->chat() && window->scene().shown("composer-input"); }, 60000));
  window->scene().settle();
  EXPECT_EQ(window->chat()->view().composer().text(), "hi there");
  ASSERT_NE(w->activeFocusItem(), nullptr);
  EXPECT_EQ(w->activeFocusItem()->objectName(), "composer-input");
  // From then on the keys go straight to it.
  QTest::keyClick(w, '!');
  EXPECT_EQ(window->chat()->view().composer().text(), "hi there!");
  window.reset();
  jobs.wait_idle();
}

// The project panel comes with the thread's view; until then its room is kept, so the chat does
// not move when it comes.
TEST_F(ChatPanes, TheProjectPanelKeepsItsRoomUntilItComesWithTheThreadsView) {
  auto ws = start_in_a_project();
  auto window = std::make_unique<test::ProgramWindow>(*ws, jobs, bound_keys, test::ProgramWindowOptions{}, 1200, 800,
                                                      [](FrameModel& frame) { frame.hold_thread_views(true); });
  ASSERT_TRUE(window->ok()) << window->error().toStdString();
  testing::FrameScene& scene = window->scene();
  ASSERT_TRUE(window->frame().right_panel_shown());
  EXPECT_EQ(scene.item("project-panel"), nullptr);
  QQuickItem* host = scene.item("right-panel-host");
  ASSERT_NE(host, nullptr);
  const qreal room = host->width();
  EXPECT_GT(room, 0);
  thread_view_after_first_frame(window->frame(), *scene.window());
  scene.window()->update();  // the next frame lets go
  ASSERT_TRUE(QTest::qWaitFor([&] { return scene.shown("project-panel"); }, 60000));
  scene.settle();
  EXPECT_EQ(host->width(), room);
  window.reset();
  jobs.wait_idle();
}

// A thread shown again is at its end, as it was left, with no "Scroll to end": also a long one,
// whose rows near the end were only estimated when it was last laid out.
TEST_F(ChatPanes, ALongThreadShownAgainIsAtItsEnd) {
  const auto project = root.path() / "p";
  std::filesystem::create_directories(project);
  AppState state;
  state.projects.push_back({project, "p", 1});
  state.active = "bench-1";
  write_state(state);
  write_thread(test::bench_thread(1, project.string(), 20000));
  write_thread(test::bench_thread(2, project.string(), 8));
  auto ws = start();
  auto window = std::make_unique<test::ProgramWindow>(*ws, jobs, bound_keys);
  ASSERT_TRUE(window->ok()) << window->error().toStdString();
  testing::FrameScene& scene = window->scene();
  Session* long_thread = ws->find_thread("bench-1");
  ASSERT_EQ(ws->active(), long_thread);
  const auto at_end = [&] {
    QQuickItem* list = scene.item("transcript");
    return list && list->isVisible() && list->property("atYEnd").toBool() && !scene.shown("transcript-jump");
  };
  ASSERT_TRUE(QTest::qWaitFor([&] { scene.settle(); return at_end(); }, 10000)) << "opened at its end";
  for (int round = 0; round < 3; ++round)
    for (const char* id : {"bench-2", "bench-1"}) {
      ws->focus_thread(0, ws->find_thread(id));
      // Settled: the rows have been laid out and what follows the end has run.
      for (int i = 0; i < 5; ++i) scene.settle();
      QQuickItem* list = scene.item("transcript");
      ASSERT_TRUE(list);
      EXPECT_TRUE(at_end()) << id << " in round " << round << ": at " << list->property("contentY").toDouble()
                            << ", its end at "
                            << list->property("originY").toDouble() + list->property("contentHeight").toDouble() -
                                   list->height();
    }
  window.reset();
  jobs.wait_idle();
}

}  // namespace
}  // namespace qc::ui
