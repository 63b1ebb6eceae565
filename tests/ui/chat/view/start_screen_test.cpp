// The start screen of an empty thread: its texts and menu for the projects of the workspace, and
// its choices continuing the thread (with its model and draft) in another project or none.
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QTest>

#include "support/event_pump.h"
#include "ui/chat/view/chat_view.h"
#include "ui/chat/view/start_screen.h"
#include "ui/metal/qml_scene.h"
#include "window_helpers.h"
#include "workspace/workspace_fixture.h"

namespace qc::chat {
namespace {

ProjectEntry entry(std::string name, std::string path, std::optional<std::string> env = std::nullopt,
                   bool scratch = false) {
  ProjectEntry e;
  e.name = std::move(name);
  e.path = std::move(path);
  e.environment = env;
  e.environment_label = env;
  e.is_scratch = scratch;
  return e;
}

TEST(StartScreenFacts, LabelsAndMenuForTheThreadsFolder) {
  WorkspaceProjects projects;
  projects.entries = {entry("app", "/w/app"), entry("No project", "/data/scratch", std::nullopt, true),
                      entry("app", "/w/app", std::string("box")), entry("lib", "/w/lib/")};
  qc::test::ScopedEnv home("HOME", "/home/me");
  struct Case {
    std::string folder;
    std::optional<std::string> host;
    bool scratch;
    std::string label;
    std::vector<bool> checked;  // app, app · box, lib
  };
  const std::vector<Case> cases = {
      {"/w/app", std::nullopt, false, "app", {true, false, false}},
      {"/w/app", std::string("box"), false, "app", {false, true, false}},
      {"/w/lib", std::nullopt, false, "lib", {false, false, true}},  // a trailing "/" is the same folder
      {"/data/scratch", std::nullopt, true, "No project", {false, false, false}},
      {"/home/me/elsewhere", std::nullopt, false, "~/elsewhere", {false, false, false}},
      // A linked machine's folder is its own: this machine's home says nothing about it.
      {"/home/me/elsewhere", std::string("box"), false, "/home/me/elsewhere", {false, false, false}},
  };
  for (const auto& c : cases) {
    const StartScreenFacts f = start_screen_facts(projects, c.folder, c.host);
    EXPECT_EQ(f.scratch, c.scratch) << c.folder;
    EXPECT_EQ(f.scratch_checked, c.scratch) << c.folder;
    EXPECT_EQ(f.project_label, c.label) << c.folder;
    ASSERT_EQ(f.entries.size(), 3u) << "the scratch folder is no menu entry";
    EXPECT_EQ(f.entries[1].label, "app \u00b7 box");
    std::vector<bool> checked;
    for (const auto& e : f.entries) checked.push_back(e.checked);
    EXPECT_EQ(checked, c.checked) << c.folder;
  }
}

class StartScreenWorkspace : public qc::test::WorkspaceFixture {
 protected:
  std::filesystem::path app = root.path() / "app";
  std::filesystem::path lib = root.path() / "lib";
  std::filesystem::path scratch = root.path() / "scratch";
  std::unique_ptr<Workspace> w;

  void SetUp() override {
    qc::test::ensure_app();
    for (const auto& p : {app, lib, scratch}) std::filesystem::create_directories(p);
    AppState state;
    state.projects.push_back({app, "app", 1});
    state.projects.push_back({lib, "lib", 2});
    write_state(state);
    auto s = services();
    s.scratch_dir = [this] { return std::optional(scratch); };
    w = std::make_unique<Workspace>(std::nullopt, std::move(s));
    w->start();
    jobs.wait_idle();
  }
  void TearDown() override { jobs.wait_idle(); }
};

TEST_F(StartScreenWorkspace, ChoicesContinueTheThreadWithItsModelAndDraft) {
  Session* draft = w->new_thread(*w->find_project(app.string()));
  draft->model = "opus";
  draft->fast_mode = true;
  ChatView view;
  view.set_workspace(w.get());
  view.set_session(draft);
  view.composer().set_text("fix the parser");
  view.composer().add_attachments({app / "notes.md"});
  StartScreenModel model;
  model.setProperty("workspace", QVariant::fromValue<QObject*>(w.get()));
  model.setProperty("session", QVariant::fromValue<QObject*>(draft));
  model.setProperty("view", QVariant::fromValue<QObject*>(&view));
  EXPECT_EQ(model.headline().toStdString(), "What should we build in\u00a0");
  EXPECT_EQ(model.project_label().toStdString(), "app");
  const QList<ProjectMenuRow> rows = model.menu_rows();
  ASSERT_EQ(rows.size(), 5);  // No project, app, lib, separator, Add project
  EXPECT_EQ(rows[0].label, "No project");
  EXPECT_TRUE(rows[3].separator);
  EXPECT_EQ(rows[4].label, "Add project");
  int lib_row = -1;
  for (int i = 1; i < 3; ++i) {
    const ProjectMenuRow& r = rows[i];
    EXPECT_EQ(r.checked, r.label == "app") << "only the thread's own project is checked";
    if (r.label == "lib") lib_row = i;
  }
  ASSERT_GT(lib_row, 0);

  const std::string draft_id = draft->id;
  model.chooseMenuRow(lib_row);
  Session* moved = w->active();
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(moved->project, lib.string());
  EXPECT_EQ(moved->model, std::optional<std::string>("opus"));
  EXPECT_TRUE(moved->fast_mode);
  EXPECT_EQ(w->find_thread(draft_id), nullptr) << "the empty thread gave way";
  ChatView next;
  next.set_workspace(w.get());
  next.set_session(moved);
  EXPECT_EQ(next.composer().text(), "fix the parser");
  EXPECT_EQ(next.composer().attachments(), (std::vector<std::filesystem::path>{app / "notes.md"}));
  EXPECT_FALSE(w->take_carried_draft(moved->id)) << "a draft is taken once";

  // "or start without a project": the scratch folder becomes the "No project" project.
  StartScreenModel second;
  second.setProperty("workspace", QVariant::fromValue<QObject*>(w.get()));
  second.setProperty("session", QVariant::fromValue<QObject*>(moved));
  second.setProperty("view", QVariant::fromValue<QObject*>(&next));
  second.startWithoutProject();
  Session* loose = w->active();
  EXPECT_EQ(loose->project, scratch.string());
  const auto p = w->project_of(loose);
  ASSERT_TRUE(p);
  EXPECT_EQ(w->projects()[*p].name, "No project");
  second.setProperty("session", QVariant::fromValue<QObject*>(loose));
  EXPECT_TRUE(second.scratch());
  EXPECT_EQ(second.headline().toStdString(), "What should we work on?");
  EXPECT_TRUE(second.menu_rows()[0].checked);

  bool asked = false;
  QObject::connect(&second, &StartScreenModel::addProjectRequested, [&] { asked = true; });
  second.chooseMenuRow(second.menu_rows().size() - 1);
  EXPECT_TRUE(asked);
}

TEST_F(StartScreenWorkspace, AThreadWithItemsStaysWhereItIs) {
  Session* s = w->new_thread(*w->find_project(app.string()));
  s->items.push_back({item::User{"hello", {}, 1}});
  StartScreenModel model;
  model.setProperty("workspace", QVariant::fromValue<QObject*>(w.get()));
  model.setProperty("session", QVariant::fromValue<QObject*>(s));
  model.moveToProject(QString::fromStdString(lib.string()), "");
  EXPECT_EQ(w->active(), s);
  EXPECT_EQ(s->project, app.string());
}

TEST_F(StartScreenWorkspace, TheScreenInAWindowStartsWithoutAProject) {
  Session* draft = w->new_thread(*w->find_project(app.string()));
  // The agents here cannot start; the notice saying so is no part of this screen.
  draft->items.clear();
  draft->notify();
  metal::ThemeState theme;
  ChatPane pane(w.get(), draft, nullptr, nullptr);
  test::ChatScene scene(pane, 560, QUrl(QStringLiteral("qrc:/test/StartScene.qml")), &theme);
  ASSERT_TRUE(scene.ok()) << scene.error().toStdString();
  test::settle(scene);
  ASSERT_NE(scene.item("start-screen"), nullptr);
  EXPECT_TRUE(scene.item("start-screen")->isVisible());
  ASSERT_NE(scene.item("start-project"), nullptr);
  EXPECT_TRUE(scene.item("start-project")->isVisible());
  EXPECT_EQ(scene.item("start-project")->property("label").toString(), "app");
  test::shoot(scene, "start-screen");

  ASSERT_TRUE(scene.click("start-project"));
  QTest::qWait(50);
  ASSERT_NE(scene.item("project-menu-0"), nullptr) << "the project menu opens under the picker";
  test::shoot(scene, "start-screen-menu");
  ASSERT_TRUE(scene.click("project-menu-0"));  // "No project"
  Session* loose = w->active();
  ASSERT_NE(loose, draft);
  EXPECT_EQ(loose->project, scratch.string());
}

}  // namespace
}  // namespace qc::chat
