// The composer's new popovers in an offscreen window, by element id: the usage popover and its
// source rows, the context meter's card and "Compact context", the stash badge of the hosted
// dock, and the strip's popovers over a real workspace and repository: the workspace popover,
// and both opening upward from the strip (screenshots in the build folder).
#include <gtest/gtest.h>

#include <QTest>

#include "catalog_fixture.h"
#include "git/runner.h"
#include "listening_workspace.h"
#include "ui/metal/qml_scene.h"
#include "view_fixture.h"
#include "window_helpers.h"

namespace qc::chat {
namespace {

using test::settle;
using test::shoot;
using test::shown;

// The chat view of the fixture's session in a window; its settings are the test's.
struct Window : test::ViewFixture {
  metal::ThemeState theme;
  ChatPane pane;
  ChatView* model = &pane.view();
  test::ChatScene scene{pane, 560, QUrl(QStringLiteral("qrc:/test/PopoverScene.qml")), &theme,
                        [this](QQmlEngine& engine) { keys.label(engine); }};

  explicit Window(Workspace* workspace = nullptr, Session* shown_session = nullptr)
      : pane(workspace, shown_session ? shown_session : session.get(), nullptr, nullptr) {
    model->set_key_map(&keys.map);
    model->set_settings_reader([this] { return settings; });
    model->set_settings_writer([this](const std::function<void(Settings&)>& change) { change(settings); });
    if (!scene.ok()) return;
    keys.dispatch(scene.window());
    settle(scene);
  }
};

TEST(PopoverWindow, UsagePopoverAndItsSourceRows) {
  Window w;
  ASSERT_TRUE(w.scene.ok()) << w.scene.error().toStdString();
  w.settings.usage_bar = UsageBar::Claude;
  w.model->refresh();
  settle(w.scene);
  ASSERT_TRUE(shown(w.scene, "usage-limits"));
  ASSERT_TRUE(w.scene.click("usage-limits"));
  settle(w.scene);
  EXPECT_EQ(w.model->open_popover(), ComposerPopover::Usage);
  ASSERT_TRUE(shown(w.scene, "usage-popover"));
  EXPECT_EQ(w.scene.item("usage-message")->property("text").toString(), "Checking…");
  shoot(w.scene, "usage-popover");
  ASSERT_TRUE(w.scene.click("usage-source-Codex"));
  settle(w.scene);
  EXPECT_EQ(w.settings.usage_bar, UsageBar::Codex);
  EXPECT_FALSE(w.model->open_popover());
  EXPECT_FALSE(shown(w.scene, "usage-popover"));
}

TEST(PopoverWindow, TheModelPickerTakesTheKeysAndGivesThemBack) {
  Window w;
  ASSERT_TRUE(w.scene.ok()) << w.scene.error().toStdString();
  const auto catalog = test::make_catalog();
  w.model->set_catalog(catalog.get());
  settle(w.scene);
  ASSERT_TRUE(w.scene.click("model"));
  settle(w.scene);
  ASSERT_TRUE(shown(w.scene, "model-popover"));
  QQuickItem* focus = w.scene.window()->activeFocusItem();
  ASSERT_NE(focus, nullptr);
  EXPECT_EQ(focus->objectName(), "model-search") << "typing searches at once";
  QTest::keyClick(w.scene.window(), 'o');
  auto* picker = qvariant_cast<QObject*>(w.model->controls().property("modelPicker"));
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(picker->property("searchText").toString(), "o");
  EXPECT_EQ(w.model->composer().text(), "");
  QTest::keyClick(w.scene.window(), Qt::Key_Escape);
  settle(w.scene);
  EXPECT_FALSE(w.model->open_popover());
  EXPECT_FALSE(shown(w.scene, "model-popover"));
  focus = w.scene.window()->activeFocusItem();
  ASSERT_NE(focus, nullptr);
  EXPECT_EQ(focus->objectName(), "composer-input") << "the keys go back to the composer";
}

// A composer popover's body is made the first time it opens, then kept: a chat view brings eight
// popovers, made with the window, and a user opens few of them.
TEST(PopoverWindow, APopoversBodyIsMadeWhenItFirstOpens) {
  Window w;
  ASSERT_TRUE(w.scene.ok()) << w.scene.error().toStdString();
  const auto catalog = test::make_catalog();
  w.model->set_catalog(catalog.get());
  settle(w.scene);
  for (const char* body : {"model-popover", "traits-popover", "access-popover", "overflow-popover",
                           "environment-popover", "workspace-popover", "usage-popover"})
    EXPECT_EQ(w.scene.object(body), nullptr) << body << " is made before it opens";
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(w.scene.click("model"));
    settle(w.scene);
    EXPECT_TRUE(shown(w.scene, "model-popover")) << "round " << round;
    ASSERT_TRUE(w.scene.click("model"));
    settle(w.scene);
    EXPECT_FALSE(w.model->open_popover());
    EXPECT_FALSE(shown(w.scene, "model-popover"));
    EXPECT_NE(w.scene.object("model-popover"), nullptr) << "kept once made";
  }
  EXPECT_EQ(w.scene.object("traits-popover"), nullptr) << "only the opened one is made";
}

TEST(PopoverWindow, TheContextCardOpensOnHoverAndCompacts) {
  Window w;
  ASSERT_TRUE(w.scene.ok()) << w.scene.error().toStdString();
  w.settings.context_meter = true;
  w.model->refresh();
  w.session->context_tokens = 90100;
  w.session->context_window = 200000;
  w.session->total_cost = 0.42;
  w.session->notify();
  settle(w.scene);
  QQuickItem* ring = w.scene.item("context-meter-ring");
  ASSERT_NE(ring, nullptr);
  ASSERT_TRUE(ring->isVisible());
  EXPECT_FALSE(shown(w.scene, "context-card"));
  const QPointF c = ring->mapToScene(QPointF(ring->width() / 2, ring->height() / 2));
  QTest::mouseMove(w.scene.window(), c.toPoint());
  QTest::qWait(250);  // past the open delay
  settle(w.scene);
  ASSERT_TRUE(shown(w.scene, "context-card"));
  EXPECT_EQ(w.scene.item("context-card-usage")->property("text").toString(), "45% · 90.1k/200k");
  EXPECT_EQ(w.scene.item("context-card-cost")->property("text").toString(), "USD 0.42");
  shoot(w.scene, "context-card");
  ASSERT_TRUE(w.scene.click("compact-context"));
  ASSERT_EQ(w.user_items(), 1u);
  EXPECT_EQ(w.session->items.back().as<item::User>()->text, "/compact");
}

TEST(PopoverWindow, TheDockShowsTheViewsStash) {
  Window w;
  ASSERT_TRUE(w.scene.ok()) << w.scene.error().toStdString();
  ASSERT_TRUE(w.scene.click("composer-input"));
  for (const char* c = "an idea"; *c; ++c) QTest::keyClick(w.scene.window(), *c);
  QTest::keyClick(w.scene.window(), Qt::Key_S, Qt::ControlModifier);
  settle(w.scene);
  EXPECT_EQ(w.model->composer().text(), "");
  ASSERT_EQ(w.model->stash().entries().size(), 1u);
  ASSERT_TRUE(shown(w.scene, "stash-badge"));
  ASSERT_TRUE(w.scene.click("stash-badge"));
  settle(w.scene);
  EXPECT_TRUE(w.model->stash().is_open());
  ASSERT_TRUE(shown(w.scene, "stashed:0"));
  ASSERT_TRUE(w.scene.click("stashed:0"));
  settle(w.scene);
  EXPECT_EQ(w.model->composer().text(), "an idea");
  EXPECT_TRUE(w.model->stash().entries().empty());
}

using StripWindow = test::ListeningWorkspace;

// A new thread in `project`, once the project's git facts have arrived from the jobs; null if they
// never do.
Session* draft_with_git_facts(Workspace& ws, jobs::Jobs& jobs, const std::filesystem::path& project) {
  Session* draft = ws.new_thread(*ws.find_project(project.string()));
  const bool arrived = QTest::qWaitFor(
      [&] {
        jobs.wait_idle();
        return ws.projects()[*ws.find_project(project.string())].git.has_value();
      },
      60000);
  return arrived ? draft : nullptr;
}

// The strip sits at the bottom of the window: its popovers open upward, into the window, not
// below the strip and out of it.
TEST_F(StripWindow, ItsPopoversOpenUpwardFromTheirButton) {
  const auto app = root.path() / "app";
  std::filesystem::create_directories(app);
  git::RunOptions quiet;
  ASSERT_TRUE(git::run(app.string(), {"init", "-q", "-b", "main"}, quiet));
  ASSERT_TRUE(git::run(
      app.string(),
      {"-c", "user.name=t", "-c", "user.email=t@example.com", "commit", "-q", "--allow-empty", "-m", "start"}, quiet));
  AppState state;
  state.projects = {{app, "app", 1}};
  write_state(state);
  auto ws = start_listening();
  Session* draft = draft_with_git_facts(*ws, jobs, app);
  ASSERT_NE(draft, nullptr) << "the project's git facts never arrived";
  Window w(ws.get(), draft);
  ASSERT_TRUE(w.scene.ok()) << w.scene.error().toStdString();
  w.model->refresh();
  settle(w.scene);
  struct Case {
    const char* button;
    const char* popover;
    bool right_aligned;
  } cases[] = {{"strip-workspace", "workspace-popover", false}, {"strip-branch", "branch-popover", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.popover);
    ASSERT_TRUE(w.scene.click(c.button));
    settle(w.scene);
    QQuickItem* button = w.scene.item(c.button);
    QQuickItem* popover = w.scene.item(c.popover);
    ASSERT_NE(popover, nullptr);
    ASSERT_TRUE(popover->isVisible());
    const QRectF b = button->mapRectToScene(QRectF(0, 0, button->width(), button->height()));
    const QRectF p = popover->mapRectToScene(QRectF(0, 0, popover->width(), popover->height()));
    EXPECT_LE(p.bottom(), b.top()) << "the popover ends above its button";
    EXPECT_GE(p.top(), 0) << "and stays inside the window";
    if (c.right_aligned) {
      EXPECT_NEAR(p.right(), b.right(), 1);
    } else {
      EXPECT_NEAR(p.left(), b.left(), 1);
    }
    shoot(w.scene, QStringLiteral("strip-") + c.popover);
    ASSERT_TRUE(w.scene.click(c.button));  // closes it again
    settle(w.scene);
  }
}

TEST_F(StripWindow, TheWorkspacePopoverOffersThePreviousWorktree) {
  const auto app = root.path() / "app", tree = root.path() / "wt-old";
  std::filesystem::create_directories(app);
  std::filesystem::create_directories(tree);
  git::RunOptions quiet;
  ASSERT_TRUE(git::run(app.string(), {"init", "-q", "-b", "main"}, quiet));
  ASSERT_TRUE(git::run(
      app.string(),
      {"-c", "user.name=t", "-c", "user.email=t@example.com", "commit", "-q", "--allow-empty", "-m", "start"}, quiet));
  AppState state;
  state.projects = {{app, "app", 1}};
  write_state(state);
  SavedThread t = qc::test::thread_record("old", app.string());
  t.worktree = Worktree{tree, "feat/previous-idea", app};
  write_thread(t);
  auto ws = start_listening();
  Session* draft = draft_with_git_facts(*ws, jobs, app);
  ASSERT_NE(draft, nullptr) << "the project's git facts never arrived";

  Window w(ws.get(), draft);
  ASSERT_TRUE(w.scene.ok()) << w.scene.error().toStdString();
  w.model->refresh();
  settle(w.scene);
  ASSERT_TRUE(shown(w.scene, "strip-workspace"));
  ASSERT_TRUE(w.scene.click("strip-workspace"));
  settle(w.scene);
  ASSERT_TRUE(shown(w.scene, "workspace-popover"));
  ASSERT_TRUE(shown(w.scene, "workspace-previous"));
  shoot(w.scene, "workspace-popover");
  ASSERT_TRUE(w.scene.click("workspace-previous"));
  settle(w.scene);
  ASSERT_TRUE(draft->worktree);
  EXPECT_EQ(draft->worktree->branch, "feat/previous-idea");
  EXPECT_FALSE(shown(w.scene, "workspace-popover"));
  EXPECT_EQ(w.scene.item("strip-workspace")->property("label").toString(), "Current worktree");

  // Once the thread has started, its controls say where it runs but open nothing.
  w.settings.composer_context = true;
  draft->items.push_back({item::User{"go", {}, 1}});
  draft->notify();
  settle(w.scene);
  ASSERT_TRUE(shown(w.scene, "strip-workspace"));
  EXPECT_EQ(w.scene.item("strip-workspace")->property("label").toString(), "Worktree");
  EXPECT_EQ(w.scene.item("strip-workspace")->property("tooltip").toString(), "Worktree");
  ASSERT_TRUE(w.scene.click("strip-workspace"));
  settle(w.scene);
  EXPECT_FALSE(w.model->open_popover());
  ASSERT_TRUE(w.scene.click("strip-branch"));
  EXPECT_EQ(w.model->open_popover(), ComposerPopover::Branch) << "the branch is still a choice";
}

}  // namespace
}  // namespace qc::chat
