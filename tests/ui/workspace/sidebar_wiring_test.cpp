// The sidebar's requests in the window: a real sidebar over a real workspace in an offscreen
// window, its controls pressed by element id, and what the frame (and the chat views) do with
// each request.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include "settings/settings_service.h"
#include "store/settings_store.h"
#include "toolkit/action_handler.h"
#include "ui/metal/qml_scene.h"
#include "ui/sidebar/legacy_project_menu.h"
#include "ui/sidebar/sidebar_fixture.h"
#include "ui/workspace/chat_views.h"
#include "ui/workspace/frame_model.h"

namespace qc::ui {
namespace {

using metal::testing::QmlScene;

const QByteArray kScene = R"QML(
import QtQuick
import QtQuick.Window
import Quorline.Workspace

Window {
    width: 1200; height: 800
    Workspace { anchors.fill: parent }
}
)QML";

class SidebarWiring : public sidebar::test::SidebarFixture {
 protected:
  std::unique_ptr<QmlScene> scene;
  FrameModel* frame = nullptr;
  std::size_t app = 0, api = 0;
  Session* older = nullptr;  // in the first project, talked to long ago
  Session* newer = nullptr;  // in the second project, talked to just now

  void SetUp() override {
    SidebarFixture::SetUp();
    app = project("app");
    api = project("api");
    older = thread(app, "Older", wall - 90'000);
    newer = thread(api, "Newer", wall - 1'000);
  }
  void TearDown() override {
    scene.reset();
    SidebarFixture::TearDown();
  }

  void open() {
    scene = std::make_unique<QmlScene>(kScene);
    ASSERT_TRUE(scene->ok()) << scene->error().toStdString();
    QQuickItem* view = scene->item("workspace");
    ASSERT_TRUE(view);
    frame = qobject_cast<FrameModel*>(view->property("frame").value<QObject*>());
    ASSERT_TRUE(frame);
    frame->set_settings([] { return FrameSettings{}; });
    view->setProperty("workspace", QVariant::fromValue<QObject*>(ws.get()));
    view->setProperty("sidebar", QVariant::fromValue<QObject*>(model.get()));
    ASSERT_EQ(frame->sidebar(), model.get());
    model->rebuild();
    settle();
  }
  void settle() {
    QTest::qWait(20);
    (void)QQuickTest::qWaitForPolish(scene->window());
  }
  bool shown(const QString& name) {
    QQuickItem* i = scene->item(name);
    return i && i->isVisible();
  }
  bool click(const QString& name) {
    const bool ok = scene->click(name);
    settle();
    return ok;
  }
  std::vector<std::string> menu_labels() {
    std::vector<std::string> out;
    if (MenuListModel* m = frame->header_menu_model())
      for (const auto& e : m->menu().entries) out.push_back(e.label);
    return out;
  }
};

TEST_F(SidebarWiring, SnoozeSettingsAndAddProjectOpenTheWindowsDialogs) {
  open();
  // "Custom…" in a row's snooze menu, and the workspace's own request for the dialog.
  model->customSnooze(id(older));
  settle();
  ASSERT_TRUE(frame->snooze_dialog_model());
  EXPECT_TRUE(shown("custom-snooze"));
  frame->closeSnoozeDialog();
  settle();
  EXPECT_FALSE(frame->snooze_dialog_model());
  emit ws->customSnoozeRequested({quint64(ws->thread_key(newer))});
  settle();
  EXPECT_TRUE(frame->snooze_dialog_model());
  frame->closeSnoozeDialog();
  frame->customSnooze({QStringLiteral("no-such-thread")});
  EXPECT_FALSE(frame->snooze_dialog_model()) << "nothing to snooze, no dialog";

  // The scope picker's settings button: the settings page at that project.
  model->toggleScopePicker();
  settle();
  ASSERT_TRUE(click(QStringLiteral("scope-settings-%1").arg(api)));
  EXPECT_TRUE(frame->settings_open());
  EXPECT_EQ(frame->settings_page(), "General");
  EXPECT_EQ(frame->settings_project().toStdString(), ws->projects()[api].path);
  EXPECT_TRUE(shown("settings-host"));
  frame->toggleSettings();
  EXPECT_TRUE(frame->settings_project().isEmpty()) << "the next opening is not scoped";
  settle();

  // The header's add-project button: the palette, afresh, on its new-project page.
  ASSERT_TRUE(click("add-project"));
  EXPECT_TRUE(frame->palette_open());
  ASSERT_TRUE(frame->command_palette());
  EXPECT_EQ(frame->command_palette()->current_page().kind, palette::PalettePage::Kind::Sources);
  EXPECT_TRUE(shown("palette-host"));
  frame->openPalette("theme");
  model->addProject();
  ASSERT_TRUE(frame->command_palette());
  EXPECT_EQ(frame->command_palette()->current_page().kind, palette::PalettePage::Kind::Sources)
      << "an open palette turns to the new-project page";
}

// The header's new-thread button with two projects opens the palette's project list even where the
// grouping setting lets Ctrl+N start a thread at once; with Shift it starts one in place.
TEST_F(SidebarWiring, NewThreadButtonOpensTheProjectListTheSidebarChose) {
  settings_store::reset_for_tests();
  settings::SettingsService(jobs).update([](Settings& s) { s.legacy_sidebar = true; });
  open();
  const std::size_t before = ws->threads().size();
  ASSERT_TRUE(click("new-thread"));
  ASSERT_TRUE(frame->command_palette());
  EXPECT_EQ(frame->command_palette()->current_page().kind, palette::PalettePage::Kind::NewThread);
  EXPECT_EQ(ws->threads().size(), before) << "no thread before a project is chosen";
  frame->closePalette();
  model->newThread(true);
  settle();
  EXPECT_FALSE(frame->palette_open());
  EXPECT_EQ(ws->threads().size(), before + 1);
  settings_store::reset_for_tests();
}

TEST_F(SidebarWiring, RemovingAProjectAsksThenRemovesOnlyOnConfirm) {
  open();
  const std::string path = ws->projects()[app].path;
  const std::string gone = older->id, kept = newer->id;
  const auto listed = [&] { return ws->find_project(path).has_value(); };
  model->runProjectCommand(int(sidebar::ProjectCommand::Remove), int(app));
  settle();
  ASSERT_TRUE(shown("confirm-dialog"));
  EXPECT_NE(frame->confirm_dialog_model()->title().indexOf("Remove project"), -1);
  EXPECT_TRUE(frame->confirm_dialog_model()->destructive());
  ASSERT_TRUE(click("confirm-dialog-cancel"));
  EXPECT_TRUE(listed()) << "cancelled: the project stays";

  model->runProjectCommand(int(sidebar::ProjectCommand::Remove), int(app));
  settle();
  ASSERT_TRUE(click("confirm-dialog-confirm"));
  EXPECT_FALSE(listed());
  EXPECT_EQ(ws->find_thread(gone), nullptr) << "its threads go with it";
  EXPECT_NE(ws->find_thread(kept), nullptr);
}

TEST_F(SidebarWiring, TheWorktreeQuestionsCancelRemovesTheProjectAndKeepsTheWorktree) {
  const auto wt = root.path() / "wt-older";
  std::filesystem::create_directories(wt);
  older->worktree = Worktree{wt, "feature", root.path() / "app"};
  open();
  const std::string path = ws->projects()[app].path;
  model->runProjectCommand(int(sidebar::ProjectCommand::Remove), int(app));
  settle();
  ASSERT_TRUE(click("confirm-dialog-confirm"));
  ASSERT_TRUE(shown("confirm-dialog")) << "the worktree is asked about next";
  EXPECT_EQ(frame->confirm_dialog_model()->title(), "Delete the project's 1 worktree too?");
  EXPECT_TRUE(ws->find_project(path)) << "nothing goes before the last answer";
  ASSERT_TRUE(click("confirm-dialog-cancel"));
  EXPECT_FALSE(ws->find_project(path));
  EXPECT_TRUE(std::filesystem::exists(wt));
}

TEST_F(SidebarWiring, KeysWalkTheSidebarsOrderAndItsHintsFollowCtrl) {
  open();
  // Project order would put "Older" first; the sidebar's inbox puts the newest first.
  ASSERT_EQ(model->thread_order().front(), newer);
  const auto order = frame->thread_order();
  ASSERT_EQ(order.size(), model->thread_order().size());
  for (std::size_t i = 0; i < order.size(); ++i)
    EXPECT_EQ(order[i].thread, ws->thread_key(model->thread_order()[i])) << i;
  ws->focus_thread(app, older);
  EXPECT_TRUE(frame->numberKey(Qt::Key_1, Qt::ControlModifier));
  EXPECT_EQ(ws->active(), newer);

  frame->set_hint_delay_ms(1);
  frame->modifiersChanged(Qt::ControlModifier);
  QTRY_VERIFY_WITH_TIMEOUT(model->shortcut_hints(), 1000);
  frame->modifiersChanged(Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_FALSE(model->shortcut_hints());
}

TEST_F(SidebarWiring, DoubleClickRenamesInTheRowUnlessTheSettingsPageIsOpen) {
  open();
  model->clickRow(id(older), 0, 2);
  EXPECT_EQ(model->renaming_id(), id(older));
  EXPECT_TRUE(frame->rename_from_sidebar());
  model->cancelRename();
  frame->cancelRename();

  ws->focus_thread(api, newer);
  frame->toggleSettings();
  settle();
  model->clickRow(id(older), 0, 2);
  EXPECT_TRUE(model->renaming_id().isEmpty()) << "the row is hidden under the settings page";
  ASSERT_TRUE(frame->renaming());
  EXPECT_FALSE(frame->rename_from_sidebar());
  EXPECT_EQ(frame->rename_key(), ws->thread_key(older));
  EXPECT_EQ(ws->active(), older) << "the thread opens first, its header renames";
}

TEST_F(SidebarWiring, GroupedRowsOpenTheGroupedMenu) {
  grouped = true;
  open();
  ASSERT_TRUE(model->grouped());
  model->rightPressed(id(older));
  settle();
  const std::vector<std::string> want = [&] {
    std::vector<std::string> out;
    for (const auto& e : frame->row_menu(*older, {}, true).entries) out.push_back(e.label);
    return out;
  }();
  EXPECT_EQ(menu_labels(), want);
  std::vector<std::string> sectioned;
  for (const auto& e : frame->row_menu(*older, {}, false).entries) sectioned.push_back(e.label);
  ASSERT_NE(want, sectioned) << "the fixture must tell the two menus apart";

  // Its "Project settings" opens the settings page at the thread's project.
  const auto at = std::find(want.begin(), want.end(), "Project settings");
  ASSERT_NE(at, want.end());
  ASSERT_TRUE(click(QStringLiteral("menu-item-%1").arg(at - want.begin())));
  EXPECT_TRUE(frame->settings_open());
  EXPECT_EQ(frame->settings_project().toStdString(), ws->projects()[app].path);
}

TEST_F(SidebarWiring, ComposerFocusAndRevealGoToTheShownThreadsView) {
  open();
  ws->focus_thread(app, older);
  settle();
  model->activateRow(id(newer));  // opens it and asks for its composer
  settle();
  // The keys are in the composer of the view of the thread just opened, not of another view.
  QQuickItem* focused = scene->window()->activeFocusItem();
  ASSERT_TRUE(focused);
  EXPECT_EQ(focused->objectName(), "composer-input");
  QQuickItem* view = focused;
  while (view && view->objectName() != "chat-view") view = view->parentItem();
  ASSERT_TRUE(view);
  EXPECT_EQ(view->property("session").value<QObject*>(), newer);

  auto* views = scene->root()->findChild<ChatViews*>();
  ASSERT_TRUE(views);
  QSignalSpy reveal(views, &ChatViews::itemRevealRequested);
  views->revealItem(id(older), 0);
  EXPECT_TRUE(reveal.isEmpty()) << "a thread not shown scrolls nothing";
  emit model->revealItem(id(newer), 0);
  ASSERT_EQ(reveal.size(), 1);
  EXPECT_EQ(reveal[0][0].value<QObject*>(), newer);
  EXPECT_EQ(reveal[0][1].toInt(), 0);
}

// The search key: from the settings page with the sidebar hidden, or from the chat, the keys
// end up in the sidebar's search field with the sidebar shown.
TEST_F(SidebarWiring, FocusSearchShowsTheSidebarAndFocusesItsSearchField) {
  open();
  QQuickItem* search = scene->item("sidebar-search");
  ASSERT_TRUE(search);
  struct Case {
    const char* name;
    bool settings_open;
    bool sidebar_open;
  } cases[] = {{"from the settings page, sidebar hidden", true, false},
               {"from the chat, sidebar shown", false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (frame->settings_open() != c.settings_open) frame->toggleSettings();
    if (frame->sidebar_open() != c.sidebar_open) frame->toggleSidebar();
    scene->item("workspace")->forceActiveFocus();
    settle();
    ASSERT_FALSE(search->hasActiveFocus());
    EXPECT_TRUE(toolkit::deliver_action(scene->item("workspace"), actions::FocusSearch(), nullptr));
    settle();
    EXPECT_FALSE(frame->settings_open());
    EXPECT_TRUE(frame->sidebar_open());
    EXPECT_TRUE(shown("sidebar-search"));
    EXPECT_TRUE(search->hasActiveFocus());
  }
}

}  // namespace
}  // namespace qc::ui
