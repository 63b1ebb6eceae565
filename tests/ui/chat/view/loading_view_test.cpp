// A thread whose items are still in its file when it is shown: the chat view says it is loading
// (no start screen), the composer takes text meanwhile, and every item shows once read.
#include <gtest/gtest.h>

#include <QTest>

#include <future>

#include "actions/bound_keys.h"
#include "support/event_pump.h"
#include "ui/chat/transcript/view/transcript_model.h"
#include "ui/metal/qml_scene.h"
#include "window_helpers.h"
#include "workspace/workspace_fixture.h"

namespace qc::chat {
namespace {

class LoadingView : public qc::test::WorkspaceFixture {
 protected:
  std::filesystem::path app = root.path() / "app";
  void SetUp() override {
    qc::test::ensure_app();
    std::filesystem::create_directories(app);
  }
  void TearDown() override { jobs.wait_idle(); }
};

TEST_F(LoadingView, ALongThreadShowsLoadingThenEveryItemWhileTheComposerWorks) {
  SavedThread saved = qc::test::thread_record("t-long", app.string(), 0);
  const int turns = 6000;
  for (int turn = 0; turn < turns; ++turn) {
    saved.items.push_back({SavedItem::User{"Question " + std::to_string(turn), {}, 1500}});
    saved.items.push_back({SavedItem::Assistant{"Answer " + std::to_string(turn) + " " + std::string(400, 'a')}});
    saved.items.push_back({SavedItem::TurnEnd{1200, 0.01, 3}});
  }
  write_thread(saved);
  auto w = std::make_unique<Workspace>(app.string(), services());
  w->start();
  jobs.wait_idle();
  Session* s = w->find_thread("t-long");
  ASSERT_NE(s, nullptr);
  ASSERT_FALSE(s->items_loaded());

  // The pool held while the window is made, so the read is still to come when it shows.
  std::promise<void> release;
  std::shared_future<void> go = release.get_future().share();
  for (int i = 0; i < 8; ++i) jobs.run([go] { go.wait(); });
  w->focus_thread(*w->project_of(s), s);
  qc::test::BoundKeys keys;
  metal::ThemeState theme;
  ChatPane pane(w.get(), s, nullptr, &jobs);
  pane.view().set_key_map(&keys.map);
  test::ChatScene scene(pane, 560, QUrl(QStringLiteral("qrc:/test/LoadingScene.qml")), &theme,
                        [&](QQmlEngine& engine) { keys.label(engine); });
  ASSERT_TRUE(scene.ok()) << scene.error().toStdString();
  keys.dispatch(scene.window());
  ASSERT_TRUE(s->items_loading());
  EXPECT_TRUE(pane.view().items_loading());
  EXPECT_TRUE(test::shown(scene, "chat-loading"));
  EXPECT_EQ(scene.item("start-screen"), nullptr) << "a thread with a conversation is no new thread";
  EXPECT_FALSE(test::shown(scene, "transcript"));

  // The composer is the window's while the read goes on.
  ASSERT_TRUE(scene.click("composer-input"));
  for (const char* c = "draft"; *c; ++c) QTest::keyClick(scene.window(), *c);
  EXPECT_EQ(pane.view().composer().text(), "draft");
  test::shoot(scene, "chat-loading");

  release.set_value();
  ASSERT_TRUE(qc::test::pump_until([&] { return !s->items_loading(); }));
  test::settle(scene);
  EXPECT_FALSE(test::shown(scene, "chat-loading"));
  EXPECT_TRUE(test::shown(scene, "transcript"));
  EXPECT_EQ(scene.item("start-screen"), nullptr);
  EXPECT_EQ(s->items.size(), saved.items.size());
  EXPECT_GT(pane.transcript().rowCount(), turns);  // a row a message at least
  EXPECT_EQ(pane.view().composer().text(), "draft");
  w->quit();
}

}  // namespace
}  // namespace qc::chat
