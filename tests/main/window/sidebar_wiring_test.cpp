// The sidebar's requests in the window: a real sidebar over a real workspace in an offscreen
// window, its controls pressed by element id, and what the frame (and the chat views) do with
// each request.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include "main/window/program_window.h"
#include "settings/settings_service.h"
#include "store/settings_store.h"
#include "toolkit/action_handler.h"
#include "ui/sidebar/legacy_project_menu.h"
#include "ui/sidebar/sidebar_fixture.h"
#include "ui/workspace/frame_model.h"

namespace qc::ui {
namespace {

class SidebarWiring : public sidebar::test::SidebarFixture {
 protected:
  std::unique_ptr<test::ProgramWindow> window;
  FrameModel* frame = nullptr;
  // The window's sidebar, made by its feature with the fixture's services.
  sidebar::SidebarModel* sb = nullptr;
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
    window.reset();
    SidebarFixture::TearDown();
  }

  void open() {
    model.reset();  // the window's sidebar stands in for the fixture's
    test::ProgramWindowOptions options;
    options.sidebar = sidebar_services();
    window = std::make_unique<test::ProgramWindow>(*ws, jobs, bound_keys, options);
    ASSERT_TRUE(window->ok()) << window->error().toStdString();
    frame = &window->frame();
    sb = window->sidebar();
    ASSERT_TRUE(sb);
    frame->set_settings([] { return FrameSettings{}; });
    sb->rebuild();
    settle();
  }
  testing::FrameScene& scene() { return window->scene(); }
  void settle() { scene().settle(); }
  bool shown(const QString& name) { return scene().shown(name); }
  bool click(const QString& name) { return scene().click(name); }
  bool palette_open() { return window->palette() && window->palette()->is_open(); }
  palette::CommandPalette* command_palette() { return window->palette() ? window->palette()->palette() : nullptr; }
  SettingsView* settings_window() { return window->settings_window(); }
  bool settings_open() { return settings_window() && settings_window()->is_open(); }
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
  sb->row_actions().customSnooze(id(older));
  settle();
  ASSERT_TRUE(window->snooze_form());
  EXPECT_TRUE(shown("custom-snooze"));
  window->sidebar_feature()->snooze_dialog().close();
  settle();
  EXPECT_FALSE(window->snooze_form());
  frame->trigger(ChooseSnoozeTime({ws->thread_key(newer)}));
  settle();
  EXPECT_TRUE(window->snooze_form());
  window->sidebar_feature()->snooze_dialog().close();
  emit sb->customSnoozeRequested({QStringLiteral("no-such-thread")});
  EXPECT_FALSE(window->snooze_form()) << "nothing to snooze, no dialog";

  // The scope picker's settings button: the settings page at that project.
  sb->header().toggleScopePicker();
  settle();
  ASSERT_TRUE(click(QStringLiteral("scope-settings-%1").arg(api)));
  EXPECT_TRUE(settings_open());
  EXPECT_EQ(settings_window()->page_title(), "General");
  EXPECT_EQ(settings_window()->project().toStdString(), ws->projects()[api].name) << "scoped by the project's name";
  EXPECT_TRUE(shown("settings-host"));
  frame->trigger<actions::OpenSettings>();
  EXPECT_FALSE(settings_open());
  EXPECT_EQ(settings_window()->project().toStdString(), ws->projects()[api].name) << "closing keeps the scope";
  settle();

  // The header's add-project button: the palette, afresh, on its new-project page.
  ASSERT_TRUE(click("add-project"));
  EXPECT_TRUE(palette_open());
  ASSERT_TRUE(command_palette());
  EXPECT_EQ(command_palette()->current_page().kind, palette::PalettePage::Kind::Sources);
  EXPECT_TRUE(shown("palette-host"));
  frame->trigger(OpenPalette("theme"));
  sb->header().addProject();
  ASSERT_TRUE(command_palette());
  EXPECT_EQ(command_palette()->current_page().kind, palette::PalettePage::Kind::Sources)
      << "an open palette turns to the new-project page";
}

// The header's new-thread button with two projects opens the palette's project list even where the
// grouping setting lets Ctrl+N start a thread at once; with Shift it starts one in place.
// A row menu's command on the selection: the ones that act on it at once end it, the others
// leave it as it was.
TEST_F(SidebarWiring, RowCommandsThatActOnTheSelectionEndIt) {
  open();
  const std::vector<std::uint64_t> both{ws->thread_key(older), ws->thread_key(newer)};
  const auto run = [&](MenuCommand command) {
    MenuAction action;
    action.command = command;
    action.threads = both;
    window->sidebar_feature()->run_row_command(action);
  };
  struct Case {
    MenuCommand command;
    bool ends;
  } cases[] = {{MenuCommand::MarkUnread, true}, {MenuCommand::UnpinThreads, true}, {MenuCommand::WakeThread, false}};
  for (const Case& c : cases) {
    sb->state().selection = both;
    run(c.command);
    EXPECT_EQ(sb->state().selection.empty(), c.ends) << int(c.command);
  }
}

TEST_F(SidebarWiring, NewThreadButtonOpensTheProjectListTheSidebarChose) {
  settings_store::reset_for_tests();
  settings::SettingsService(jobs).update([](Settings& s) { s.legacy_sidebar = true; });
  open();
  const std::size_t before = ws->threads().size();
  ASSERT_TRUE(click("new-thread"));
  ASSERT_TRUE(command_palette());
  EXPECT_EQ(command_palette()->current_page().kind, palette::PalettePage::Kind::NewThread);
  EXPECT_EQ(ws->threads().size(), before) << "no thread before a project is chosen";
  window->palette()->close();
  settle();
  // Shift-click starts the thread at once.
  ASSERT_TRUE(scene().click("new-thread", Qt::LeftButton, Qt::ShiftModifier));
  EXPECT_FALSE(palette_open());
  EXPECT_EQ(ws->threads().size(), before + 1);
  settings_store::reset_for_tests();
}

// A project that still has threads warns first; each "Delete anyway" asks, and only a confirmed
// question removes it.
TEST_F(SidebarWiring, RemovingAProjectAsksThenRemovesOnlyOnConfirm) {
  open();
  const std::string path = ws->projects()[app].path;
  const std::string gone = older->id, kept = newer->id;
  const auto listed = [&] { return ws->find_project(path).has_value(); };
  sb->projects().runProjectCommand(int(sidebar::ProjectCommand::Remove), int(app));
  settle();
  EXPECT_FALSE(shown("confirm-dialog")) << "not asked before the warning's button";
  ASSERT_EQ(toasts.size(), 1u);
  const WorkspaceToast warning = toasts[0];
  EXPECT_EQ(warning.kind, "warning");
  EXPECT_EQ(warning.title, "Project is not empty");
  EXPECT_EQ(warning.message, "Delete all threads in this project before removing it.");
  ASSERT_TRUE(warning.button && warning.button->run);
  EXPECT_EQ(warning.button->id, "delete-anyway");
  EXPECT_EQ(warning.button->label, "Delete anyway");
  EXPECT_TRUE(warning.button->danger);

  warning.button->run();
  settle();
  ASSERT_TRUE(shown("confirm-dialog"));
  EXPECT_EQ(frame->confirm_dialog_model()->title().toStdString(), "Remove project \"app\" and delete its 1 thread?");
  EXPECT_TRUE(frame->confirm_dialog_model()->destructive());
  ASSERT_TRUE(click("confirm-dialog-cancel"));
  EXPECT_TRUE(listed()) << "cancelled: the project stays";

  warning.button->run();  // the same button asks again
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
  sb->projects().runProjectCommand(int(sidebar::ProjectCommand::Remove), int(app));
  settle();
  ASSERT_EQ(toasts.size(), 1u);
  ASSERT_TRUE(toasts[0].button);
  toasts[0].button->run();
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
  ASSERT_EQ(sb->thread_order().front(), newer);
  const auto order = frame->thread_order();
  ASSERT_EQ(order.size(), sb->thread_order().size());
  for (std::size_t i = 0; i < order.size(); ++i)
    EXPECT_EQ(order[i].thread, ws->thread_key(sb->thread_order()[i])) << i;
  ws->focus_thread(app, older);
  EXPECT_TRUE(frame->numberKey(Qt::Key_1, Qt::ControlModifier));
  EXPECT_EQ(ws->active(), newer);

  frame->set_hint_delay_ms(1);
  frame->modifiersChanged(Qt::ControlModifier);
  QTRY_VERIFY_WITH_TIMEOUT(sb->shortcut_hints(), 1000);
  frame->modifiersChanged(Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_FALSE(sb->shortcut_hints());
}

TEST_F(SidebarWiring, DoubleClickRenamesInTheRowUnlessTheSettingsPageIsOpen) {
  open();
  sb->clickRow(id(older), 0, 2);
  EXPECT_EQ(sb->rename().renaming_id(), id(older));
  EXPECT_FALSE(frame->header().renaming()) << "the row renames, not the header";
  sb->rename().cancelRename();
  frame->header().cancelRename();

  ws->focus_thread(api, newer);
  frame->trigger<actions::OpenSettings>();
  settle();
  sb->clickRow(id(older), 0, 2);
  EXPECT_TRUE(sb->rename().renaming_id().isEmpty()) << "the row is hidden under the settings page";
  ASSERT_TRUE(frame->header().renaming());
  EXPECT_EQ(frame->header().rename_key(), ws->thread_key(older));
  EXPECT_EQ(ws->active(), older) << "the thread opens first, its header renames";
}

// The menu closes before its choice runs: the keys go where the choice puts them, else back to
// the composer.
TEST_F(SidebarWiring, TheRowMenusChoiceKeepsTheKeysItGave) {
  open();
  ws->focus_thread(app, older);
  settle();
  auto choose = [&](const std::string& label) {
    sb->hover().rightPressed(id(older));
    settle();
    const std::vector<std::string> labels = menu_labels();
    const auto at = std::find(labels.begin(), labels.end(), label);
    ASSERT_NE(at, labels.end()) << label;
    ASSERT_TRUE(click(QStringLiteral("menu-item-%1").arg(at - labels.begin())));
    settle();
  };
  auto focused = [&] {
    QQuickItem* f = scene().window()->activeFocusItem();
    return f ? f->objectName().toStdString() : std::string();
  };
  choose("Rename thread");
  ASSERT_EQ(sb->rename().renaming_id(), id(older));
  EXPECT_EQ(focused(), "rename-input");
  sb->rename().cancelRename();
  frame->header().cancelRename();
  settle();

  choose("Pin thread");
  EXPECT_EQ(focused(), "composer-input");
}

// A rename in the row ends by Enter or Escape: its field goes, and the keys go back to the
// composer rather than staying on the row, where typing reached nothing.
TEST_F(SidebarWiring, TheKeysGoBackToTheComposerWhenARowRenameEnds) {
  open();
  ws->focus_thread(app, older);
  settle();
  auto focused = [&] {
    QQuickItem* f = scene().window()->activeFocusItem();
    return f ? f->objectName().toStdString() : std::string();
  };
  struct Case {
    const char* name;
    Qt::Key key;
    std::string title;
  };
  for (const Case& c : {Case{"Enter keeps the new title", Qt::Key_Return, "Older x"},
                        Case{"Escape keeps the old one", Qt::Key_Escape, "Older x"}}) {
    SCOPED_TRACE(c.name);
    sb->clickRow(id(older), 0, 2);
    settle();
    ASSERT_EQ(focused(), "rename-input");
    QTest::keyClick(scene().window(), Qt::Key_End);
    scene().type(" x");
    scene().key(c.key);
    settle();
    EXPECT_TRUE(sb->rename().renaming_id().isEmpty());
    EXPECT_EQ(older->title, c.title);
    EXPECT_TRUE(QTest::qWaitFor([&] { return focused() == "composer-input"; }, 5000)) << "the keys are on " << focused();
  }
}

TEST_F(SidebarWiring, GroupedRowsOpenTheGroupedMenu) {
  grouped = true;
  open();
  ASSERT_TRUE(sb->grouped());
  sb->hover().rightPressed(id(older));
  settle();
  const std::vector<std::string> want = [&] {
    std::vector<std::string> out;
    for (const auto& e : window->sidebar_feature()->row_menu(*older, {}, true).entries) out.push_back(e.label);
    return out;
  }();
  EXPECT_EQ(menu_labels(), want);
  std::vector<std::string> sectioned;
  for (const auto& e : window->sidebar_feature()->row_menu(*older, {}, false).entries) sectioned.push_back(e.label);
  ASSERT_NE(want, sectioned) << "the fixture must tell the two menus apart";

  // Its "Project settings" opens the settings page at the thread's project.
  const auto at = std::find(want.begin(), want.end(), "Project settings");
  ASSERT_NE(at, want.end());
  ASSERT_TRUE(click(QStringLiteral("menu-item-%1").arg(at - want.begin())));
  EXPECT_TRUE(settings_open());
  EXPECT_TRUE(settings_window()->project().isEmpty()) << "the thread menu's entry keeps the scope";
}

TEST_F(SidebarWiring, ComposerFocusAndRevealGoToTheShownThreadsView) {
  open();
  ws->focus_thread(app, older);
  settle();
  sb->activateRow(id(newer));  // opens it and asks for its composer
  settle();
  // The keys are in the composer of the view of the thread just opened, not of another view.
  QQuickItem* focused = scene().window()->activeFocusItem();
  ASSERT_TRUE(focused);
  EXPECT_EQ(focused->objectName(), "composer-input");
  QQuickItem* view = focused;
  while (view && view->objectName() != "chat-view") view = view->parentItem();
  ASSERT_TRUE(view);
  EXPECT_EQ(view->property("session").value<QObject*>(), newer);

  chat::ChatPane* older_chat = window->chat(older);
  chat::ChatPane* newer_chat = window->chat(newer);
  ASSERT_TRUE(older_chat && newer_chat);
  QSignalSpy older_reveal(older_chat, &chat::ChatPane::revealRequested);
  QSignalSpy newer_reveal(newer_chat, &chat::ChatPane::revealRequested);
  frame->trigger(RevealItem(older->id, 0));
  EXPECT_TRUE(older_reveal.isEmpty() && newer_reveal.isEmpty()) << "a thread not shown scrolls nothing";
  emit sb->revealItem(id(newer), 0);
  EXPECT_TRUE(older_reveal.isEmpty());
  ASSERT_EQ(newer_reveal.size(), 1);
  EXPECT_EQ(newer_reveal[0][0].toInt(), 0);
}

// The search key: from the settings page with the sidebar hidden, or from the chat, the keys
// end up in the sidebar's search field with the sidebar shown.
TEST_F(SidebarWiring, FocusSearchShowsTheSidebarAndFocusesItsSearchField) {
  open();
  QQuickItem* search = scene().item("sidebar-search");
  ASSERT_TRUE(search);
  struct Case {
    const char* name;
    bool settings_open;
    bool sidebar_open;
  } cases[] = {{"from the settings page, sidebar hidden", true, false},
               {"from the chat, sidebar shown", false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (settings_open() != c.settings_open) frame->trigger<actions::OpenSettings>();
    if (frame->sidebar_open() != c.sidebar_open) frame->toggleSidebar();
    scene().item("workspace")->forceActiveFocus();
    settle();
    ASSERT_FALSE(search->hasActiveFocus());
    EXPECT_TRUE(toolkit::deliver_action(scene().item("workspace"), actions::FocusSearch(), nullptr));
    settle();
    EXPECT_FALSE(settings_open());
    EXPECT_TRUE(frame->sidebar_open());
    EXPECT_TRUE(shown("sidebar-search"));
    EXPECT_TRUE(search->hasActiveFocus());
  }
}

}  // namespace
}  // namespace qc::ui
