// The chat header and the window's title follow the open thread's title when only the thread
// changes (a title made from the first message, a generated one): nothing else of the workspace
// moves then, and the header used to keep the old title until something did.
#include <gtest/gtest.h>

#include "actions/actions.h"
#include "actions/key_bindings.h"
#include "ui/workspace/frame_scene.h"
#include "workspace/workspace_fixture.h"

namespace qc::ui {
namespace {

class HeaderTitleTest : public test::WorkspaceFixture {
 protected:
  std::filesystem::path project = root.path() / "app";
  std::unique_ptr<Workspace> ws;
  std::unique_ptr<settings::SettingsService> settings_service;
  toolkit::ActionRegistry registry;
  toolkit::KeyMap keys;
  std::unique_ptr<testing::FrameScene> scene;

  void SetUp() override {
    std::filesystem::create_directories(project);
    actions::register_actions(registry);
    ASSERT_FALSE(actions::bind_key_bindings(keys));
    ws = start(project.string());
    settings_service = std::make_unique<settings::SettingsService>(jobs);
    scene = std::make_unique<testing::FrameScene>(ws.get(), settings_service.get(), &jobs, keys, registry,
                                                   [](FrameModel&) {});
    ASSERT_TRUE(scene->ok()) << scene->error().toStdString();
  }

  // What the header's title shows, in the form it has now.
  QString header_title() const {
    const char* id = scene->shown("thread-title") ? "thread-title-text" : "thread-title-plain";
    return scene->shown(id) ? scene->item(id)->property("text").toString() : QString();
  }
};

TEST_F(HeaderTitleTest, HeaderAndWindowFollowTheActiveThreadsOwnTitleChanges) {
  Session* active = ws->active();
  ASSERT_NE(active, nullptr);
  scene->settle();
  EXPECT_EQ(header_title(), QString::fromStdString(active->title));

  // The thread alone changes: its own signal is all there is.
  active->rename("Fix the login form");
  scene->settle();
  EXPECT_EQ(header_title(), "Fix the login form");
  EXPECT_TRUE(scene->window()->title().contains("Fix the login form")) << scene->window()->title().toStdString();

  // Another thread becomes active: the header follows it, and the first thread's changes no longer
  // reach the header.
  ws->new_thread(0);
  Session* second = ws->active();
  ASSERT_NE(second, active);
  second->rename("Second thread");
  scene->settle();
  EXPECT_EQ(header_title(), "Second thread");
  active->rename("Renamed behind the scenes");
  scene->settle();
  EXPECT_EQ(header_title(), "Second thread");
  EXPECT_FALSE(scene->window()->title().contains("behind the scenes"));
}

}  // namespace
}  // namespace qc::ui
