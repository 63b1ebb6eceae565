// The workspace frame in an offscreen window over a real workspace, driven by element id: the
// regions and their order, the project panel's threshold, the sidebar rail, the empty state,
// the header's menus against their model, the confirmation dialogs and the surface picker.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <QDir>
#include <QQmlAbstractUrlInterceptor>
#include <QQmlComponent>
#include <QQmlEngine>
#include <functional>
#include <mutex>
#include <set>
#include <fstream>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include "actions/actions.h"
#include "agents/core/message_sink.h"
#include "json/json.h"
#include "main/window/program_window.h"
#include "session/support/recorded_link.h"
#include "toolkit/action_handler.h"
#include "toolkit/open_popups.h"
#include "ui/sidebar/subagent_row_view.h"
#include "ui/sidebar/subagent_rows.h"
#include "ui/device/devices_feature.h"
#include "ui/device/floating_device.h"
#include "ui/project_panel/project_panel.h"
#include "ui/subagents/subagents_panel.h"
#include "ui/surfaces/surface_picker.h"
#include "support/theme_switch.h"
#include "ui/metal/qcolor_convert.h"
#include "ui/themes/palette.h"
#include "ui/workspace/thread_commands.h"
#include "workspace/snooze_presets.h"
#include "workspace/thread_status.h"
#include "workspace/workspace_fixture.h"
#include "workspace/workspace_git_actions.h"
#include "workspace/workspace_thread_actions.h"

namespace qc::ui {
namespace {

// An agent that takes every message, so an interrupt has someone to go to.
struct TakesEveryMessage : MessageSink {
  bool send(std::string) override { return true; }
};

// A just-made draft: no agent program runs here, so its failed start is taken back.
Session* fresh_draft(Workspace& ws) {
  Session* d = ws.new_thread(0);
  d->items.clear();
  d->status = SessionStatus::Starting;
  emit ws.changed();
  return d;
}

class FrameWindow : public test::WorkspaceFixture {
 protected:
  std::filesystem::path project = root.path() / "app";
  std::unique_ptr<Workspace> ws;
  test::BoundKeys keys;
  std::unique_ptr<test::ProgramWindow> window;
  FrameModel* frame = nullptr;
  ChatHeaderModel* header = nullptr;
  FrameSettings settings;
  std::vector<WorkspaceToast> shown_toasts;

  void SetUp() override { std::filesystem::create_directories(project); }
  void TearDown() override {
    window.reset();
    ws.reset();
    jobs.wait_idle();
  }

  // Starts the workspace (with the thread files written so far) and opens the window on it.
  // Changes to the workspace's services before it starts (editors found, …).
  std::function<void(WorkspaceServices&)> adjust;
  // The window's engine before any QML is loaded.
  std::function<void(QQmlEngine&)> prepare_engine;

  void open(float saved_sidebar_width = 280, int width = 1200, int height = 800) {
    if (saved_sidebar_width != 280) {
      AppState state;
      state.sidebar_width = saved_sidebar_width;
      write_state(state);
    }
    WorkspaceServices s = services();
    if (adjust) adjust(s);
    ws = std::make_unique<Workspace>(project.string(), std::move(s));
    ws->start();
    jobs.wait_idle();
    make_window(width, height);
  }
  void make_window(int width = 1200, int height = 800) {
    test::ProgramWindowOptions options;
    options.toast = [this](WorkspaceToast t) { shown_toasts.push_back(std::move(t)); };
    window = std::make_unique<test::ProgramWindow>(*ws, jobs, keys, options, width, height, nullptr, prepare_engine);
    ASSERT_TRUE(window->ok()) << window->error().toStdString();
    frame = &window->frame();
    header = &window->header();
    frame->set_settings([this] { return settings; });
    // Long enough that a loaded machine's settle after one click stays inside it.
    header->set_click_delay_ms(250);
    settle();
  }

  testing::FrameScene& scene() { return window->scene(); }
  void settle() { scene().settle(); }
  QQuickItem* item(const char* name) { return scene().item(QString::fromLatin1(name)); }
  bool shown(const char* name) { return scene().shown(QString::fromLatin1(name)); }
  qreal x_of(const char* name) { return item(name)->mapToScene(QPointF(0, 0)).x(); }
  const std::vector<QString>& copied() { return scene().copied; }
  // A picture of the window for the build folder.
  void shoot(const char* name) {
    const QString out = QStringLiteral(QC_WINDOW_SHOTS);
    QDir().mkpath(out);
    const QImage img = scene().grab();
    ASSERT_FALSE(img.isNull());
    ASSERT_TRUE(img.save(out + "/" + name + ".png"));
  }
  bool click(const char* name) { return scene().click(QString::fromLatin1(name)); }
  void resize(int w) {
    scene().window()->resize(w, 800);
    settle();
  }
  QPoint centre(const char* name) { return scene().centre(QString::fromLatin1(name)); }
  std::optional<std::string> surface() { return frame->current_surface(); }
  ProjectPanel* project_panel() { return window->panel<ProjectPanel>("project-panel"); }
  SubagentsPanel* subagents() { return window->panel<SubagentsPanel>("subagents-panel"); }
  std::vector<sidebar::SubagentRowView> subagent_rows() {
    std::vector<sidebar::SubagentRowView> out;
    if (SubagentsPanel* p = subagents())
      for (const QVariant& r : p->rows()) out.push_back(r.value<sidebar::SubagentRowView>());
    return out;
  }
  bool settings_open() { return window->settings_window() && window->settings_window()->is_open(); }
  bool palette_open() { return window->palette() && window->palette()->is_open(); }

  // The thread of the file written as "t1" (the start-up draft holds its failed start's notice).
  Session* thread_with_items() { return ws->find_thread("t1"); }
  // The header's right-click menu for the thread with a transcript.
  void open_thread_menu(Session* s) {
    ws->focus_thread(*ws->project_of(s), s);
    settle();
    QTest::mouseClick(scene().window(), Qt::RightButton, {}, centre("chat-header") + QPoint(100, 0));
    settle();
  }
  // The row of the open header menu with this label.
  QString row_of(const std::string& label) {
    MenuListModel* m = frame->header_menu_model();
    for (int i = 0; m && i < m->count(); ++i)
      if (m->menu().entries[std::size_t(i)].label == label) return QStringLiteral("menu-item-%1").arg(i);
    return {};
  }
  // The open menu's rows as drawn, against the model it was built from.
  void expect_rows(const Menu& want) {
    MenuListModel* m = frame->header_menu_model();
    ASSERT_TRUE(m);
    ASSERT_EQ(m->count(), int(want.entries.size()));
    for (int i = 0; i < m->count(); ++i) {
      QQuickItem* row = item(QStringLiteral("menu-item-%1").arg(i).toLatin1().constData());
      ASSERT_TRUE(row) << i;
      const MenuEntry& e = want.entries[std::size_t(i)];
      EXPECT_EQ(row->property("text").toString().toStdString(), e.label) << i;
      EXPECT_EQ(row->property("enabled").toBool(), e.enabled) << e.label;
      EXPECT_EQ(row->property("danger").toBool(), e.danger) << e.label;
      EXPECT_EQ(row->property("checked").toBool(), e.checked) << e.label;
      EXPECT_EQ(row->property("kind").toString() == "separator", e.kind == MenuEntry::Kind::Separator) << i;
    }
  }
  void right_click_row(Session* s, std::vector<Session*> selection, bool grouped) {
    std::vector<std::uint64_t> keys_of;
    for (Session* t : selection) keys_of.push_back(ws->thread_key(t));
    window->sidebar_feature()->open_row_menu(ws->thread_key(s), keys_of, grouped, QPointF(300, 200));
    settle();
  }
  bool click_row(const std::string& label) {
    const QString row = row_of(label);
    return !row.isEmpty() && click(row.toLatin1().constData());
  }
};

TEST_F(FrameWindow, RegionsInOrderAndTheProjectPanelAt1120) {
  open();
  EXPECT_EQ(scene().window()->title(), "New thread \u2014 Quorline Rido");
  for (const char* id : {"sidebar-column", "sidebar-host", "sidebar-rail", "main-column", "chat-card", "chat-header",
                         "chat-column", "chat-host", "project-panel"})
    EXPECT_TRUE(shown(id)) << id;
  EXPECT_FALSE(shown("empty-state"));
  EXPECT_LT(x_of("sidebar-column"), x_of("main-column"));
  EXPECT_LT(x_of("chat-column"), x_of("project-panel"));
  ASSERT_TRUE(item("chat-view")) << "the active thread's chat view fills the chat host";
  EXPECT_EQ(item("chat-view")->property("session").value<QObject*>(), ws->active());
  EXPECT_EQ(item("project-panel")->width(), 292);
  EXPECT_EQ(item("project-not-git")->property("label").toString(), "Not a git repository");
  EXPECT_FALSE(shown("project-changes"));

  shoot("frame-draft");
  resize(1119);
  EXPECT_FALSE(shown("project-panel"));
  resize(1120);
  EXPECT_TRUE(shown("project-panel"));

  // A surface takes the panel's place at the right of the chat column.
  ASSERT_TRUE(click("toggle-right-panel"));
  EXPECT_TRUE(shown("surface-picker"));
  EXPECT_FALSE(shown("project-panel"));
  shoot("surface-picker");
  EXPECT_LT(x_of("chat-column"), x_of("surface-picker"));

  // Hiding the sidebar leaves its button in the header.
  ASSERT_TRUE(click("toggle-right-panel"));
  frame->toggleSidebar();
  settle();
  EXPECT_FALSE(shown("sidebar-column"));
  EXPECT_TRUE(shown("show-sidebar"));
  ASSERT_TRUE(click("show-sidebar"));
  EXPECT_TRUE(shown("sidebar-column"));
}

// The window's own clear paints the background, which no item paints over a second time: its
// colour follows the theme where nothing lies over it (below the sidebar's rows).
TEST_F(FrameWindow, TheBackgroundIsTheWindowsOwnInEachTheme) {
  open();
  metal::ThemeState& theme = metal::theme_of(&scene().engine());
  for (auto [id, dark] : {std::pair{"graphite", true}, std::pair{"bone", false}, std::pair{"graphite", true}}) {
    SCOPED_TRACE(id);
    test::set_theme(theme, id, dark);
    settle();
    const QColor bg = metal::to_qcolor(theme.palette().window_bg);
    EXPECT_EQ(scene().window()->color(), bg);
    const QImage img = scene().grab();
    ASSERT_FALSE(img.isNull());
    for (QPoint at : {QPoint(140, 790), QPoint(3, 797)}) EXPECT_EQ(img.pixelColor(at).rgb(), bg.rgb()) << at.x();
  }
}

// The sidebar column's own top and bottom: its toggle and the mark above the search, the settings
// and usage pages under the list, and the undo bar between the list and them.
TEST_F(FrameWindow, SidebarColumnHasItsToggleBrandAndPageButtons) {
  write_thread(test::thread_record("t1", project.string()));
  open();
  const auto top = [&](const char* id) { return item(id)->mapToScene(QPointF(0, 0)).y(); };
  const auto bottom = [&](const char* id) { return item(id)->mapToScene(QPointF(0, item(id)->height())).y(); };
  for (const char* id : {"hide-sidebar", "brand", "open-settings", "open-usage"}) ASSERT_TRUE(shown(id)) << id;
  EXPECT_LE(bottom("brand"), top("sidebar-search")) << "the mark sits above the search field";
  EXPECT_GE(top("sidebar-search"), 8) << "the search field keeps clear of the window's top";
  EXPECT_GE(top("open-settings"), bottom("sidebar-host")) << "the page buttons sit under the list";
  EXPECT_LE(bottom("open-settings"), item("sidebar-column")->height());

  // Each page button opens the settings window on its page; its own key closes it again.
  struct Case {
    const char* button;
    std::string page;
  };
  for (const Case& c : {Case{"open-settings", "General"}, Case{"open-usage", "Usage"}}) {
    SCOPED_TRACE(c.button);
    ASSERT_TRUE(click(c.button));
    ASSERT_TRUE(settings_open());
    EXPECT_EQ(window->settings_window()->page_title().toStdString(), c.page);
    frame->trigger<actions::OpenSettings>();
    settle();
    ASSERT_FALSE(settings_open());
  }

  // The mark shows every project again and ends the selection.
  sidebar::SidebarModel* sb = window->sidebar();
  ASSERT_TRUE(sb);
  Session* t1 = ws->find_thread("t1");
  ASSERT_TRUE(t1);
  sb->toggle_project_filter(0);
  sb->clickRow(QString::fromStdString(t1->id), Qt::ControlModifier, 1);
  settle();
  ASSERT_TRUE(sb->state().project_scope);
  ASSERT_FALSE(sb->selected_threads().empty());
  ASSERT_TRUE(click("brand"));
  EXPECT_FALSE(sb->state().project_scope);
  EXPECT_TRUE(sb->selected_threads().empty());

  // The undo bar comes between the list and the page buttons.
  ws->focus_thread(0, t1);
  frame->actions()->run(actions::SettleThread());
  settle();
  ASSERT_TRUE(shown("undo-bar"));
  EXPECT_LE(bottom("undo-bar"), top("open-settings"));

  // The toggle hides the column; the header's twin brings it back.
  ASSERT_TRUE(click("hide-sidebar"));
  EXPECT_FALSE(shown("sidebar-column"));
  ASSERT_TRUE(click("show-sidebar"));
  EXPECT_TRUE(shown("hide-sidebar"));
}

TEST_F(FrameWindow, RailDragsWithinClampsAndDoubleClickResets) {
  open(280, 1000);
  QQuickWindow* win = scene().window();
  const QPoint rail = centre("sidebar-rail");
  QTest::mousePress(win, Qt::LeftButton, {}, rail);
  EXPECT_TRUE(frame->sidebar_resizing());
  QTest::mouseMove(win, QPoint(50, rail.y()));
  EXPECT_EQ(frame->sidebar_width(), 208);
  QTest::mouseMove(win, QPoint(990, rail.y()));
  EXPECT_EQ(frame->sidebar_width(), 360);  // 1000 - 640
  QTest::mouseMove(win, QPoint(300, rail.y()));
  QTest::mouseRelease(win, Qt::LeftButton, {}, QPoint(300, rail.y()));
  settle();
  EXPECT_FALSE(frame->sidebar_resizing());
  EXPECT_EQ(frame->window_state().sidebar_width(), 300);
  EXPECT_EQ(item("sidebar-column")->width(), 300);

  QTest::mouseDClick(win, Qt::LeftButton, {}, centre("sidebar-rail"));
  settle();
  EXPECT_EQ(frame->window_state().sidebar_width(), 280);
  EXPECT_FALSE(frame->sidebar_resizing());
  EXPECT_EQ(item("sidebar-column")->width(), 280);
}

TEST_F(FrameWindow, SavedSidebarWidthIsClampedWhenTheWindowOpens) {
  open(900, 1000);
  EXPECT_EQ(frame->window_state().sidebar_width(), 360);
  EXPECT_EQ(item("sidebar-column")->width(), 360);
}

TEST_F(FrameWindow, SavedSidebarWidthRestoredAfterTheWindowOpenedIsClampedToo) {
  AppState state;
  state.sidebar_width = 900;
  write_state(state);
  ws = std::make_unique<Workspace>(project.string(), services());
  make_window(1000);  // before the state is read
  ws->start();
  jobs.wait_idle();
  for (int i = 0; i < 100 && !ws->is_ready(); ++i) QTest::qWait(10);
  ASSERT_TRUE(ws->is_ready());
  settle();
  EXPECT_EQ(frame->window_state().sidebar_width(), 360);
  EXPECT_EQ(item("sidebar-column")->width(), 360);
}

TEST_F(FrameWindow, EmptyStateStartsAThreadInTheFocusedProject) {
  open();
  ws->focus_thread(0, nullptr);
  settle();
  EXPECT_EQ(scene().window()->title(), "Quorline Rido");
  EXPECT_TRUE(shown("empty-state"));
  EXPECT_FALSE(shown("chat-host"));
  shoot("empty-state");
  const std::size_t before = ws->threads().size();
  ASSERT_TRUE(click("empty-new-thread"));
  EXPECT_EQ(ws->threads().size(), before + 1);
  EXPECT_TRUE(ws->active());
  EXPECT_TRUE(shown("chat-host"));
}

// A second header menu takes the place of the first, and the first one's dismissal, even when
// it comes late, no longer closes anything.
TEST_F(FrameWindow, ASecondHeaderMenuDropsTheFirstAndItsDismissal) {
  open();
  Menu first;
  first.entries.push_back(MenuEntry{});
  first.entries.back().label = "First";
  Menu second = first;
  second.entries.back().label = "Second";
  frame->open_header_menu(first, QPointF(10, 10));
  QPointer<MenuListModel> old = frame->header_menu_model();
  ASSERT_TRUE(old);
  frame->open_header_menu(second, QPointF(20, 30));
  ASSERT_TRUE(frame->header_menu_model());
  EXPECT_NE(frame->header_menu_model(), old.data());
  EXPECT_EQ(frame->header_menu_y(), 30);
  if (old) old->dismiss();  // the first menu's dismissal arriving after the second opened
  ASSERT_TRUE(frame->header_menu_model()) << "the second menu stays open";
  EXPECT_EQ(frame->header_menu_model()->data(frame->header_menu_model()->index(0), MenuListModel::LabelRole).toString(),
            "Second");
  frame->header_menu_model()->dismiss();
  EXPECT_FALSE(frame->header_menu_model());
}

TEST_F(FrameWindow, HeaderMenusMatchTheirModelsAndRunTheirCommands) {
  write_thread(test::thread_record("t1", project.string()));
  open();
  Session* s = thread_with_items();
  ASSERT_TRUE(s);

  // A draft: only the project's menu.
  Session* draft = ws->new_thread(0);
  // No agent program runs here: take back its failed start, as if the agent were still starting.
  draft->items.clear();
  draft->status = SessionStatus::Starting;
  emit ws->changed();
  settle();
  ASSERT_TRUE(is_unstarted_draft(*draft)) << draft->items.size() << " " << int(draft->status);
  ASSERT_EQ(item("thread-title-plain")->isVisible(), true);
  QTest::mouseClick(scene().window(), Qt::RightButton, {}, centre("chat-header") + QPoint(100, 0));
  settle();
  ASSERT_TRUE(frame->header_menu_model());
  ASSERT_EQ(frame->header_menu_model()->count(), 1);
  EXPECT_EQ(item("menu-item-0")->property("text").toString(), "Project settings");
  ASSERT_TRUE(click("menu-item-0"));
  EXPECT_FALSE(frame->header_menu());
  EXPECT_TRUE(shown("settings-host"));
  EXPECT_EQ(window->settings_window()->page_title(), "General");
  EXPECT_EQ(item("breadcrumb-page")->property("text").toString(), "General");
  ASSERT_TRUE(click("settings-back"));
  EXPECT_FALSE(settings_open());
  EXPECT_FALSE(shown("settings-host"));

  // A thread with a transcript: the whole thread menu, row for row, without the filter entry.
  open_thread_menu(s);
  MenuListModel* m = frame->header_menu_model();
  ASSERT_TRUE(m);
  const Menu want = thread_context_menu(thread_menu_facts(*ws, *s, wall), false, std::nullopt, snooze_presets());
  ASSERT_EQ(m->count(), int(want.entries.size()));
  for (int i = 0; i < m->count(); ++i) {
    QQuickItem* row = item(QStringLiteral("menu-item-%1").arg(i).toLatin1().constData());
    ASSERT_TRUE(row) << i;
    EXPECT_EQ(row->property("text").toString().toStdString(), want.entries[std::size_t(i)].label);
    EXPECT_EQ(row->property("enabled").toBool(), want.entries[std::size_t(i)].enabled);
    EXPECT_EQ(row->property("danger").toBool(), want.entries[std::size_t(i)].danger);
  }
  EXPECT_TRUE(row_of("Filter by app").isEmpty());
  EXPECT_TRUE(shown("header-menu"));

  // A submenu opens beside its row; the copy goes to the clipboard.
  ASSERT_TRUE(click_row("Copy"));
  ASSERT_TRUE(shown("submenu"));
  shoot("thread-menu");
  QQuickItem* sub = item("submenu");
  QQuickItem* id_row = nullptr;
  std::function<void(QQuickItem*)> walk = [&](QQuickItem* at) {
    if (at->objectName().startsWith("menu-item-") && at->property("text").toString() == "Thread ID") id_row = at;
    for (QQuickItem* c : at->childItems()) walk(c);
  };
  walk(sub);
  ASSERT_TRUE(id_row);
  QTest::mouseClick(scene().window(), Qt::LeftButton, {},
                    id_row->mapToScene(QPointF(id_row->width() / 2, id_row->height() / 2)).toPoint());
  settle();
  ASSERT_EQ(copied(), std::vector<QString>{"t1"});
  EXPECT_FALSE(frame->header_menu());
  ASSERT_FALSE(toasts.empty());
  EXPECT_EQ(toasts.back().title, "Thread ID copied");

  open_thread_menu(s);
  ASSERT_TRUE(click_row("Pin thread"));
  EXPECT_TRUE(s->pinned);
  EXPECT_FALSE(shown("header-menu"));

  // Unpinning asks first; "Cancel" leaves the pin.
  open_thread_menu(s);
  ASSERT_TRUE(click_row("Unpin thread"));
  ASSERT_TRUE(shown("confirm-dialog"));
  EXPECT_EQ(item("confirm-dialog-title")->property("text").toString(), "Unpin thread \"Thread t1\"?");
  EXPECT_EQ(item("confirm-dialog-description")->property("text").toString(),
            "This will move the thread out of your pinned section.");
  EXPECT_EQ(item("confirm-dialog-confirm")->property("style").toInt(), 0);
  ASSERT_TRUE(click("confirm-dialog-cancel"));
  EXPECT_FALSE(shown("confirm-dialog"));
  EXPECT_TRUE(s->pinned);

  // Deleting asks in the danger style; "Confirm" deletes once.
  open_thread_menu(s);
  ASSERT_TRUE(click_row("Delete"));
  ASSERT_TRUE(shown("confirm-dialog"));
  ASSERT_TRUE(item("delete-confirm"));
  EXPECT_EQ(item("delete-confirm")->property("style").toInt(), 2);
  shoot("delete-dialog");
  ASSERT_TRUE(click("delete-confirm"));
  EXPECT_FALSE(shown("confirm-dialog"));
  EXPECT_FALSE(ws->find_thread("t1"));
}

TEST_F(FrameWindow, SidebarRowMenusMatchTheirModels) {
  write_thread(test::thread_record("t1", project.string()));
  write_thread(test::thread_record("t2", project.string()));
  open();
  Session* t1 = ws->find_thread("t1");
  Session* t2 = ws->find_thread("t2");
  ASSERT_TRUE(t1 && t2);
  const std::uint64_t now = std::uint64_t(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count());
  auto facts = [&](Session* s) { return thread_menu_facts(*ws, *s, now); };

  // One thread from the sidebar: with the project filter entry.
  right_click_row(t1, {}, false);
  expect_rows(thread_context_menu(facts(t1), true, std::nullopt, snooze_presets()));
  EXPECT_FALSE(row_of("Filter by app").isEmpty());
  ASSERT_TRUE(click_row("Filter by app"));
  const auto& scope = window->sidebar()->state().project_scope;
  ASSERT_TRUE(scope);
  EXPECT_EQ(scope->first, project.string());
  right_click_row(t1, {}, false);
  ASSERT_TRUE(click_row("Show all projects"));
  EXPECT_FALSE(scope);

  // A row outside the selection gets its own menu; one inside gets the selection's.
  right_click_row(t1, {t2}, false);
  expect_rows(thread_context_menu(facts(t1), true, std::nullopt, snooze_presets()));
  right_click_row(t1, {t1, t2}, false);
  expect_rows(selection_context_menu({facts(t1), facts(t2)}, snooze_presets()));
  shoot("selection-menu");
  ASSERT_TRUE(click_row("Mark unread (2)"));
  EXPECT_TRUE(t1->unread && t2->unread);

  right_click_row(t1, {t1, t2}, true);
  expect_rows(grouped_selection_context_menu({facts(t1), facts(t2)}));
  ASSERT_TRUE(click_row("Delete (2)"));
  ASSERT_TRUE(shown("confirm-dialog"));
  EXPECT_EQ(item("confirm-dialog-title")->property("text").toString(), "Delete 2 threads?");
  ASSERT_TRUE(click("delete-cancel"));
  EXPECT_TRUE(ws->find_thread("t1") && ws->find_thread("t2"));

  right_click_row(t2, {}, true);
  expect_rows(grouped_thread_context_menu(facts(t2)));
  ASSERT_TRUE(click_row("Copy Path"));
  ASSERT_FALSE(copied().empty());
  EXPECT_EQ(copied().back().toStdString(), project.string());

  // A draft: its own menu, and "Discard draft" drops it at once.
  Session* draft = fresh_draft(*ws);
  right_click_row(draft, {}, false);
  const ThreadMenuFacts d = facts(draft);
  expect_rows(draft_context_menu(DraftMenuFacts{d.thread, d.folder, d.branch, d.project}, std::nullopt));
  const std::string draft_id = draft->id;
  ASSERT_TRUE(click_row("Discard draft"));
  EXPECT_FALSE(ws->find_thread(draft_id));
}

TEST_F(FrameWindow, HeaderCrumbsTogglesAndSubagents) {
  write_thread(test::thread_record("t1", project.string()));
  SavedThread child = test::thread_record("t2", project.string());
  child.delegation = Delegation{"t1"};
  write_thread(child);
  open();
  Session* t1 = ws->find_thread("t1");
  Session* t2 = ws->find_thread("t2");
  ASSERT_TRUE(t1 && t2);

  ws->focus_thread(0, t2);
  settle();
  EXPECT_TRUE(shown("project-breadcrumb"));
  EXPECT_EQ(header->project_name(), "app");
  EXPECT_EQ(header->project_initials(), "AP");  // the sidebar badge's monogram of "app"
  EXPECT_EQ(header->breadcrumb_tooltip(), "New thread in app");
  ASSERT_TRUE(shown("parent-thread"));
  EXPECT_EQ(header->parent_tooltip(), "Subagent of Thread t1");
  ASSERT_TRUE(click("parent-thread"));
  EXPECT_EQ(ws->active(), t1);
  EXPECT_FALSE(shown("parent-thread"));

  // The parent's subagents panel lists its child: the member of its delegate_task call.
  item::Tool call;
  call.id = "c1";
  call.name = "delegate_task";
  call.state = ToolState::Done;
  call.subagent = SubagentProgress{};
  SubagentMember member;
  member.id = "t2";
  member.label = "Thread t2";
  member.status = "running";
  call.subagent->members.push_back(member);
  t1->items.push_back(TimelineItem{std::move(call)});
  t1->notify();
  frame->set_surface(std::string("subagents-panel"));
  settle();
  ASSERT_TRUE(shown("subagents-panel"));
  const auto rows = subagent_rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].title, "Thread t2");
  EXPECT_FALSE(shown("subagents-empty"));
  const bool running = rows[0].running;
  EXPECT_EQ(shown("subagents-working"), running);
  EXPECT_EQ(shown("subagents-finished-title"), !running);
  EXPECT_EQ(item("toggle-right-panel")->property("selected").toBool(), true);
  EXPECT_FALSE(header->live_on());  // the panel shows the subagents itself
  ASSERT_TRUE(click("toggle-right-panel"));
  EXPECT_FALSE(item("toggle-right-panel")->property("selected").toBool());
  EXPECT_EQ(header->live_on(), running);

  const std::size_t before = ws->threads().size();
  ASSERT_TRUE(click("project-breadcrumb"));
  EXPECT_EQ(ws->threads().size(), before + 1);
  EXPECT_TRUE(shown("thread-title-plain") || shown("thread-title"));
}

// The header and the window's title follow the open thread's title when only the thread changes
// (a title made from the first message, a generated one): nothing else of the workspace moves
// then, and the header used to keep the old title until something did.
TEST_F(FrameWindow, HeaderAndWindowFollowTheActiveThreadsOwnTitleChanges) {
  open();
  const auto header_title = [&] {
    const char* id = shown("thread-title") ? "thread-title-text" : "thread-title-plain";
    return shown(id) ? item(id)->property("text").toString() : QString();
  };
  Session* active = ws->active();
  ASSERT_NE(active, nullptr);
  settle();
  EXPECT_EQ(header_title(), QString::fromStdString(active->title));

  // The thread alone changes: its own signal is all there is.
  active->rename("Fix the login form");
  settle();
  EXPECT_EQ(header_title(), "Fix the login form");
  EXPECT_TRUE(scene().window()->title().contains("Fix the login form")) << scene().window()->title().toStdString();

  // Another thread becomes active: the header follows it, and the first thread's changes no longer
  // reach the header.
  ws->new_thread(0);
  Session* second = ws->active();
  ASSERT_NE(second, active);
  second->rename("Second thread");
  settle();
  EXPECT_EQ(header_title(), "Second thread");
  active->rename("Renamed behind the scenes");
  settle();
  EXPECT_EQ(header_title(), "Second thread");
  EXPECT_FALSE(scene().window()->title().contains("behind the scenes"));
}

// Each announcement of the header evaluates every one of its bindings again: it comes when what
// the header shows changes, not at every change of the frame's layout.
TEST_F(FrameWindow, TheHeaderIsAnnouncedOnlyWhenWhatItShowsChanges) {
  write_thread(test::thread_record("t1", project.string()));
  write_thread(test::thread_record("t2", project.string()));
  open();
  Session* t1 = ws->find_thread("t1");
  Session* t2 = ws->find_thread("t2");
  ASSERT_TRUE(t1 && t2);
  ws->focus_thread(0, t1);
  settle();
  QSignalSpy announced(header, &ChatHeaderModel::changed);
  // Wide enough for the project panel all along: its toggle stays as it is.
  for (const qreal width : {1300.0, 1250.0, 1200.0}) {
    frame->set_viewport_width(width);
    settle();
  }
  EXPECT_EQ(announced.count(), 0);

  ws->focus_thread(0, t2);
  settle();
  EXPECT_GT(announced.count(), 0);
  EXPECT_EQ(header->title(), QString::fromStdString(t2->title));
  const int before = announced.count();
  const bool selected = header->right_panel_selected();
  header->toggleRightPanel();
  settle();
  EXPECT_NE(header->right_panel_selected(), selected);
  EXPECT_GT(announced.count(), before);
}

TEST_F(FrameWindow, ProjectPanelShowsTheRepositorysBranchAndChanges) {
  // A real repository: one commit on "trunk", then two lines changed.
  const std::string git = "cd '" + project.string() +
                          "' && export GIT_CONFIG_GLOBAL=/dev/null GIT_CONFIG_SYSTEM=/dev/null && "
                          "git init -q -b trunk && printf 'a\\nb\\n' > f.txt && git add f.txt && "
                          "git -c user.name=t -c user.email=t@t commit -qm one && printf 'a\\nc\\n' > f.txt";
  ASSERT_EQ(std::system(git.c_str()), 0);
  open();
  for (int i = 0; i < 100 && !project_panel()->project_is_git(); ++i) {
    jobs.wait_idle();
    QTest::qWait(20);
  }
  settle();
  ASSERT_TRUE(project_panel()->project_is_git());
  EXPECT_EQ(item("branch-menu")->property("label").toString(), "trunk");
  EXPECT_TRUE(shown("project-changes"));
  EXPECT_EQ(project_panel()->project_changes(), "+1 \u22121");

  // The branch menu lists the local branches with the current one checked; a choice switches.
  ASSERT_EQ(std::system(("cd '" + project.string() + "' && git branch -q other").c_str()), 0);
  ws->git_actions().refresh_branch_status();
  for (int i = 0; i < 100 && ws->projects()[0].git->branches.size() < 2; ++i) {
    jobs.wait_idle();
    QTest::qWait(20);
  }
  ASSERT_TRUE(click("branch-menu"));
  expect_rows(project_panel()->branch_menu());
  MenuListModel* m = frame->header_menu_model();
  ASSERT_EQ(m->count(), 3);
  EXPECT_EQ(item("menu-item-0")->property("text").toString(), "Switch branch");
  EXPECT_FALSE(item("menu-item-0")->property("enabled").toBool());
  EXPECT_EQ(item("menu-item-2")->property("text").toString(), "trunk");
  EXPECT_TRUE(item("menu-item-2")->property("checked").toBool());
  EXPECT_FALSE(item("menu-item-1")->property("checked").toBool());
  ASSERT_TRUE(click("menu-item-1"));  // "other": the working change comes along
  for (int i = 0; i < 100 && project_panel()->project_branch() != "other"; ++i) {
    jobs.wait_idle();
    QTest::qWait(20);
  }
  EXPECT_EQ(project_panel()->project_branch(), "other");
}

TEST_F(FrameWindow, PullRequestRowOpensOnlyWebAddressesAndTheCostRow) {
  SavedThread t = test::thread_record("t1", project.string());
  t.pull_request = PullRequest{12, "https://forge.example/o/r/pull/12", "MERGED"};
  t.total_cost = 0.125;
  write_thread(t);
  open();
  const std::vector<QUrl>& opened = scene().opened;
  Session* s = ws->find_thread("t1");
  ASSERT_TRUE(s);
  ws->focus_thread(0, s);
  settle();
  ASSERT_TRUE(shown("pull-request"));
  EXPECT_EQ(project_panel()->pull_request_label(), "Pull request #12");
  EXPECT_EQ(project_panel()->pull_request_state(), "Merged");
  ASSERT_TRUE(click("pull-request"));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].toString(), "https://forge.example/o/r/pull/12");
  EXPECT_TRUE(shown("thread-cost"));
  EXPECT_EQ(project_panel()->thread_cost(), "$0.1250");

  for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "--help", "ssh://forge.example/x", "http://"}) {
    s->pull_request->url = bad;
    EXPECT_FALSE(project_panel()->openPullRequest()) << bad;
  }
  EXPECT_EQ(opened.size(), 1u);

  // The panel follows show_costs, changed through the settings service.
  window->settings().update([](Settings& st) { st.show_costs = false; });
  settle();
  EXPECT_FALSE(shown("thread-cost"));
}

TEST_F(FrameWindow, ArchiveWithoutConfirmationRunsAtOnce) {
  write_thread(test::thread_record("t1", project.string()));
  settings.confirm_archive = false;
  open();
  Session* s = thread_with_items();
  ASSERT_TRUE(s);
  open_thread_menu(s);
  ASSERT_TRUE(click_row("Archive thread"));
  EXPECT_FALSE(shown("confirm-dialog"));
  EXPECT_TRUE(s->archived);
}

TEST_F(FrameWindow, TitleClicksOpenTheMenuOrStartRenaming) {
  write_thread(test::thread_record("t1", project.string()));
  open();
  Session* s = thread_with_items();
  ws->focus_thread(*ws->project_of(s), s);
  settle();
  ASSERT_TRUE(shown("thread-title"));
  ASSERT_TRUE(click("thread-title"));
  EXPECT_FALSE(frame->header_menu());  // waits for a second click first
  QTest::qWait(400);
  settle();
  ASSERT_TRUE(frame->header_menu());
  const QQuickItem* title = item("thread-title");
  const QPointF below = title->mapToScene(QPointF(0, title->height() + 4));
  EXPECT_NEAR(item("header-menu")->mapToScene(QPointF(0, 0)).y(), below.y(), 1);
  frame->closeHeaderMenu();
  settle();

  QTest::mouseDClick(scene().window(), Qt::LeftButton, {}, centre("thread-title") - QPoint(20, 0));
  QTest::qWait(400);
  settle();
  EXPECT_FALSE(frame->header_menu());
  ASSERT_TRUE(shown("thread-rename"));
  EXPECT_FALSE(shown("thread-title"));
  QQuickItem* input = item("thread-rename-input");
  input->setProperty("text", "Renamed");
  QMetaObject::invokeMethod(input, "accepted");
  settle();
  EXPECT_EQ(s->title, "Renamed");
  EXPECT_TRUE(shown("thread-title"));
}

TEST_F(FrameWindow, SurfacePickerKeysAndSubagentsPanel) {
  open();
  frame->toggle_right_panel();
  settle();
  ASSERT_TRUE(shown("surface-picker"));
  for (const char* row : {"surface-Subagents", "surface-Browser", "surface-Device", "surface-Terminal"})
    EXPECT_TRUE(shown(row)) << row;
  // With a modifier held, Shift too, the letter is not the picker's.
  QTest::keyClick(scene().window(), Qt::Key_S, Qt::ShiftModifier);
  settle();
  EXPECT_EQ(surface(), std::optional<std::string>("surface-picker"));
  QTest::keyClick(scene().window(), Qt::Key_S);
  settle();
  EXPECT_EQ(surface(), std::optional<std::string>("subagents-panel"));
  ASSERT_TRUE(shown("subagents-panel"));
  EXPECT_TRUE(shown("subagents-empty"));
  EXPECT_FALSE(shown("subagents-working"));
  ASSERT_TRUE(click("close-subagents"));
  EXPECT_EQ(surface(), std::nullopt);
  EXPECT_TRUE(shown("project-panel"));

  // Escape closes the picker; with no thread it clears the default surface.
  ws->focus_thread(0, nullptr);
  frame->toggle_right_panel();
  settle();
  QTest::keyClick(scene().window(), Qt::Key_Escape);
  settle();
  EXPECT_FALSE(frame->window_state().surface(0));
  EXPECT_FALSE(shown("surface-picker"));
}

// The shown element of that name inside a panel (several stand-ins share their element ids).
// Walks the visual tree: a repeated part is not always a QObject child of its panel.
QQuickItem* shown_inside(QQuickItem* panel, const char* name) {
  if (!panel) return nullptr;
  for (QQuickItem* child : panel->childItems()) {
    if (!child->isVisible()) continue;
    if (child->objectName() == QLatin1String(name)) return child;
    if (QQuickItem* found = shown_inside(child, name)) return found;
  }
  return nullptr;
}

// Whether the popup of that element id is open (a popup is no item of the scene).
bool popup_open(QQuickWindow* w, const char* name) {
  for (QObject* p : toolkit::open_popups(w))
    if (p->objectName() == QLatin1String(name)) return true;
  return false;
}

// Each surface not built yet names itself and says so; Escape and its close button leave it,
// and the keys go back to the composer.
TEST_F(FrameWindow, StandInSurfacesSayWhatTheyAreAndLeaveByEscapeOrClose) {
  open();
  QQuickWindow* w = scene().window();
  struct Case {
    const char* panel;
    std::function<void()> open;
    const char* title;
    const char* title_id;
    const char* close_id;
  };
  const auto key = [this, w](Qt::Key k, Qt::KeyboardModifiers mods) {
    return [this, w, k, mods] {
      QTest::keyClick(w, k, mods);
      settle();
    };
  };
  const auto settings_page = [this](const char* title) {
    return [this, title] {
      frame->trigger(OpenSettings(title));
      settle();
    };
  };
  const Case cases[] = {
      // A settings page opened by its title, and one by its key.
      {"settings-window", settings_page("Connections"), "Connections", "breadcrumb-page", "settings-back"},
      {"settings-window", key(Qt::Key_U, Qt::ControlModifier), "Usage", "breadcrumb-page", "settings-back"},
  };
  const char* note_id[] = {"settings-placeholder", "stand-in-note"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    SCOPED_TRACE(c.panel);
    for (const bool by_escape : {true, false}) {
      c.open();
      ASSERT_TRUE(shown(c.panel));
      QQuickItem* panel = item(c.panel);
      QQuickItem* title = shown_inside(panel, c.title_id);
      ASSERT_TRUE(title);
      EXPECT_EQ(title->property("text").toString(), c.title);
      if (std::string(c.title) == "Usage") {
        EXPECT_TRUE(shown_inside(panel, "usage-page")) << "the Usage page is built";
      } else if (std::string(c.title) == "Connections") {
        EXPECT_TRUE(shown_inside(panel, "connections-machine-card")) << "the Connections page is built";
        EXPECT_TRUE(shown_inside(panel, "connections-environments-card"));
      } else {
        QQuickItem* note = shown_inside(panel, note_id[std::string(c.close_id) == "settings-back" ? 0 : 1]);
        ASSERT_TRUE(note);
        EXPECT_EQ(note->property("text").toString(), QString::fromLatin1(c.title) + " is not built yet.");
      }
      if (by_escape) {
        QTest::keyClick(w, Qt::Key_Escape);
      } else {
        QQuickItem* close = shown_inside(panel, c.close_id);
        ASSERT_TRUE(close);
        QTest::mouseClick(w, Qt::LeftButton, {}, close->mapToScene(QPointF(close->width() / 2, close->height() / 2)).toPoint());
      }
      settle();
      settle();
      EXPECT_FALSE(shown(c.panel)) << (by_escape ? "Escape" : "close button");
      ASSERT_TRUE(w->activeFocusItem());
      EXPECT_EQ(w->activeFocusItem()->objectName(), "composer-input") << (by_escape ? "Escape" : "close button");
    }
  }
}

// Typing at once reaches the active thread's composer: at start, after a thread switch, after
// the palette or a menu closed, and after the window was resized.
TEST_F(FrameWindow, TheActiveComposerHasTheKeysWithoutAClick) {
  open();
  QQuickWindow* w = scene().window();
  const auto typed_reaches_composer = [&](const char* when) {
    SCOPED_TRACE(when);
    settle();
    QQuickItem* f = w->activeFocusItem();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->objectName(), "composer-input");
    chat::ChatPane* pane = window->chat();
    ASSERT_TRUE(pane);
    pane->view().composer().set_text("");
    QTest::keyClick(w, Qt::Key_H);
    QTest::keyClick(w, Qt::Key_I);
    settle();
    EXPECT_EQ(pane->view().composer().text(), "hi");
    pane->view().composer().set_text("");
  };
  typed_reaches_composer("at start");

  Session* first = ws->active();
  ASSERT_TRUE(first);
  fresh_draft(*ws);
  settle();
  ASSERT_NE(ws->active(), first);
  item("sidebar-search")->forceActiveFocus();  // the keys were elsewhere when the thread changed
  ws->focus_thread(*ws->project_of(first), first);
  typed_reaches_composer("after a thread switch");

  QTest::keyClick(w, Qt::Key_K, Qt::ControlModifier);
  settle();
  ASSERT_TRUE(palette_open());
  QTest::keyClick(w, Qt::Key_Escape);
  typed_reaches_composer("after the palette closed");

  ASSERT_TRUE(click("sidebar-options"));
  ASSERT_TRUE(popup_open(scene().window(), "sidebar-options-menu"));
  QTest::keyClick(w, Qt::Key_Escape);
  settle();
  EXPECT_FALSE(popup_open(scene().window(), "sidebar-options-menu"));
  typed_reaches_composer("after a menu closed");

  w->resize(820, 520);
  typed_reaches_composer("after a resize");
  w->resize(1200, 800);
  typed_reaches_composer("after a resize back");
}

// Reopened in the smallest window with a long thread: the composer still takes what is typed.
TEST_F(FrameWindow, SmallestWindowWithALongThreadKeepsTheComposerUsable) {
  write_thread(test::thread_record("long", project.string(), 60));
  AppState state;
  state.projects = {{project, "app", 1}};
  state.active = "long";
  write_state(state);
  ws = std::make_unique<Workspace>(std::nullopt, services());
  ws->start();
  jobs.wait_idle();
  make_window(820, 520);
  QQuickWindow* w = scene().window();
  ASSERT_EQ(ws->active(), ws->find_thread("long"));
  settle();
  settle();
  chat::ChatPane* pane = window->chat();
  ASSERT_TRUE(pane);
  chat::ChatView& view = pane->view();
  shoot("small-long-thread");
  ASSERT_TRUE(w->activeFocusItem());
  EXPECT_EQ(w->activeFocusItem()->objectName(), "composer-input");
  // Scrolled away the empty composer folds to one line; typing into it unfolds it.
  view.composer().setScrolledAway(false);
  view.composer().setScrolledAway(true);
  settle();
  EXPECT_TRUE(view.composer().collapsed());
  QTest::keyClick(w, Qt::Key_H);
  QTest::keyClick(w, Qt::Key_I);
  settle();
  EXPECT_EQ(view.composer().text(), "hi");
  EXPECT_FALSE(view.composer().collapsed());
  EXPECT_TRUE(shown("composer-card"));
}

// Escape on an open menu or dialog closes it and nothing else: a running turn goes on.
// What a window at rest does not show it does not make either: the closed dialogs, the empty
// dock's cards, the worktree set-up panel. Each is made when it opens and goes when it closes.
TEST_F(FrameWindow, ClosedDialogsAndAnEmptyDockMakeNoneOfTheirItems) {
  write_thread(test::thread_record("t1", project.string()));
  open();
  Session* other = ws->find_thread("t1");
  ASSERT_TRUE(other);
  for (const char* name : {"custom-snooze", "confirm-dialog", "setup-panel", "stash-badge", "notice-front"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(item(name), nullptr);
  }
  frame->trigger(ChooseSnoozeTime({ws->thread_key(other)}));
  settle();
  EXPECT_TRUE(shown("custom-snooze"));
  window->sidebar_feature()->snooze_dialog().close();
  settle();
  EXPECT_EQ(item("custom-snooze"), nullptr);
  ws->thread_actions().confirm_delete_threads({other});
  settle();
  EXPECT_TRUE(shown("confirm-dialog"));
  frame->confirm_dialog_model()->cancel();
  settle();
  EXPECT_EQ(item("confirm-dialog"), nullptr);
  EXPECT_TRUE(ws->find_thread("t1"));
}

// Nor does it compile their QML: the engine never asks for the file of a part the window has
// not opened yet, while it asks for a sidebar row's. Opening one asks for its file then.
TEST_F(FrameWindow, PartsNotOpenedYetAreNotCompiledWithTheWindow) {
  // Called on the engine's loader thread too.
  struct AskedFiles : QQmlAbstractUrlInterceptor {
    std::mutex lock;
    std::set<QString> files;
    QUrl intercept(const QUrl& url, DataType type) override {
      if (type == QmlFile) {
        std::lock_guard<std::mutex> hold(lock);
        files.insert(url.toString());
      }
      return url;
    }
    bool asked(const char* url) {
      std::lock_guard<std::mutex> hold(lock);
      return files.count(QString::fromLatin1(url)) > 0;
    }
  } asked;
  QQmlEngine* engine = nullptr;
  prepare_engine = [&](QQmlEngine& e) {
    engine = &e;
    e.addUrlInterceptor(&asked);
  };
  // The engine outlives this body (the window goes at tear-down): it lets go of the interceptor
  // first, whatever ends the test.
  struct LetGo {
    QQmlEngine*& engine;
    AskedFiles& asked;
    ~LetGo() {
      if (engine) engine->removeUrlInterceptor(&asked);
    }
  } let_go{engine, asked};
  write_thread(test::thread_record("t1", project.string()));
  open();
  ASSERT_TRUE(engine);
  EXPECT_TRUE(asked.asked("qrc:/qt/qml/Quorline/Sidebar/ThreadRow.qml"));
  for (const char* url : {"qrc:/qt/qml/Quorline/Workspace/CustomSnoozeDialog.qml",
                          "qrc:/qt/qml/Quorline/Workspace/ConfirmDialog.qml",
                          "qrc:/qt/qml/Quorline/Workspace/DialogLayer.qml",
                          "qrc:/qt/qml/Quorline/Sidebar/SidebarOptionsMenu.qml",
                          "qrc:/qt/qml/Quorline/Sidebar/ScopePicker.qml",
                          "qrc:/qt/qml/Quorline/Sidebar/LegacyProjectDialogs.qml"}) {
    SCOPED_TRACE(url);
    EXPECT_FALSE(asked.asked(url));
  }
  ASSERT_TRUE(click("sidebar-options"));
  settle();
  EXPECT_TRUE(asked.asked("qrc:/qt/qml/Quorline/Sidebar/SidebarOptionsMenu.qml"));
}

TEST_F(FrameWindow, EscapeOnAMenuOrDialogClosesItAndLeavesTheTurnRunning) {
  write_thread(test::thread_record("t1", project.string()));
  open();
  Session* s = ws->active();
  ASSERT_TRUE(s);
  Session* other = ws->find_thread("t1");
  ASSERT_TRUE(other && other != s);
  QQuickWindow* w = scene().window();
  s->attach_agent(std::make_unique<TakesEveryMessage>());
  struct Case {
    const char* name;
    std::function<void()> open;
    std::function<bool()> is_open;
  };
  const Case cases[] = {
      {"the sidebar's options menu", [&] { ASSERT_TRUE(click("sidebar-options")); },
       [&] { return popup_open(w, "sidebar-options-menu"); }},
      {"the custom snooze dialog", [&] { frame->trigger(ChooseSnoozeTime({ws->thread_key(other)})); },
       [&] { return window->snooze_form() != nullptr; }},
      {"a confirmation dialog", [&] { ws->thread_actions().confirm_delete_threads({other}); },
       [&] { return shown("confirm-dialog"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frame->focusMain();
    settle();
    s->status = SessionStatus::Working;
    s->interrupt_requested = false;
    s->notify();
    settle();
    c.open();
    settle();
    ASSERT_TRUE(c.is_open());
    QTest::keyClick(w, Qt::Key_Escape);
    settle();
    settle();
    EXPECT_FALSE(c.is_open());
    EXPECT_FALSE(s->interrupt_requested);
    EXPECT_EQ(s->status, SessionStatus::Working);
    EXPECT_TRUE(ws->find_thread("t1")) << "Escape answers no";
    // With it gone, Escape is the chat's again: it stops the turn.
    ASSERT_TRUE(w->activeFocusItem());
    EXPECT_EQ(w->activeFocusItem()->objectName(), "composer-input");
    QTest::keyClick(w, Qt::Key_Escape);
    settle();
    EXPECT_TRUE(s->interrupt_requested);
  }
  s->status = SessionStatus::Idle;
}

// While the settings window shows, a question asked over it (the Archive page's Delete) keeps
// every key from the hidden chat: what is typed after its answer reaches no composer, and the
// Escape that follows closes the settings window without stopping the running turn.
TEST_F(FrameWindow, NoKeyReachesTheChatBehindTheSettingsWindowAfterADialog) {
  write_thread(test::thread_record("t1", project.string()));
  open();
  Session* s = ws->active();
  ASSERT_TRUE(s);
  Session* other = ws->find_thread("t1");
  ASSERT_TRUE(other && other != s);
  QQuickWindow* w = scene().window();
  chat::ChatPane* pane = window->chat();
  ASSERT_TRUE(pane);
  s->attach_agent(std::make_unique<TakesEveryMessage>());
  struct Case {
    const char* name;
    Qt::Key answer;
  };
  // Dismissed first: the answer yes deletes the thread asked about.
  for (const Case& c : {Case{"dismissed with Escape", Qt::Key_Escape}, Case{"answered with Enter", Qt::Key_Return}}) {
    SCOPED_TRACE(c.name);
    s->status = SessionStatus::Working;
    s->interrupt_requested = false;
    s->notify();
    frame->actions()->run(actions::OpenSettings());
    settle();
    ASSERT_TRUE(settings_open());
    ws->thread_actions().confirm_delete_threads({other});
    settle();
    ASSERT_TRUE(shown("confirm-dialog"));
    QTest::keyClick(w, c.answer);
    settle();
    settle();
    EXPECT_FALSE(shown("confirm-dialog"));
    ASSERT_TRUE(settings_open());
    QQuickItem* f = w->activeFocusItem();
    ASSERT_TRUE(f);
    EXPECT_TRUE(f == item("settings-window") || item("settings-window")->isAncestorOf(f))
        << "the keys went to " << f->objectName().toStdString();
    QTest::keyClick(w, Qt::Key_Z);
    QTest::keyClick(w, Qt::Key_Q);
    settle();
    EXPECT_EQ(pane->view().composer().text(), "") << "typed into the hidden composer";
    QTest::keyClick(w, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(settings_open()) << "Escape closes the settings window";
    EXPECT_FALSE(s->interrupt_requested) << "Escape reached the chat's cascade";
    EXPECT_EQ(s->status, SessionStatus::Working);
    // Back in the chat, the keys are the composer's again.
    ASSERT_TRUE(w->activeFocusItem());
    EXPECT_EQ(w->activeFocusItem()->objectName(), "composer-input");
  }
  EXPECT_FALSE(ws->find_thread("t1")) << "Enter answered yes";
  s->status = SessionStatus::Idle;
}

// A dialog gives the keys back to the view that had them, not to the composer; and a window
// activated again after another had the focus leaves them where they were.
TEST_F(FrameWindow, TheViewThatHadTheKeysGetsThemBack) {
  write_thread(test::thread_record("t1", project.string()));
  open();
  Session* other = ws->find_thread("t1");
  ASSERT_TRUE(other && other != ws->active());
  QQuickWindow* w = scene().window();
  QQuickItem* search = item("sidebar-search");
  ASSERT_TRUE(search);
  const auto search_has_keys = [&] {
    QQuickItem* f = w->activeFocusItem();
    return f && (f == search || search->isAncestorOf(f));
  };
  // Another window of the desktop takes the focus, then this one is activated again.
  QWindow elsewhere;
  elsewhere.resize(100, 100);
  struct Case {
    const char* name;
    std::function<void()> away_and_back;
  };
  const Case cases[] = {
      {"a confirmation answered no",
       [&] {
         ws->thread_actions().confirm_delete_threads({other});
         settle();
         ASSERT_TRUE(shown("confirm-dialog"));
         QTest::keyClick(w, Qt::Key_Escape);
         settle();
         EXPECT_FALSE(shown("confirm-dialog"));
       }},
      {"the window activated again",
       [&] {
         elsewhere.show();
         elsewhere.requestActivate();
         ASSERT_TRUE(QTest::qWaitFor([&] { return !w->isActive(); }, 10000)) << "the other window is active";
         settle();
         w->requestActivate();
         ASSERT_TRUE(QTest::qWaitFor([&] { return w->isActive(); }, 10000));
         elsewhere.hide();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    search->forceActiveFocus();
    settle();
    ASSERT_TRUE(search_has_keys());
    c.away_and_back();
    settle();
    settle();
    ASSERT_TRUE(w->activeFocusItem());
    EXPECT_TRUE(search_has_keys()) << "the keys went to " << w->activeFocusItem()->objectName().toStdString();
  }
}

TEST_F(FrameWindow, TerminalRowIsInactiveWithoutAFolder) {
  open();
  std::filesystem::remove_all(project);
  frame->toggle_right_panel();
  settle();
  ASSERT_TRUE(click("surface-Terminal"));
  EXPECT_EQ(surface(), std::optional<std::string>("surface-picker"));  // still the picker
  auto* picker = window->panel<SurfacePicker>("surface-picker");
  ASSERT_TRUE(picker);
  picker->key("t", 0);
  EXPECT_EQ(surface(), std::optional<std::string>("surface-picker"));
  EXPECT_TRUE(shown("terminal-drawer-unavailable"));
}


TEST_F(FrameWindow, AMirrorThreadsTerminalOpensOnItsHostThroughTheProgramsLinkModule) {
  open();
  // Its folder is the host's: it need not be here.
  std::filesystem::remove_all(project);
  auto link = std::make_shared<test::RecordedLink>();
  ws->active()->remote = test::link_through(link);
  scene().key(Qt::Key_J, Qt::ControlModifier);
  settle();
  ASSERT_TRUE(shown("terminal-pane1"));
  ASSERT_FALSE(link->sent.empty());
  const auto* opened = std::get_if<remote::ClientMessage::TerminalOpen>(&link->sent[0].kind);
  ASSERT_TRUE(opened) << link->frames()[0];
  EXPECT_EQ(opened->thread, std::optional<std::string>("h1"));
}

TEST_F(FrameWindow, KeyActionsSettlePinAndNavigate) {
  write_thread(test::thread_record("t1", project.string()));
  write_thread(test::thread_record("t2", project.string()));
  open();
  Session* t1 = ws->find_thread("t1");
  ASSERT_TRUE(t1);

  // The frame's handlers sit on the workspace's root item.
  const bool sidebar = frame->sidebar_open();
  EXPECT_TRUE(toolkit::deliver_action(item("workspace"), actions::ToggleSidebar(), nullptr));
  EXPECT_NE(frame->sidebar_open(), sidebar);
  EXPECT_FALSE(frame->actions()->run(actions::Quit()));  // not the frame's

  Session* draft = fresh_draft(*ws);
  EXPECT_TRUE(frame->actions()->run(actions::SettleThread()));
  EXPECT_TRUE(frame->actions()->run(actions::PinThread()));
  EXPECT_FALSE(draft->settled);
  EXPECT_FALSE(draft->pinned);

  ws->focus_thread(0, t1);
  frame->actions()->run(actions::SettleThread());
  EXPECT_TRUE(t1->settled);
  EXPECT_NE(ws->active(), t1) << "a settled thread leaves the inbox and hands the focus on";
  ws->focus_thread(0, t1);
  frame->actions()->run(actions::SettleThread());
  EXPECT_FALSE(t1->settled);
  frame->actions()->run(actions::PinThread());
  EXPECT_TRUE(t1->pinned);
  EXPECT_FALSE(frame->confirm_dialog_model()->is_open());  // pinning never asks
  frame->actions()->run(actions::PinThread());
  ASSERT_TRUE(frame->confirm_dialog_model()->is_open());  // unpinning does
  frame->confirm_dialog_model()->confirm();
  EXPECT_FALSE(t1->pinned);

  // Navigation follows the thread order, wrapping at the ends; drafts are not in it.
  const std::vector<NavEntry> order = frame->thread_order();
  ASSERT_GE(order.size(), 2u);
  for (const NavEntry& e : order) EXPECT_NE(e.thread, ws->thread_key(draft));
  ws->focus_thread(0, ws->thread_by_key(order.back().thread));
  frame->actions()->run(actions::NextThread());
  EXPECT_EQ(ws->thread_key(ws->active()), order.front().thread);
  frame->actions()->run(actions::PreviousThread());
  EXPECT_EQ(ws->thread_key(ws->active()), order.back().thread);

  // Control held long enough shows the numbers; the jump hides them.
  frame->modifiersChanged(Qt::ControlModifier);
  QTRY_VERIFY_WITH_TIMEOUT(frame->number_hints_shown(), 2000);
  EXPECT_TRUE(frame->numberKey(Qt::Key_1, Qt::ControlModifier));
  EXPECT_EQ(ws->thread_key(ws->active()), order.front().thread);
  EXPECT_FALSE(frame->number_hints_shown());
  frame->modifiersChanged(Qt::NoModifier);
  EXPECT_FALSE(frame->numberKey(Qt::Key_9, Qt::ControlModifier));  // past the end: not the frame's key
  EXPECT_EQ(ws->thread_key(ws->active()), order.front().thread);
  EXPECT_FALSE(frame->numberKey(Qt::Key_2, Qt::ControlModifier | Qt::ShiftModifier));
  frame->trigger(OpenPalette("main"));
  EXPECT_FALSE(frame->numberKey(Qt::Key_2, Qt::ControlModifier));
  window->palette()->close();

  // Settings: the action opens and closes them; Usage always ends open on "Usage".
  frame->actions()->run(actions::OpenSettings());
  EXPECT_TRUE(settings_open());
  frame->actions()->run(actions::OpenSettings());
  EXPECT_FALSE(settings_open());
  frame->actions()->run(actions::OpenUsage());
  frame->actions()->run(actions::OpenUsage());
  EXPECT_TRUE(settings_open());
  EXPECT_EQ(window->settings_window()->page_title(), "Usage");
  settle();
  EXPECT_TRUE(shown("settings-host"));
  EXPECT_FALSE(shown("main-column"));

  frame->actions()->run(actions::CopyThreadReference());
  ASSERT_FALSE(copied().empty());
  EXPECT_EQ(copied().back().toStdString(), ws->active()->id);
}

TEST_F(FrameWindow, HoldingCtrlAloneShowsTheNumberHints) {
  open();
  frame->set_hint_delay_ms(40);
  QQuickWindow* win = scene().window();
  item("workspace")->forceActiveFocus();
  ASSERT_EQ(win->activeFocusItem(), item("workspace"));
  // As the desktop sends them: the state before the key (Qt adds the key's own modifier to a
  // press and takes it from a release).
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Control, Qt::NoModifier);
  QGuiApplication::sendEvent(win, &press);
  QTest::qWait(100);
  EXPECT_TRUE(frame->number_hints_shown());
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier);
  QGuiApplication::sendEvent(win, &release);
  EXPECT_FALSE(frame->number_hints_shown());  // at once

  // Ctrl, then Ctrl+Shift before the delay: no hints.
  frame->modifiersChanged(Qt::ControlModifier);
  frame->modifiersChanged(Qt::ControlModifier | Qt::ShiftModifier);
  QTest::qWait(100);
  EXPECT_FALSE(frame->number_hints_shown());

  // Ctrl+N: the composer that had the keys goes with its thread's view before Ctrl is let go,
  // so the release reaches no item of the frame; it still ends the hints.
  QQuickItem* input = item("composer-input");
  ASSERT_NE(input, nullptr);
  input->forceActiveFocus();
  QGuiApplication::sendEvent(win, &press);
  input->setEnabled(false);
  QGuiApplication::sendEvent(win, &release);
  QTest::qWait(100);
  EXPECT_FALSE(frame->number_hints_shown());
  input->setEnabled(true);

  // Ctrl+Q: the quit question of the window's root view takes the keys before Ctrl is let go and
  // keeps every key to itself (here an item that does the same), so no item of the frame sees the
  // release; the hints must not come up behind it.
  QQmlComponent eater(&scene().engine());
  eater.setData("import QtQuick\nItem { Keys.onPressed: (e) => e.accepted = true; "
                "Keys.onReleased: (e) => e.accepted = true }",
                QUrl(QStringLiteral("qrc:/test/KeyEater.qml")));
  std::unique_ptr<QQuickItem> dialog(qobject_cast<QQuickItem*>(eater.create()));
  ASSERT_TRUE(dialog) << eater.errorString().toStdString();
  dialog->setParentItem(win->contentItem());
  input->forceActiveFocus();
  QGuiApplication::sendEvent(win, &press);
  dialog->forceActiveFocus();
  ASSERT_EQ(win->activeFocusItem(), dialog.get());
  QGuiApplication::sendEvent(win, &release);
  QTest::qWait(100);
  EXPECT_FALSE(frame->number_hints_shown()) << "Ctrl is no longer held";
}

TEST_F(FrameWindow, NewThreadActionsAndThePaletteBackdrop) {
  open();
  const std::size_t before = ws->threads().size();
  frame->actions()->run(actions::NewThreadLocal());
  EXPECT_EQ(ws->threads().size(), before + 1);
  frame->actions()->run(actions::NewThread());  // one project: at once
  EXPECT_EQ(ws->threads().size(), before + 2);

  frame->actions()->run(actions::ToggleCommandPalette());
  settle();
  ASSERT_TRUE(shown("palette-backdrop"));
  ASSERT_TRUE(click("palette-host"));  // a press inside keeps it open
  EXPECT_TRUE(palette_open());
  QTest::mouseClick(scene().window(), Qt::LeftButton, {}, QPoint(5, 5));
  settle();
  EXPECT_FALSE(palette_open());
}

// One row of a menu is lit at a time: the one the pointer last moved onto, until the keys move
// the highlight on.
TEST_F(FrameWindow, AMenuLightsOneRowAtATime) {
  write_thread(test::thread_record("t1", project.string()));
  open();
  Session* s = ws->find_thread("t1");
  const auto lit = [&] {
    std::vector<std::string> rows;
    MenuListModel* m = frame->header_menu_model();
    for (int i = 0; m && i < m->count(); ++i) {
      QQuickItem* row = item(QStringLiteral("menu-item-%1").arg(i).toLatin1().constData());
      QQuickItem* light = row ? row->findChild<QQuickItem*>(QStringLiteral("menu-row-light")) : nullptr;
      if (light && light->isVisible()) rows.push_back(m->menu().entries[std::size_t(i)].label);
    }
    return rows;
  };
  const auto at = [&](const std::string& label) {
    QQuickItem* row = item(row_of(label).toLatin1().constData());
    return row ? row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint() : QPoint();
  };
  open_thread_menu(s);
  ASSERT_TRUE(frame->header_menu_model());
  EXPECT_EQ(lit(), std::vector<std::string>{});
  QTest::mouseMove(scene().window(), at("Settle thread"));
  settle();
  EXPECT_EQ(lit(), std::vector<std::string>{"Settle thread"});
  QTest::keyClick(scene().window(), Qt::Key_Down);
  settle();
  EXPECT_EQ(lit(), std::vector<std::string>{"Snooze"}) << "the keys take the highlight from the pointer's row";
  QTest::keyClick(scene().window(), Qt::Key_Escape);
  settle();
  ASSERT_FALSE(frame->header_menu());

  // The pointer moved onto a row takes the highlight back.
  open_thread_menu(s);
  QTest::mouseMove(scene().window(), at("Pin thread"));
  settle();
  QTest::keyClick(scene().window(), Qt::Key_Down);
  QTest::mouseMove(scene().window(), at("Rename thread"));
  settle();
  EXPECT_EQ(lit(), std::vector<std::string>{"Rename thread"});
}

// Under a modal layer (the command palette, a confirmation) the window takes no hover: a button
// under the pointer does not light up, and does once the layer is gone.
TEST_F(FrameWindow, NothingUnderAModalLayerTakesTheHover) {
  write_thread(test::thread_record("t1", project.string()));
  open();
  Session* s = ws->find_thread("t1");
  open_thread_menu(s);
  ASSERT_TRUE(click_row("Pin thread"));
  struct Case {
    const char* name;
    std::function<void()> open_layer;
    const char* layer;
  };
  const Case cases[] = {
      {"command palette", [&] { QTest::keyClick(scene().window(), Qt::Key_K, Qt::ControlModifier); }, "palette-host"},
      {"confirmation", [&] { open_thread_menu(s); ASSERT_TRUE(click_row("Unpin thread")); }, "confirm-dialog"},
  };
  QQuickItem* button = item("open-settings");
  ASSERT_TRUE(button);
  const QPoint over = button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTest::mouseMove(scene().window(), QPoint(600, 400));
    c.open_layer();
    settle();
    ASSERT_TRUE(shown(c.layer));
    QTest::mouseMove(scene().window(), over + QPoint(-2, 0));
    QTest::mouseMove(scene().window(), over);
    settle();
    EXPECT_FALSE(button->property("hovered").toBool());
    QTest::keyClick(scene().window(), Qt::Key_Escape);
    settle();
    ASSERT_FALSE(shown(c.layer));
    QTest::mouseMove(scene().window(), over + QPoint(1, 0));
    settle();
    EXPECT_TRUE(button->property("hovered").toBool()) << "the pointer is over it";
  }
}

TEST_F(FrameWindow, MenuKeysAndTheCustomSnoozeDialog) {
  write_thread(test::thread_record("t1", project.string()));
  open();
  Session* s = ws->find_thread("t1");
  open_thread_menu(s);
  MenuListModel* m = frame->header_menu_model();
  ASSERT_TRUE(m);
  QTest::keyClick(scene().window(), Qt::Key_Up);  // wraps to the last entry
  EXPECT_EQ(m->menu().entries[std::size_t(m->highlighted())].label, "Delete");
  QTest::keyClick(scene().window(), Qt::Key_Down);
  QTest::keyClick(scene().window(), Qt::Key_Down);
  EXPECT_EQ(m->menu().entries[std::size_t(m->highlighted())].label, "Settle thread");
  // Enter on Snooze gives the keys to its submenu: End reaches Custom…, Left goes back to the
  // menu, whose walk goes on below Snooze.
  QTest::keyClick(scene().window(), Qt::Key_Down);
  ASSERT_EQ(m->menu().entries[std::size_t(m->highlighted())].label, "Snooze");
  QTest::keyClick(scene().window(), Qt::Key_Return);
  settle();
  ASSERT_TRUE(shown("submenu"));
  {
    auto* snooze = qobject_cast<MenuListModel*>(item("submenu")->property("menu").value<QObject*>());
    ASSERT_TRUE(snooze);
    EXPECT_EQ(snooze->highlighted(), 0);
    QTest::keyClick(scene().window(), Qt::Key_End);
    EXPECT_EQ(snooze->menu().entries[std::size_t(snooze->highlighted())].label, "Custom\u2026");
    EXPECT_EQ(m->menu().entries[std::size_t(m->highlighted())].label, "Snooze");
    QTest::keyClick(scene().window(), Qt::Key_Left);
    settle();
    EXPECT_FALSE(shown("submenu"));
    QTest::keyClick(scene().window(), Qt::Key_Down);
    EXPECT_NE(m->menu().entries[std::size_t(m->highlighted())].label, "Snooze");
  }
  QTest::keyClick(scene().window(), Qt::Key_Escape);
  settle();
  EXPECT_FALSE(frame->header_menu());

  // Snooze > Custom…: the dialog opens on one hour ahead; a duration snoozes the thread.
  open_thread_menu(s);
  ASSERT_TRUE(click_row("Snooze"));
  ASSERT_TRUE(shown("submenu"));
  auto* sub = qobject_cast<MenuListModel*>(item("submenu")->property("menu").value<QObject*>());
  ASSERT_TRUE(sub);
  const int custom = sub->count() - 1;
  EXPECT_EQ(sub->menu().entries[std::size_t(custom)].label, "Custom\u2026");
  ASSERT_TRUE(sub->choose(custom));
  settle();
  ASSERT_TRUE(shown("custom-snooze"));
  sidebar::CustomSnoozeModel* form = window->snooze_form();
  ASSERT_TRUE(form);
  ASSERT_TRUE(click("snooze-date"));
  EXPECT_TRUE(shown("snooze-calendar"));
  shoot("custom-snooze");
  form->set_mode(1);
  form->set_amount_text("abc");
  settle();
  ASSERT_TRUE(click("custom-snooze-submit"));
  EXPECT_TRUE(shown("snooze-error"));
  EXPECT_FALSE(s->snoozed_until);
  ASSERT_TRUE(click("snooze-increase"));  // abc counts as 0: now 1
  EXPECT_EQ(form->amount_text(), "1");
  const auto before = std::chrono::system_clock::now();
  ASSERT_TRUE(click("custom-snooze-submit"));
  EXPECT_FALSE(shown("custom-snooze"));
  ASSERT_TRUE(s->snoozed_until);
  const auto ms = [](auto t) {
    return std::uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count());
  };
  EXPECT_GE(*s->snoozed_until, ms(before + std::chrono::hours(1)));
  EXPECT_LE(*s->snoozed_until, ms(std::chrono::system_clock::now() + std::chrono::hours(1)));
}


// An editor program that writes the folder it was given to a file, as a real editor would
// open it.
std::filesystem::path fake_editor(const std::filesystem::path& dir, const std::string& name) {
  const auto script = dir / name;
  const auto out = dir / (name + ".opened");
  std::ofstream(script) << "#!/bin/sh\nprintf '%s' \"$1\" > '" << out.string() << "'\n";
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  return script;
}

std::string wait_for_file(const std::filesystem::path& path) {
  for (int i = 0; i < 200 && !std::filesystem::exists(path); ++i) QTest::qWait(10);
  QTest::qWait(20);
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The project panel's editor group: "Open in" the preferred editor runs it on the folder, the
// menu lists the found editors in table order, and the one that ran becomes the preferred one.
TEST_F(FrameWindow, EditorGroupOpensTheFolderInTheChosenEditor) {
  const auto bin = root.path() / "bin";
  std::filesystem::create_directories(bin);
  const auto code = fake_editor(bin, "code");
  const auto kate = fake_editor(bin, "kate");
  std::vector<std::string> remembered;
  adjust = [&](WorkspaceServices& s) {
    s.find_program = [&](const std::vector<std::string>& names) -> std::optional<std::filesystem::path> {
      for (const auto& n : names) {
        if (n == "code") return code;
        if (n == "kate") return kate;
      }
      return std::nullopt;
    };
    s.editor_setting = [] { return std::optional<std::string>(); };
    s.remember_editor = [&](const std::string& label) { remembered.push_back(label); };
  };
  open();
  ASSERT_TRUE(shown("open-editor"));
  EXPECT_EQ(item("open-editor")->property("label").toString(), "Open in VS Rido");
  ASSERT_TRUE(click("open-editor"));
  EXPECT_EQ(wait_for_file(bin / "code.opened"), project.string());

  ASSERT_TRUE(click("editor-menu"));
  expect_rows(project_panel()->editor_menu());
  ASSERT_EQ(frame->header_menu_model()->count(), 2);
  EXPECT_EQ(item("menu-item-0")->property("text").toString(), "VS Rido");
  EXPECT_EQ(item("menu-item-1")->property("text").toString(), "Kate");
  shoot("editor-menu");
  ASSERT_TRUE(click("menu-item-1"));
  EXPECT_EQ(wait_for_file(bin / "kate.opened"), project.string());
  for (int i = 0; i < 100 && remembered.size() < 2; ++i) QTest::qWait(10);
  settle();
  ASSERT_FALSE(remembered.empty());
  EXPECT_EQ(remembered.back(), "Kate");
  EXPECT_EQ(item("open-editor")->property("label").toString(), "Open in Kate");
}

// Without an editor on the system the group says so and offers nothing to click.
TEST_F(FrameWindow, NoEditorFoundAndTheEnvironmentRow) {
  adjust = [](WorkspaceServices& s) {
    s.find_program = [](const std::vector<std::string>&) { return std::optional<std::filesystem::path>(); };
    s.machine_name = [] { return std::string("build-host"); };
  };
  open();
  EXPECT_FALSE(item("open-editor"));
  ASSERT_TRUE(shown("no-editor"));
  EXPECT_EQ(item("no-editor")->property("label").toString(), "No editor found");
  EXPECT_FALSE(shown("editor-menu"));
  EXPECT_EQ(item("project-environment")->property("label").toString(), "build-host");
  EXPECT_FALSE(project_panel()->environment_remote());
  EXPECT_TRUE(shown("project-not-git"));
  EXPECT_FALSE(shown("branch-menu"));
}

// A thread in a worktree: the panel names the worktree's folder and branch (recorded, before any
// git facts for it arrive), with no branch switcher.
TEST_F(FrameWindow, WorktreeThreadShowsItsBranchWithoutASwitcher) {
  const auto tree = root.path() / "trees" / "feature";
  std::filesystem::create_directories(tree);
  SavedThread t = test::thread_record("t1", project.string());
  t.worktree = Worktree{tree, "feature", project};
  write_thread(t);
  open();
  ws->focus_thread(0, ws->find_thread("t1"));
  settle();
  ASSERT_TRUE(shown("project-worktree"));
  EXPECT_EQ(item("project-worktree")->property("label").toString(), "feature");
  EXPECT_FALSE(shown("branch-menu"));
  EXPECT_EQ(project_panel()->project_changes(), "+0 \u22120");
  EXPECT_TRUE(item("project-folder")->property("text").toString().endsWith("trees/feature"));
}

// The workspace's own questions (from the sidebar, the palette or the keyboard) are asked in the
// frame's one dialog: deleting and removing a project in the danger style, and "Cancel" keeps all.
TEST_F(FrameWindow, WorkspaceQuestionsUseTheFramesDialog) {
  write_thread(test::thread_record("t1", project.string()));
  open();
  Session* t1 = ws->find_thread("t1");
  ws->thread_actions().confirm_delete_threads({t1});
  settle();
  ASSERT_TRUE(shown("confirm-dialog"));
  EXPECT_EQ(item("confirm-dialog-title")->property("text").toString(), "Delete thread \"Thread t1\"?");
  EXPECT_EQ(item("delete-confirm")->property("style").toInt(), 2);
  EXPECT_EQ(item("confirm-dialog-confirm"), nullptr) << "a delete question names its buttons";
  shoot("confirm-delete");
  ASSERT_TRUE(click("delete-cancel"));
  EXPECT_TRUE(ws->find_thread("t1"));

  // The sidebar's "Remove project": a warning first, then its threads go with it once confirmed.
  emit window->sidebar()->removeProjectRequested(0);
  settle();
  EXPECT_FALSE(shown("confirm-dialog"));
  ASSERT_FALSE(shown_toasts.empty());
  ASSERT_TRUE(shown_toasts.back().button);
  EXPECT_EQ(shown_toasts.back().button->label, "Delete anyway");
  shown_toasts.back().button->run();
  settle();
  ASSERT_TRUE(shown("confirm-dialog"));
  EXPECT_EQ(item("confirm-dialog-title")->property("text").toString().toStdString(),
            "Remove project \"app\" and delete its 2 threads?");  // with the start-up draft
  EXPECT_EQ(item("confirm-dialog-confirm")->property("style").toInt(), 2);
  ASSERT_TRUE(click("confirm-dialog-confirm"));
  EXPECT_FALSE(ws->find_thread("t1"));
  EXPECT_FALSE(ws->find_project(project.string()));

  // A frame that is gone leaves nobody to ask: the answer is no.
  window.reset();
  Session* d = ws->new_thread(ws->ensure_project(project.string()));
  const std::string id = d->id;
  ws->thread_actions().confirm_delete_threads({d});
  EXPECT_TRUE(ws->find_thread(id));
}

// Two running and three finished subagents: the pill, "Working" with the running rows in order,
// then "Finished · 3" latest first; rows carry their state texts and stop controls, and a click
// shows the subagent's call in the transcript.
TEST_F(FrameWindow, SubagentsPanelSectionsAndRows) {
  write_thread(test::thread_record("t1", project.string()));
  open();
  Session* t1 = ws->find_thread("t1");
  ws->focus_thread(0, t1);
  ASSERT_TRUE(t1->ensure_items());  // in from its file before the test adds to them
  item::Tool call;
  call.id = "c1";
  call.name = "Task";
  call.input = json::Value::parse(R"({"description":"Survey"})");
  call.state = ToolState::Running;
  call.subagent = SubagentProgress{};
  const std::vector<std::pair<std::string, std::string>> members = {
      {"First", "running"}, {"Done early", "completed"}, {"Second", "running"}, {"Broke", "failed"}, {"Done late", "completed"}};
  for (const auto& [label, status] : members) {
    SubagentMember m;
    m.id = label;
    m.label = label;
    m.status = status;
    m.tool_uses = 3;
    m.tokens = 12345;
    call.subagent->members.push_back(m);
  }
  t1->items.push_back(TimelineItem{std::move(call)});
  const int call_index = int(t1->items.size()) - 1;
  t1->notify();
  frame->set_surface(std::string("subagents-panel"));
  settle();

  std::vector<std::string> order;
  for (const auto& r : subagent_rows()) order.push_back(r.title.toStdString());
  EXPECT_EQ(order, (std::vector<std::string>{"First", "Second", "Done late", "Broke", "Done early"}));
  ASSERT_TRUE(shown("subagents-working"));
  EXPECT_EQ(item("subagents-working")->property("caption").toString(), "2 working");
  EXPECT_EQ(item("subagents-finished-title")->property("caption").toString(), "Finished \u00b7 3");

  const auto key = [&](int member) {
    return QString::number((sidebar::subagent_session_key(t1->id) << 32) | (std::uint64_t(call_index) << 8) |
                           std::uint64_t(member));
  };
  // The sidebar shows the running ones under their thread with the same ids: the panel's own.
  const std::function<QQuickItem*(QQuickItem*, const QString&)> in_panel = [&](QQuickItem* at, const QString& name) {
    if (!at) return static_cast<QQuickItem*>(nullptr);
    if (at->objectName() == name && at->isVisible()) return at;
    for (QQuickItem* child : at->childItems())
      if (QQuickItem* found = in_panel(child, name)) return found;
    return static_cast<QQuickItem*>(nullptr);
  };
  const auto y_of = [&](const QString& name) {
    return in_panel(item("subagents-panel"), name)->mapToScene({0, 0}).y();
  };
  // Sections in order: Working, its rows, Finished, its rows latest first.
  const std::vector<QString> drawn = {"subagents-working-title", "subagent-" + key(0), "subagent-" + key(2),
                                      "subagents-finished-title", "subagent-" + key(4), "subagent-" + key(3),
                                      "subagent-" + key(1)};
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    ASSERT_TRUE(in_panel(item("subagents-panel"), drawn[i]))
        << drawn[i].toStdString() << " of " << subagent_rows()[0].subagent_key.toStdString()
        << (item(drawn[i].toLatin1().constData()) ? " (elsewhere or hidden)" : " (missing)");
    if (i > 0) {
      EXPECT_LT(y_of(drawn[i - 1]), y_of(drawn[i])) << drawn[i].toStdString();
    }
  }
  const QString stop = "stop-subagent-" + key(0);
  ASSERT_TRUE(shown(stop.toLatin1().constData()));
  EXPECT_EQ(item(stop.toLatin1().constData())->property("tooltip").toString(),
            "Stop (stops the whole turn: Pi runs these inside one tool call)");
  EXPECT_FALSE(shown(("stop-subagent-" + key(1)).toLatin1().constData())) << "a finished row has nothing to stop";
  const auto broke = subagent_rows()[3];
  EXPECT_EQ(broke.status_label, "Failed");
  EXPECT_EQ(broke.meta, "3 tools \u00b7 12.3k tokens");
  shoot("subagents-panel");

  // The click asks the chat of the thread shown (t1's) to show the subagent's call.
  chat::ChatPane* pane = window->chat(t1);
  ASSERT_TRUE(pane);
  std::vector<int> revealed;
  QObject::connect(pane, &chat::ChatPane::revealRequested, [&](int i) { revealed.push_back(i); });
  ASSERT_TRUE(click(("subagent-" + key(2)).toLatin1().constData()));
  ASSERT_EQ(revealed.size(), 1u);
  EXPECT_EQ(revealed[0], call_index);
}

// The floating device window: 16 px from the chat column's bottom-right corner at first, moved
// and resized by its handle and edges, kept inside the column when released, docked into the
// right panel or closed, and hidden while the settings are open.
TEST_F(FrameWindow, FloatingDeviceWindowDragsDocksAndCloses) {
  write_thread(test::thread_record("t1", project.string()));
  open();
  Session* t1 = ws->find_thread("t1");
  ws->focus_thread(0, t1);
  settle();
  FloatingDevice& df = frame->feature<DevicesFeature>()->floating();
  DevicePanel* panel = df.ensure_panel(t1->id);
  EXPECT_FALSE(shown("device-float")) << "no device view yet";
  device::DeviceSummary pixel;
  pixel.id = "emulator-5554";
  pixel.platform = device::Platform::Android;
  pixel.name = "Pixel 8";
  panel->show_device(pixel, true);
  settle();
  ASSERT_TRUE(shown("device-float"));
  EXPECT_EQ(item("device-float-title")->property("text").toString(), "Pixel 8");

  QQuickItem* column = item("chat-column");
  QQuickItem* win = item("device-float");
  const QPointF c = column->mapToScene({0, 0});
  const QPointF w = win->mapToScene({0, 0});
  EXPECT_EQ(win->width(), 300);
  EXPECT_EQ(win->height(), std::min(560.0, column->height() - 32));
  EXPECT_NEAR(w.x() + win->width(), c.x() + column->width() - 16, 0.5);
  EXPECT_NEAR(w.y() + win->height(), c.y() + column->height() - 16, 0.5);
  shoot("device-float");

  // Moving by the handle.
  const QPoint grab = centre("device-float-handle") - QPoint(60, 0);
  QTest::mousePress(scene().window(), Qt::LeftButton, {}, grab);
  QTest::mouseMove(scene().window(), grab + QPoint(-100, -50));
  QTest::mouseRelease(scene().window(), Qt::LeftButton, {}, grab + QPoint(-100, -50));
  settle();
  const QPointF moved = win->mapToScene({0, 0});
  EXPECT_NEAR(moved.x(), w.x() - 100, 0.5);
  EXPECT_NEAR(moved.y(), w.y() - 50, 0.5);
  ASSERT_TRUE(df.placement());

  // The left edge 500 px to the right: the minimum width, the right edge where it was.
  const double right = moved.x() + win->width();
  const QPoint edge = centre("device-float-left");
  QTest::mousePress(scene().window(), Qt::LeftButton, {}, edge);
  QTest::mouseMove(scene().window(), edge + QPoint(500, 0));
  QTest::mouseRelease(scene().window(), Qt::LeftButton, {}, edge + QPoint(500, 0));
  settle();
  EXPECT_EQ(win->width(), 200);
  EXPECT_NEAR(win->mapToScene({0, 0}).x() + win->width(), right, 0.5);

  // Far outside the column and let go: the window comes back inside.
  const QPoint handle = centre("device-float-handle") - QPoint(40, 0);
  QTest::mousePress(scene().window(), Qt::LeftButton, {}, handle);
  QTest::mouseMove(scene().window(), handle + QPoint(2000, 2000));
  QTest::mouseRelease(scene().window(), Qt::LeftButton, {}, handle + QPoint(2000, 2000));
  settle();
  const QPointF back = win->mapToScene({0, 0});
  EXPECT_LE(back.x() + win->width(), c.x() + column->width() + 0.5);
  EXPECT_LE(back.y() + win->height(), c.y() + column->height() + 0.5);
  EXPECT_FALSE(df.dragging());

  // Settings hide it; docking moves the panel into the right panel; closing changes no surface.
  frame->trigger<actions::OpenSettings>();
  settle();
  EXPECT_FALSE(shown("device-float"));
  frame->trigger<actions::OpenSettings>();
  settle();
  ASSERT_TRUE(shown("device-float"));
  ASSERT_TRUE(click("device-float-dock"));
  EXPECT_FALSE(shown("device-float"));
  EXPECT_EQ(surface(), std::optional<std::string>("device-panel"));
  EXPECT_TRUE(shown("device-panel"));
  EXPECT_TRUE(panel->visible());
  frame->set_surface(std::nullopt);
  df.dock();  // not floating any more: nothing happens
  settle();
  EXPECT_EQ(surface(), std::nullopt);

  panel->show_device(pixel, true);
  settle();
  ASSERT_TRUE(click("device-float-close"));
  EXPECT_FALSE(shown("device-float"));
  EXPECT_EQ(surface(), std::nullopt);
  EXPECT_FALSE(panel->visible());

  // The panel goes with its thread.
  const std::string id = t1->id;
  ws->delete_thread(t1);
  settle();
  EXPECT_FALSE(df.panel(id));
}

}  // namespace
}  // namespace qc::ui
