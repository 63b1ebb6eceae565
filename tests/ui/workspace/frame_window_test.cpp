// The workspace frame in an offscreen window over a real workspace, driven by element id: the
// regions and their order, the project panel's threshold, the sidebar rail, the empty state,
// the header's menus against their model, the confirmation dialogs and the surface picker.
#include <gtest/gtest.h>

#include <QDir>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include "ui/metal/qml_scene.h"
#include "ui/workspace/chat_header_model.h"
#include "ui/workspace/frame_model.h"
#include "ui/workspace/thread_commands.h"
#include "workspace/snooze_presets.h"
#include "workspace/workspace_fixture.h"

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

class FrameWindow : public test::WorkspaceFixture {
 protected:
  std::filesystem::path project = root.path() / "app";
  std::unique_ptr<Workspace> ws;
  std::unique_ptr<QmlScene> scene;
  FrameModel* frame = nullptr;
  ChatHeaderModel* header = nullptr;
  FrameSettings settings;
  std::vector<QString> copied;

  void SetUp() override { std::filesystem::create_directories(project); }

  // Starts the workspace (with the thread files written so far) and opens the window on it.
  void open(float saved_sidebar_width = 280, int width = 1200) {
    ws = start(project.string());
    ws->sidebar_width = saved_sidebar_width;
    QByteArray qml = kScene;
    qml.replace("width: 1200", "width: " + QByteArray::number(width));
    scene = std::make_unique<QmlScene>(qml);
    ASSERT_TRUE(scene->ok()) << scene->error().toStdString();
    QQuickItem* view = scene->item("workspace");
    ASSERT_TRUE(view);
    frame = qobject_cast<FrameModel*>(view->property("frame").value<QObject*>());
    header = qobject_cast<ChatHeaderModel*>(view->property("header").value<QObject*>());
    ASSERT_TRUE(frame && header);
    frame->set_settings([this] { return settings; });
    frame->set_clipboard([this](const QString& t) { copied.push_back(t); });
    header->set_click_delay_ms(30);
    view->setProperty("workspace", QVariant::fromValue<QObject*>(ws.get()));
    settle();
  }

  void settle() {
    QTest::qWait(20);
    (void)QQuickTest::qWaitForPolish(scene->window());
  }
  QQuickItem* item(const char* name) { return scene->item(QString::fromLatin1(name)); }
  bool shown(const char* name) {
    QQuickItem* i = item(name);
    return i && i->isVisible();
  }
  qreal x_of(const char* name) { return item(name)->mapToScene(QPointF(0, 0)).x(); }
  // A picture of the window for the build folder.
  void shoot(const char* name) {
    const QString out = QStringLiteral(QC_UI_WORKSPACE_SHOTS);
    QDir().mkpath(out);
    const QImage img = scene->grab();
    ASSERT_FALSE(img.isNull());
    ASSERT_TRUE(img.save(out + "/" + name + ".png"));
  }
  bool click(const char* name) {
    const bool ok = scene->click(QString::fromLatin1(name));
    settle();
    return ok;
  }
  void resize(int w) {
    scene->window()->resize(w, 800);
    settle();
  }
  QPoint centre(const char* name) {
    QQuickItem* i = item(name);
    return i->mapToScene(QPointF(i->width() / 2, i->height() / 2)).toPoint();
  }

  // The thread of the file written as "t1" (the start-up draft holds its failed start's notice).
  Session* thread_with_items() { return ws->find_thread("t1"); }
  // The header's right-click menu for the thread with a transcript.
  void open_thread_menu(Session* s) {
    ws->focus_thread(*ws->project_of(s), s);
    settle();
    QTest::mouseClick(scene->window(), Qt::RightButton, {}, centre("chat-header") + QPoint(100, 0));
    settle();
  }
  // The row of the open header menu with this label.
  QString row_of(const std::string& label) {
    MenuListModel* m = frame->header_menu_model();
    for (int i = 0; i < m->count(); ++i)
      if (m->menu().entries[std::size_t(i)].label == label) return QStringLiteral("menu-item-%1").arg(i);
    return {};
  }
  bool click_row(const std::string& label) {
    const QString row = row_of(label);
    return !row.isEmpty() && click(row.toLatin1().constData());
  }
};

TEST_F(FrameWindow, RegionsInOrderAndTheProjectPanelAt1120) {
  open();
  EXPECT_EQ(scene->window()->title(), "New thread \u2014 Quorline Rido");
  for (const char* id : {"sidebar-column", "sidebar-host", "sidebar-rail", "main-column", "chat-card", "chat-header",
                         "chat-column", "chat-host", "project-panel"})
    EXPECT_TRUE(shown(id)) << id;
  EXPECT_FALSE(shown("empty-state"));
  EXPECT_LT(x_of("sidebar-column"), x_of("main-column"));
  EXPECT_LT(x_of("chat-column"), x_of("project-panel"));
  EXPECT_EQ(item("chat-title")->property("text").toString(), "New thread");
  EXPECT_EQ(item("project-panel")->width(), 292);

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

TEST_F(FrameWindow, RailDragsWithinClampsAndDoubleClickResets) {
  open(280, 1000);
  QQuickWindow* win = scene->window();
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
  EXPECT_EQ(ws->sidebar_width, 300);
  EXPECT_EQ(item("sidebar-column")->width(), 300);

  QTest::mouseDClick(win, Qt::LeftButton, {}, centre("sidebar-rail"));
  settle();
  EXPECT_EQ(ws->sidebar_width, 280);
  EXPECT_FALSE(frame->sidebar_resizing());
  EXPECT_EQ(item("sidebar-column")->width(), 280);
}

TEST_F(FrameWindow, SavedSidebarWidthIsClampedWhenTheWindowOpens) {
  open(900, 1000);
  EXPECT_EQ(ws->sidebar_width, 360);
  EXPECT_EQ(item("sidebar-column")->width(), 360);
}

TEST_F(FrameWindow, EmptyStateStartsAThreadInTheFocusedProject) {
  open();
  ws->focus_thread(0, nullptr);
  settle();
  EXPECT_EQ(scene->window()->title(), "Quorline Rido");
  EXPECT_TRUE(shown("empty-state"));
  EXPECT_FALSE(shown("chat-host"));
  shoot("empty-state");
  const std::size_t before = ws->threads().size();
  ASSERT_TRUE(click("empty-new-thread"));
  EXPECT_EQ(ws->threads().size(), before + 1);
  EXPECT_TRUE(ws->active());
  EXPECT_TRUE(shown("chat-host"));
}

TEST_F(FrameWindow, HeaderMenusMatchTheirModelsAndRunTheirCommands) {
  write_thread(test::thread_record("t1", project.string()));
  open();
  Session* s = thread_with_items();
  ASSERT_TRUE(s);

  // A draft: only the project's menu.
  Session* draft = ws->new_draft(0);
  // No agent program runs here: take back its failed start, as if the agent were still starting.
  draft->items.clear();
  draft->status = SessionStatus::Starting;
  emit ws->changed();
  settle();
  ASSERT_TRUE(is_untouched_draft(*draft)) << draft->items.size() << " " << int(draft->status);
  ASSERT_EQ(item("thread-title-plain")->isVisible(), true);
  QTest::mouseClick(scene->window(), Qt::RightButton, {}, centre("chat-header") + QPoint(100, 0));
  settle();
  ASSERT_TRUE(frame->header_menu_model());
  ASSERT_EQ(frame->header_menu_model()->count(), 1);
  EXPECT_EQ(item("menu-item-0")->property("text").toString(), "Project settings");
  ASSERT_TRUE(click("menu-item-0"));
  EXPECT_FALSE(frame->header_menu());
  EXPECT_TRUE(shown("settings-host"));
  EXPECT_EQ(frame->settings_page(), "General");
  frame->toggleSettings();
  settle();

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
  QTest::mouseClick(scene->window(), Qt::LeftButton, {},
                    id_row->mapToScene(QPointF(id_row->width() / 2, id_row->height() / 2)).toPoint());
  settle();
  ASSERT_EQ(copied, std::vector<QString>{"t1"});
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
  EXPECT_EQ(item("confirm-dialog-confirm")->property("style").toInt(), 2);
  shoot("delete-dialog");
  ASSERT_TRUE(click("confirm-dialog-confirm"));
  EXPECT_FALSE(shown("confirm-dialog"));
  EXPECT_FALSE(ws->find_thread("t1"));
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
  QTest::qWait(80);
  settle();
  ASSERT_TRUE(frame->header_menu());
  const QQuickItem* title = item("thread-title");
  const QPointF below = title->mapToScene(QPointF(0, title->height() + 4));
  EXPECT_NEAR(item("header-menu")->mapToScene(QPointF(0, 0)).y(), below.y(), 1);
  frame->closeHeaderMenu();
  settle();

  QTest::mouseDClick(scene->window(), Qt::LeftButton, {}, centre("thread-title") - QPoint(20, 0));
  QTest::qWait(80);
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
  frame->toggleRightPanel();
  settle();
  ASSERT_TRUE(shown("surface-picker"));
  for (const char* row : {"surface-Subagents", "surface-Browser", "surface-Device", "surface-Terminal"})
    EXPECT_TRUE(shown(row)) << row;
  item("surface-picker")->forceActiveFocus();
  QTest::keyClick(scene->window(), Qt::Key_S);
  settle();
  EXPECT_EQ(frame->surface_value(), 1);
  ASSERT_TRUE(shown("subagents-panel"));
  EXPECT_TRUE(shown("subagents-empty"));
  EXPECT_FALSE(shown("subagents-working"));
  ASSERT_TRUE(click("close-subagents"));
  EXPECT_EQ(frame->surface_value(), -1);
  EXPECT_TRUE(shown("project-panel"));

  // Escape closes the picker; with no thread it clears the default surface.
  ws->focus_thread(0, nullptr);
  frame->toggleRightPanel();
  settle();
  item("surface-picker")->forceActiveFocus();
  QTest::keyClick(scene->window(), Qt::Key_Escape);
  settle();
  EXPECT_FALSE(ws->default_surface);
  EXPECT_FALSE(shown("surface-picker"));
}

TEST_F(FrameWindow, TerminalRowIsInactiveWithoutAFolder) {
  open();
  std::filesystem::remove_all(project);
  frame->toggleRightPanel();
  settle();
  ASSERT_TRUE(click("surface-Terminal"));
  EXPECT_EQ(frame->surface_value(), 0);  // still the picker
  EXPECT_FALSE(frame->surfacePickerKey("t", 0) && frame->surface_value() == 4);
  EXPECT_TRUE(shown("terminal-drawer-unavailable"));
}

}  // namespace
}  // namespace qc::ui
