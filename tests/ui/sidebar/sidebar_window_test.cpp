// The sidebar in an offscreen window over a real workspace, driven by element id like a user:
// rows, shelves, hover actions with the settle confirmation, rename, search and the scope
// picker. A screenshot goes to the build folder.
#include <functional>
#include <gtest/gtest.h>

#include <QAccessible>
#include <QDir>
#include <QPointer>
#include <QSignalSpy>
#include <QQmlEngine>
#include <QGuiApplication>
#include <QStyleHints>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include "linked_studio.h"
#include "sidebar_fixture.h"
#include "support/theme_switch.h"
#include "support/window_still.h"
#include "ui/metal/qml_scene.h"
#include "ui/metal/theme.h"
#include "ui/metal/palette_object.h"
#include "ui/sidebar/legacy_project_menu.h"
#include "ui/sidebar/subagent_rows.h"
#include "workspace/workspace_environments.h"

namespace qc::sidebar::test {
namespace {

using metal::testing::QmlScene;

const QByteArray kScene = R"QML(
import QtQuick
import QtQuick.Window
import Quorline.Metal
import Quorline.Sidebar

Window {
    width: 300; height: 640
    color: ActivePalette.window_bg
    Sidebar { objectName: "sidebar"; anchors.fill: parent }
}
)QML";

class SidebarWindow : public SidebarFixture {
 protected:
  std::unique_ptr<QmlScene> scene;

  void open() {
    scene = std::make_unique<QmlScene>(kScene);
    ASSERT_TRUE(scene->ok()) << scene->error().toStdString();
    bound_keys.dispatch(scene->window());
    scene->item("sidebar")->setProperty("model", QVariant::fromValue<QObject*>(model.get()));
    settle();
  }
  void TearDown() override {
    scene.reset();
    SidebarFixture::TearDown();
  }
  void settle() {
    model->rebuild();
    (void)QQuickTest::qWaitForPolish(scene->window());
    QTest::qWait(20);
  }
  QQuickItem* item(const QString& name) { return scene->item(name); }
  void hover(const QString& name) {
    QQuickItem* i = item(name);
    ASSERT_TRUE(i) << name.toStdString();
    QTest::mouseMove(scene->window(), i->mapToScene(QPointF(i->width() / 2, i->height() / 2)).toPoint());
    QTest::qWait(20);
  }
  // Clicks apart by more than the double-click time, as a user's separate presses are.
  bool click(const QString& name, Qt::KeyboardModifiers mods = {}) {
    QQuickItem* i = item(name);
    if (!i || !i->isVisible()) return false;
    const QPoint at = i->mapToScene(QPointF(i->width() / 2, i->height() / 2)).toPoint();
    QTest::mouseMove(scene->window(), at);
    // The delay also moves the events' time stamps, which decide what a double click is.
    QTest::mouseClick(scene->window(), Qt::LeftButton, mods, at,
                      QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
    settle();
    return true;
  }
  QString text_of(const QString& name) { return item(name) ? item(name)->property("text").toString() : "<missing>"; }
};

// A delegated child's subagent row under its parent: light, label, time and the stop control,
// which cancels the child's task; a click on the row opens the child.
TEST_F(SidebarWindow, SubagentRowUnderItsThread) {
  const auto p = project("app");
  Session* parent = thread(p, "Parent");
  Session* child = thread(p, "Child");
  child->delegation = Delegation{parent->id};
  item::Tool call;
  call.id = "c1";
  call.name = "delegate_task";
  call.state = ToolState::Done;
  call.subagent = SubagentProgress{};
  SubagentMember m;
  m.id = child->id;
  m.label = "Split the parser";
  m.status = "running";
  m.started = wall - 75'000;
  m.tool_uses = 3;
  call.subagent->members.push_back(m);
  parent->items.push_back(TimelineItem{std::move(call)});
  parent->notify();
  open();

  const std::uint64_t key = (subagent_session_key(parent->id) << 32) | (1u << 8);
  const QString name = "subagent-" + QString::number(key);
  ASSERT_TRUE(item(name)) << name.toStdString();
  EXPECT_TRUE(item("subagent-led-" + QString::number(key))->isVisible());
  const QString stop = "stop-subagent-" + QString::number(key);
  ASSERT_TRUE(item(stop) && item(stop)->isVisible());
  EXPECT_EQ(item(stop)->property("tooltip").toString(), "Stop this subagent");
  ASSERT_TRUE(click(name));
  EXPECT_EQ(ws->active(), child);
  ASSERT_TRUE(click(stop));
  EXPECT_TRUE(child->delegation->cancelled);
}

// The grouped list by element id: a group's header collapses and opens it, "Show more" lists
// the rest, Archive asks for Confirm, and a row's click opens its thread.
TEST_F(SidebarWindow, GroupedListByElementId) {
  grouped = true;
  confirm_archive = true;
  order.visible_threads = 2;
  const auto p = project("app");
  Session* a = thread(p, "Alpha", wall - 1000);
  Session* b = thread(p, "Beta", wall - 2000);
  Session* c = thread(p, "Gamma", wall - 3000);
  ws->focus_thread(p, a);
  open();

  ASSERT_TRUE(item("legacy-threads"));
  ASSERT_TRUE(item("legacy-group-0"));
  EXPECT_TRUE(item("legacy-thread-" + id(b)));
  EXPECT_FALSE(item("legacy-thread-" + id(c)));
  ASSERT_TRUE(click("legacy-show-more-0"));
  ASSERT_TRUE(item("legacy-thread-" + id(c)));
  ASSERT_TRUE(click("legacy-thread-" + id(c)));
  EXPECT_EQ(ws->active(), c);

  hover("legacy-thread-" + id(b));
  ASSERT_TRUE(click("legacy-archive-" + id(b)));
  ASSERT_TRUE(item("legacy-archive-confirm-" + id(b)) && item("legacy-archive-confirm-" + id(b))->isVisible());
  ASSERT_TRUE(click("legacy-archive-confirm-" + id(b)));
  EXPECT_TRUE(b->settled);

  ASSERT_TRUE(click("legacy-group-0"));
  EXPECT_TRUE(item("legacy-thread-" + id(c)));  // the active thread stays in a collapsed group
  EXPECT_FALSE(item("legacy-thread-" + id(a)));
  EXPECT_FALSE(item("legacy-show-more-0"));
  ASSERT_TRUE(click("legacy-group-0"));
  EXPECT_TRUE(item("legacy-thread-" + id(a)));
  scene->window()->grabWindow().save(QDir(QCoreApplication::applicationDirPath()).filePath("sidebar-grouped.png"));
}

// A linked machine's project beside a local one: the rows' machine line, the group header's
// server mark with the machine's label and the scope picker's pills, in both palettes.
TEST_F(SidebarWindow, ALinkedMachinesProjectShowsItsMachine) {
  LinkedStudio linked;
  ws->environments().set_linked_environments(&linked);
  const std::shared_ptr<void> unlink(nullptr, [this](void*) { ws->environments().set_linked_environments(nullptr); });
  const auto local = project("app");
  const auto remote = ws->ensure_remote_project("remote-1", "/home/alice/studio-app", "studio-app");
  thread(local, "Here");
  ThreadSetup setup;
  setup.instance = "claude";
  setup.project = ws->projects()[remote].path;
  auto made = std::make_unique<Session>("h-there", setup, wall - 100'000, SessionServices{});
  made->remote = RemoteThreadLink{};
  made->remote->environment = "remote-1";
  made->remote->thread = "h-there";
  made->title = "There";
  made->items.push_back(TimelineItem{item::User{"hello", {}, wall}});
  made->status = SessionStatus::Idle;
  made->updated = made->last_message = wall - 40'000;
  Session* there = ws->add_thread(remote, std::move(made));
  open();
  const QString out = QDir(QCoreApplication::applicationDirPath()).filePath("sidebar-remote");
  auto shoot = [&](const QString& name) {
    metal::ThemeState& theme = metal::theme_of(&scene->engine());  // each scene has its own
    for (auto [id, dark] : {std::pair{"graphite", true}, std::pair{"bone", false}}) {
      qc::test::set_theme(theme, id, dark);
      settle();
      ASSERT_TRUE(scene->window()->grabWindow().save(out + "-" + name + "-" + id + ".png"));
    }
    qc::test::set_theme(theme, "graphite", true);
    settle();
  };

  ASSERT_TRUE(item("thread-" + id(there)));
  EXPECT_EQ(thread_view(there)->machine, "Studio");
  shoot("rows");

  ASSERT_TRUE(click("project-scope"));
  ASSERT_TRUE(item("scope-choices"));
  shoot("scope");
  model->header().dismissScopePicker();

  grouped = true;
  open();
  int remote_group = -1;
  for (const auto& r : model->rows().rows())
    if (const auto* g = std::get_if<GroupRowView>(&r.view); g && g->remote) remote_group = g->group;
  ASSERT_GE(remote_group, 0);
  QQuickItem* mark = item("group-remote-" + QString::number(remote_group));
  ASSERT_TRUE(mark && mark->isVisible());
  EXPECT_EQ(mark->property("path").toString(), "icons/server.svg");
  shoot("groups");
}

// A grouped row renames in place like a plain row (a double click, then Enter; Escape keeps the
// title) and shows the same hover card, which a right press hides until the pointer leaves.
TEST_F(SidebarWindow, GroupedRowRenamesInPlaceAndShowsTheHoverCard) {
  grouped = true;
  const auto p = project("app");
  Session* a = thread(p, "Alpha", wall - 1000);
  Session* b = thread(p, "Beta", wall - 2000);
  b->model = "opus";
  ws->focus_thread(p, a);
  open();

  const QString row_name = "legacy-thread-" + id(b);
  QQuickItem* row = item(row_name);
  ASSERT_TRUE(row);
  auto rename_input = [&]() -> QQuickItem* {
    for (QQuickItem* c : item(row_name)->findChildren<QQuickItem*>())
      if (c->objectName() == "rename-input" && c->isVisible()) return c;
    return nullptr;
  };
  EXPECT_FALSE(rename_input());
  const QPoint at = row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint();
  QTest::mouseDClick(scene->window(), Qt::LeftButton, {}, at);
  settle();
  ASSERT_EQ(model->rename().renaming_id(), id(b));
  QQuickItem* input = rename_input();
  ASSERT_TRUE(input);
  EXPECT_TRUE(input->hasActiveFocus());
  EXPECT_EQ(input->property("selectedText").toString(), "Beta");  // the whole title, ready to type over
  // Assistive technology finds the field and says what it is for.
  QAccessibleInterface* read = QAccessible::queryAccessibleInterface(input);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->role(), QAccessible::EditableText);
  EXPECT_EQ(read->text(QAccessible::Name), "Rename thread");
  // The selection is drawn in the palette's colour, not the text input's default navy.
  EXPECT_EQ(input->property("selectionColor").value<QColor>(),
            metal::theme_of(qmlEngine(input)).active_palette_object().hue_blue());
  input->setProperty("text", "  Beta renamed ");
  QTest::keyClick(scene->window(), Qt::Key_Return);
  settle();
  EXPECT_EQ(b->title, "Beta renamed");
  EXPECT_EQ(model->rename().renaming_id(), "");
  EXPECT_FALSE(rename_input());

  model->rename().startRename(id(b));
  settle();
  ASSERT_TRUE(rename_input());
  rename_input()->setProperty("text", "Thrown away");
  QTest::keyClick(scene->window(), Qt::Key_Escape);
  settle();
  EXPECT_EQ(b->title, "Beta renamed");
  EXPECT_FALSE(rename_input());

  // The card opens after the pointer rests on the row, with the thread's facts.
  const QString card = "hover-card-facts-" + id(b);
  hover(row_name);
  QTRY_VERIFY_WITH_TIMEOUT(item(card) && item(card)->isVisible(), 3000);
  const auto facts = item(card)->property("facts").value<HoverFacts>();
  EXPECT_EQ(facts.title, "Beta renamed");
  EXPECT_EQ(facts.project_name, "app");
  EXPECT_EQ(facts.environment, "devbox");
  EXPECT_EQ(facts.model, QString::fromUtf8("opus \u00b7 Claude"));
  QDir().mkpath(QString::fromLocal8Bit(qgetenv("QC_BUILD_DIR")) + "/screenshots");
  (void)scene->grab().save(QString::fromLocal8Bit(qgetenv("QC_BUILD_DIR")) + "/screenshots/sidebar-grouped-hover.png");

  QTest::mousePress(scene->window(), Qt::RightButton, {}, at);
  QTest::mouseRelease(scene->window(), Qt::RightButton, {}, at);
  settle();
  EXPECT_EQ(model->hover().context_menu_id(), id(b));
  EXPECT_FALSE(item(card) && item(card)->isVisible());
  hover("legacy-thread-" + id(a));
  EXPECT_EQ(model->hover().context_menu_id(), "");
}

// A right click on a group's header opens its project menu; Copy Path copies, and Rename opens
// the dialog whose Save stores the trimmed title.
TEST_F(SidebarWindow, GroupProjectMenuAndRenameDialog) {
  grouped = true;
  const auto p = project("app");
  thread(p, "Alpha");
  open();

  QQuickItem* head = item("legacy-group-0");
  ASSERT_TRUE(head);
  const QPoint at = head->mapToScene(QPointF(head->width() / 2, head->height() / 2)).toPoint();
  QTest::mouseClick(scene->window(), Qt::RightButton, {}, at);
  settle();
  ASSERT_TRUE(click("project-menu-2"));  // Copy Path
  EXPECT_EQ(copied, std::vector<std::string>{ws->projects()[p].path});

  QTest::mouseClick(scene->window(), Qt::RightButton, {}, at);
  settle();
  ASSERT_TRUE(click("project-menu-0"));  // Rename
  ASSERT_TRUE(item("rename-project-input"));
  item("rename-project-input")->setProperty("text", "  my app ");
  ASSERT_TRUE(click("rename-project-save"));
  EXPECT_EQ(ws->projects()[p].name, "my app");
  EXPECT_FALSE(item("rename-project-input") && item("rename-project-input")->isVisible());

  // Group into...: the trigger starts at the global rule; a choice is saved only by Save.
  model->projects().runProjectCommand(int(ProjectCommand::Grouping), int(p));
  settle();
  ASSERT_TRUE(item("grouping-rule"));
  EXPECT_EQ(item("grouping-rule")->property("label").toString(), "Use global default (Group by repository)");
  ASSERT_TRUE(click("grouping-rule"));
  ASSERT_TRUE(click("grouping-choice-2"));
  EXPECT_EQ(item("grouping-rule")->property("label").toString(), "Keep separate");
  EXPECT_TRUE(grouping_overrides.empty());
  ASSERT_TRUE(click("project-grouping-save"));
  EXPECT_EQ(grouping_overrides.at(ws->projects()[p].path), ProjectGrouping::Separate);
}

// A project dialog saves to the project it was opened for: when that project goes while the
// dialog is open, no other project (now at its place in the list) takes the name or the rule.
TEST_F(SidebarWindow, ProjectDialogsSaveToTheProjectTheyWereOpenedFor) {
  grouped = true;
  const auto first = project("first");
  const auto second = project("second");
  thread(first, "One");
  thread(second, "Two");
  open();
  const std::string second_path = ws->projects()[second].path;

  model->projects().runProjectCommand(int(ProjectCommand::Rename), int(first));
  settle();
  ASSERT_TRUE(item("rename-project-input") && item("rename-project-input")->isVisible());
  ws->remove_project_with_threads(first, false);
  ASSERT_EQ(ws->projects().size(), 1u);
  item("rename-project-input")->setProperty("text", "renamed");
  ASSERT_TRUE(click("rename-project-save"));
  EXPECT_EQ(ws->projects()[0].name, "second");

  model->projects().runProjectCommand(int(ProjectCommand::Grouping), 0);
  settle();
  ASSERT_TRUE(click("grouping-rule"));
  ASSERT_TRUE(click("grouping-choice-2"));
  ASSERT_TRUE(click("project-grouping-save"));
  EXPECT_EQ(grouping_overrides.at(second_path), ProjectGrouping::Separate);
  model->projects().runProjectCommand(int(ProjectCommand::Rename), 0);
  settle();
  item("rename-project-input")->setProperty("text", " still second ");
  ASSERT_TRUE(click("rename-project-save"));
  EXPECT_EQ(ws->projects()[0].name, "still second");
}

TEST_F(SidebarWindow, RowsShelvesActionsRenameAndSearchByElementId) {
  confirm_settle = true;
  const auto p = project("app");
  Session* a = thread(p, "Alpha task", wall - 1000);
  Session* b = thread(p, "Beta task", wall - 2000);
  b->status = SessionStatus::Working;
  b->turn_started = clock - std::chrono::seconds(5);
  Session* done = thread(p, "Done task", wall - 3000);
  done->settled = true;
  ws->focus_thread(p, a);
  open();

  ASSERT_TRUE(item("threads"));
  ASSERT_TRUE(item("thread-" + id(a)));
  ASSERT_TRUE(item("settled-shelf"));
  EXPECT_FALSE(item("thread-" + id(done)));  // the closed shelf hides it
  EXPECT_TRUE(item("row-status-" + id(b))->isVisible());

  // Shelf header opens; a click on a row opens the thread.
  ASSERT_TRUE(click("settled-shelf"));
  ASSERT_TRUE(item("thread-" + id(done)));
  ASSERT_TRUE(click("thread-" + id(b)));
  EXPECT_EQ(ws->active(), b);
  ASSERT_TRUE(click("thread-" + id(a), Qt::ControlModifier));
  EXPECT_EQ(model->selected_threads(), std::vector<Session*>{a});

  // A row at rest carries no action buttons (a long list scrolls through hundreds of rows); the
  // pointer brings them. Settle asks for a second press; its "Confirm" goes when the 3 s pass.
  hover("thread-" + id(b));
  EXPECT_FALSE(item("settle-thread-" + id(a)));
  hover("thread-" + id(a));
  ASSERT_TRUE(click("settle-thread-" + id(a)));
  EXPECT_EQ(item("settle-thread-" + id(a))->property("label").toString(), "Confirm");
  advance(std::chrono::milliseconds(3000));
  model->tick();
  settle();
  EXPECT_EQ(item("settle-thread-" + id(a))->property("label").toString(), "Settle");
  hover("thread-" + id(a));
  ASSERT_TRUE(click("settle-thread-" + id(a)));
  ASSERT_TRUE(click("settle-thread-" + id(a)));
  EXPECT_TRUE(a->settled);

  // A double click renames in the row.
  QQuickItem* row = item("thread-" + id(b));
  ASSERT_TRUE(row);
  const QPoint at = row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint();
  QTest::mouseDClick(scene->window(), Qt::LeftButton, {}, at);
  settle();
  ASSERT_EQ(model->rename().renaming_id(), id(b));
  QQuickItem* input = nullptr;
  for (QQuickItem* c : row->findChildren<QQuickItem*>())
    if (c->objectName() == "rename-input" && c->isVisible()) input = c;
  ASSERT_TRUE(input);
  input->setProperty("text", "Beta renamed");
  QTest::keyClick(scene->window(), Qt::Key_Return);
  settle();
  EXPECT_EQ(b->title, "Beta renamed");

  // Search by typing into the field; the list becomes the hits.
  QQuickItem* search = item("sidebar-search");
  search->forceActiveFocus();
  for (char c : std::string("renamed")) QTest::keyClick(scene->window(), c);
  settle();
  ASSERT_TRUE(item("thread-search-results"));
  ASSERT_TRUE(item("search-hit-0"));
  EXPECT_TRUE(item("clear-search")->isVisible());
  QDir().mkpath(QString::fromLocal8Bit(qgetenv("QC_BUILD_DIR")) + "/screenshots");
  (void)scene->grab().save(QString::fromLocal8Bit(qgetenv("QC_BUILD_DIR")) + "/screenshots/sidebar-search.png");
  ASSERT_TRUE(click("clear-search"));
  EXPECT_EQ(model->header().search_text(), "");
  ASSERT_TRUE(item("threads"));

  // The scope picker lists the project and narrows the list to it; its field takes Up, Down and
  // Escape through the key map.
  ASSERT_TRUE(click("project-scope"));
  EXPECT_TRUE(model->header().scope_picker_open());
  ASSERT_EQ(scene->window()->activeFocusItem(), item("scope-search"));
  QTest::keyClick(scene->window(), Qt::Key_Down);
  settle();
  EXPECT_EQ(model->header().search_selection(), 1);
  QTest::keyClick(scene->window(), Qt::Key_Up);
  settle();
  EXPECT_EQ(model->header().search_selection(), 0);
  QTest::keyClick(scene->window(), Qt::Key_Escape);
  settle();
  EXPECT_FALSE(model->header().scope_picker_open());
  ASSERT_TRUE(click("project-scope"));
  EXPECT_TRUE(model->header().scope_picker_open());
  ASSERT_TRUE(click("scope-choice-1"));
  EXPECT_FALSE(model->header().scope_picker_open());
  EXPECT_TRUE(model->state().project_scope.has_value());
  (void)scene->grab().save(QString::fromLocal8Bit(qgetenv("QC_BUILD_DIR")) + "/screenshots/sidebar.png");
}

// The open thread's row stands out from the sidebar by its face, not only by its title; and a long
// list scrolled to its end and back makes and releases rows without a word from QML.
TEST_F(SidebarWindow, OpenRowStandsOutAndScrollingReleasesRowsQuietly) {
  const auto p = project("app");
  std::vector<Session*> threads;
  for (int i = 0; i < 200; ++i) threads.push_back(thread(p, "Task " + std::to_string(i), wall - 1000 * (i + 1)));
  ws->focus_thread(p, threads[1]);
  open();
  QTest::mouseMove(scene->window(), QPoint(299, 639));  // the pointer off every row
  settle();

  // The same spot of the open row and of its resting neighbour, above the texts.
  auto face_at = [&](Session* t) {
    QQuickItem* row = item("thread-" + id(t));
    EXPECT_TRUE(row);
    if (!row) return QColor();
    const QPointF at = row->mapToScene(QPointF(row->width() / 2, 4));
    return scene->grab().pixelColor(at.toPoint());
  };
  const QColor open_face = face_at(threads[1]), rest_face = face_at(threads[2]);
  const int distance = std::abs(open_face.red() - rest_face.red()) + std::abs(open_face.green() - rest_face.green()) +
                       std::abs(open_face.blue() - rest_face.blue());
  EXPECT_GE(distance, 24) << "open row " << open_face.name().toStdString() << ", resting row "
                          << rest_face.name().toStdString();

  QQuickItem* list = item("threads");
  ASSERT_TRUE(list);
  const qreal end = list->property("contentHeight").toReal() - list->height();
  ASSERT_GT(end, 2000);
  for (int pass = 0; pass < 2; ++pass) {
    for (qreal y = 0; y <= end; y += 180) {
      list->setProperty("contentY", pass == 0 ? y : end - y);
      (void)QQuickTest::qWaitForPolish(scene->window());
    }
    settle();
  }
}

TEST_F(SidebarWindow, DraggingARowOntoTheSettledShelfSettlesIt) {
  const auto p = project("app");
  Session* a = thread(p, "Drag me", wall - 1000);
  Session* b = thread(p, "Stay", wall - 2000);
  Session* c = thread(p, "Settled one", wall - 3000);
  c->settled = true;
  ws->focus_thread(p, b);
  open();
  QQuickItem* row = item("thread-" + id(a));
  QQuickItem* shelf = item("settled-shelf");
  ASSERT_TRUE(row && shelf);
  const QPoint from = row->mapToScene(QPointF(40, row->height() / 2)).toPoint();
  const QPoint to = shelf->mapToScene(QPointF(shelf->width() / 2, shelf->height() / 2)).toPoint();
  QTest::mousePress(scene->window(), Qt::LeftButton, {}, from);
  for (int i = 1; i <= 10; ++i) {
    QTest::mouseMove(scene->window(), from + (to - from) * i / 10);
    QTest::qWait(10);
  }
  QTest::mouseRelease(scene->window(), Qt::LeftButton, {}, to);
  settle();
  EXPECT_TRUE(a->settled);
  EXPECT_FALSE(b->settled);
}

// A row dragged over a pinned row rings it while it would take the drop (and only then), and the
// drop pins the dragged thread.
TEST_F(SidebarWindow, DraggingARowOntoAPinnedRowRingsItThenPinsIt) {
  const auto p = project("app");
  Session* pinned = thread(p, "Pinned", wall - 1000);
  pinned->pinned = true;
  Session* a = thread(p, "Drag me", wall - 2000);
  Session* b = thread(p, "Stay", wall - 3000);
  ws->focus_thread(p, b);
  open();
  QQuickItem* row = item("thread-" + id(a));
  QQuickItem* target = item("thread-" + id(pinned));
  ASSERT_TRUE(row && target);
  // The ring: a bordered rectangle shown over the row.
  auto ringed = [](QQuickItem* at) {
    std::function<bool(QQuickItem*)> walk = [&](QQuickItem* i) {
      if (i->isVisible() && i->inherits("QQuickRectangle")) {
        auto* pen = i->property("border").value<QObject*>();
        if (pen && pen->property("width").toReal() == 1) return true;
      }
      for (QQuickItem* c : i->childItems())
        if (c->isVisible() && walk(c)) return true;
      return false;
    };
    return walk(at);
  };
  EXPECT_FALSE(ringed(target));
  const QPoint from = row->mapToScene(QPointF(40, row->height() / 2)).toPoint();
  const QPoint to = target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
  QTest::mousePress(scene->window(), Qt::LeftButton, {}, from);
  for (int i = 1; i <= 10; ++i) {
    QTest::mouseMove(scene->window(), from + (to - from) * i / 10);
    QTest::qWait(10);
  }
  EXPECT_TRUE(QTest::qWaitFor([&] { return ringed(target); })) << "the pinned row takes the drop";
  EXPECT_FALSE(ringed(item("thread-" + id(b)))) << "a row beside it is not ringed";
  QTest::mouseRelease(scene->window(), Qt::LeftButton, {}, to);
  settle();
  EXPECT_TRUE(a->pinned);
  QQuickItem* after = item("thread-" + id(pinned));
  ASSERT_TRUE(after);
  EXPECT_FALSE(ringed(after));
}

// While the hints are up each of the first rows shows its own key (made then, gone after).
TEST_F(SidebarWindow, TheHintsShowEachRowsOwnKeyWhileTheyAreUp) {
  const auto p = project("app");
  std::vector<Session*> threads;
  for (int i = 0; i < 3; ++i) threads.push_back(thread(p, "Hint " + std::to_string(i), wall - 1000 * (i + 1)));
  ws->focus_thread(p, threads[0]);
  open();
  // The shown labels of the keys under a row (the design kit's Keycap: "Ctrl+" and a digit).
  auto keys = [](QQuickItem* row) {
    QStringList found;
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* i) {
      if (!i->isVisible()) return;
      if (const QString label = i->property("label").toString(); label.startsWith("Ctrl+")) found << label;
      for (QQuickItem* c : i->childItems()) walk(c);
    };
    walk(row);
    return found;
  };
  for (int up : {1, 0}) {
    model->set_shortcut_hints(up);
    settle();
    QStringList all;
    for (Session* t : threads) {
      QQuickItem* row = item("thread-" + id(t));
      ASSERT_TRUE(row);
      const QString hint = row->property("thread").value<ThreadRowView>().hint;
      EXPECT_EQ(keys(row), up ? QStringList{hint} : QStringList{}) << t->title;
      all << keys(row);
    }
    all.sort();
    EXPECT_EQ(all, up ? QStringList({"Ctrl+1", "Ctrl+2", "Ctrl+3"}) : QStringList{});
  }
}

TEST_F(SidebarWindow, SearchFieldKeysStepOpenAndDismiss) {
  const auto p = project("app");
  Session* one = thread(p, "fix one", wall - 1000);
  Session* two = thread(p, "fix two", wall - 2000);
  ws->focus_thread(p, one);
  open();
  item("sidebar-search")->forceActiveFocus();
  for (char c : std::string("fix")) QTest::keyClick(scene->window(), c);
  settle();
  ASSERT_TRUE(item("search-hit-1"));
  QTest::keyClick(scene->window(), Qt::Key_Up);  // wraps to the last hit
  settle();
  EXPECT_EQ(model->header().search_selection(), 1);
  QTest::keyClick(scene->window(), Qt::Key_Return);
  settle();
  EXPECT_EQ(ws->active(), two);
  QTest::keyClick(scene->window(), Qt::Key_Down);
  settle();
  EXPECT_EQ(model->header().search_selection(), 0);
  QTest::keyClick(scene->window(), Qt::Key_Escape);
  settle();
  EXPECT_EQ(model->header().search_text(), "");
  EXPECT_EQ(item("sidebar-search")->property("text").toString(), "");
  ASSERT_TRUE(item("threads"));
}

// Threads in every status, for a look at the rows (the screenshot goes to the build folder).
TEST_F(SidebarWindow, EveryStatusHasItsBadge) {
  const auto p = project("app");
  auto make = [&](const char* title, std::uint64_t age) { return thread(p, title, wall - age); };
  Session* approval = make("Needs approval", 1000);
  item::Tool tool;
  tool.name = "Bash";
  tool.permission = PermissionRequest{"r1", {}, {}, PermissionState::Pending};
  approval->items.push_back(TimelineItem{tool});
  Session* input = make("Asks a question", 2000);
  input->items.push_back(TimelineItem{item::Question{"Which?", std::nullopt, {"A"}, false, std::nullopt, "q"}});
  Session* working = make("Working hard", 3000);
  working->status = SessionStatus::Working;
  working->turn_started = clock - std::chrono::seconds(42);
  Session* limited = make("Hit the limit", 4000);
  limited->limit_resets = wall + 600'000;
  Session* failed = make("Failed turn", 5000);
  failed->status = SessionStatus::Exited;
  Session* woke = make("Woke up", 6000);
  woke->woke = true;
  Session* done = make("Finished", 7000);
  done->unread = true;
  Session* pinned = make("Pinned and quiet", 8000);
  pinned->pinned = true;
  pinned->pull_request = PullRequest{42, "https://forge.example/pull/42", "MERGED"};
  ws->focus_thread(p, working);
  open();
  struct Case {
    Session* thread;
    const char* label;
  };
  const Case cases[] = {{approval, "Approval"}, {input, "Input"},  {working, "Working 42s"}, {limited, "Limited"},
                        {failed, "Failed"},     {woke, "Woke"},    {done, "Done"}};
  for (const Case& c : cases) {
    QQuickItem* badge = item("row-status-" + id(c.thread));
    ASSERT_TRUE(badge) << c.label;
    EXPECT_TRUE(badge->isVisible()) << c.label;
    EXPECT_EQ(badge->property("label").toString(), c.label);
  }
  EXPECT_TRUE(item("unpin-" + id(pinned))->isVisible());
  // Under the pointer the row's buttons take the trailing slot: the pin moves aside for them.
  hover("thread-" + id(pinned));
  auto scene_rect = [](QQuickItem* i) { return i->mapRectToScene(QRectF(0, 0, i->width(), i->height())); };
  QQuickItem* settle_button = item("settle-thread-" + id(pinned));
  ASSERT_TRUE(settle_button);
  EXPECT_TRUE(item("unpin-" + id(pinned))->isVisible());
  EXPECT_LE(scene_rect(item("unpin-" + id(pinned))).right(), scene_rect(settle_button).left());
  const QString out = QString::fromLocal8Bit(qgetenv("QC_BUILD_DIR")) + "/screenshots";
  QDir().mkpath(out);
  (void)scene->grab().save(out + "/sidebar-statuses.png");
  ASSERT_TRUE(click("dismiss-woke-" + id(woke)));
  EXPECT_FALSE(woke->woke);
  EXPECT_EQ(ws->active(), working);  // the badge's click is its own
}

// Rows that scroll away are reused for other threads: each row shows only its own thread's parts
// (pin, worktree, terminals, status, pull request), full and compact alike, all the way down and
// back. Screenshots of the top of the list in Graphite and Bone go to the build folder.
TEST_F(SidebarWindow, ReusedRowsShowOnlyTheirOwnThreadsParts) {
  std::map<const Session*, std::size_t> running;
  {
    SidebarServices s = sidebar_services();
    s.terminal_processes = [&running](const Session& t) {
      const auto it = running.find(&t);
      return it == running.end() ? std::size_t(0) : it->second;
    };
    model = std::make_unique<SidebarModel>(*ws, s);
  }
  const auto p = project("app");
  std::vector<Session*> threads;
  for (int i = 0; i < 90; ++i) {
    Session* t = thread(p, "Task " + std::to_string(i), wall - 1000 * std::uint64_t(i + 1));
    if (i % 7 == 0) t->pinned = true;
    if (i % 5 == 1) t->worktree = Worktree{root.path() / ("wt" + std::to_string(i)), "feature/" + std::to_string(i), {}};
    if (i % 6 == 2) running[t] = 2;
    if (i % 9 == 3) t->unread = true;
    if (i % 11 == 4) t->pull_request = PullRequest{std::uint64_t(i), "https://forge.example/pull/1", "OPEN"};
    if (i % 8 == 5) t->settled = true;
    if (i % 10 == 6 && !t->settled) t->snoozed_until = wall + 3'600'000;
    threads.push_back(t);
  }
  ws->focus_thread(p, threads[1]);
  model->state().settled_expanded = true;
  model->state().snoozed_expanded = true;
  open();
  QTest::mouseMove(scene->window(), QPoint(299, 639));  // the pointer off every row
  settle();

  auto shown_in = [](QQuickItem* row, const QString& name) {
    std::function<bool(QQuickItem*)> walk = [&](QQuickItem* at) {
      if (at->objectName() == name && at->isVisible()) return true;
      for (QQuickItem* child : at->childItems())
        if (walk(child)) return true;
      return false;
    };
    return walk(row);
  };
  std::size_t checked = 0, compact_checked = 0;
  auto check_rows = [&] {
    for (Session* t : threads) {
      const QString tid = id(t);
      QQuickItem* row = item("thread-" + tid);
      if (!row || !row->isVisible()) continue;
      const auto& view = row->property("thread").value<ThreadRowView>();
      ASSERT_EQ(view.thread_id, tid);
      ++checked;
      const bool full = view.form == RowForm::Full;
      compact_checked += !full;
      const std::string what = t->title + (full ? " full" : " compact");
      EXPECT_EQ(shown_in(row, "terminal-processes-" + tid), running.count(t) > 0) << what;
      // Done for the unread, Waiting beside running terminals; the shelves' rows show their times.
      const bool badge = (t->unread || running.count(t)) && !t->settled && !t->snoozed_until;
      EXPECT_EQ(shown_in(row, "row-status-" + tid), badge) << what;
      if (full) {
        EXPECT_EQ(shown_in(row, "unpin-" + tid), t->pinned) << what;
        EXPECT_EQ(shown_in(row, "worktree-icon-" + tid), t->worktree.has_value()) << what;
      }
    }
  };
  auto shoot = [&](const char* name) {
    const QString out = QString::fromLocal8Bit(qgetenv("QC_BUILD_DIR")) + "/screenshots";
    QDir().mkpath(out);
    metal::ThemeState& theme = metal::theme_of(&scene->engine());
    for (auto [theme_id, dark] : {std::pair{"graphite", true}, std::pair{"bone", false}}) {
      qc::test::set_theme(theme, theme_id, dark);
      settle();
      (void)scene->grab().save(out + "/" + name + "-" + theme_id + ".png");
    }
    qc::test::set_theme(theme, "graphite", true);
    settle();
  };
  shoot("sidebar-rows");
  QQuickItem* list = item("threads");
  ASSERT_TRUE(list);
  // The list's content height is an estimate until every row was laid out: read it each step.
  auto end = [&] { return list->property("contentHeight").toReal() - list->height(); };
  ASSERT_GT(end(), 2000);
  auto step = [&](qreal y) {
    list->setProperty("contentY", y);
    (void)QQuickTest::qWaitForPolish(scene->window());
    check_rows();
  };
  for (qreal y = 0; y < end() && !HasFailure(); y += 140) step(y);
  QMetaObject::invokeMethod(list, "positionViewAtEnd");
  check_rows();
  shoot("sidebar-rows-end");
  for (qreal y = list->property("contentY").toReal(); y > 0 && !HasFailure(); y -= 140) step(y);
  step(0);
  EXPECT_GT(checked, 200u);
  EXPECT_GT(compact_checked, 20u);
}

// Scrolling a long list keeps the rows it made: those that leave the view wait to show the next
// threads (none is destroyed and made again), and a row put away is no thread's any more.
TEST_F(SidebarWindow, RowsThatScrollAwayShowTheNextThreads) {
  const auto p = project("app");
  std::vector<Session*> threads;
  for (int i = 0; i < 80; ++i) threads.push_back(thread(p, "Task " + std::to_string(i), wall - 1000 * std::uint64_t(i + 1)));
  ws->focus_thread(p, threads[0]);
  open();
  QQuickItem* list = item("threads");
  ASSERT_TRUE(list);
  auto rows = [&] {
    std::vector<QPointer<QQuickItem>> found;
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* at) {
      if (at->objectName().startsWith("thread-") && at->isVisible()) found.emplace_back(at);
      for (QQuickItem* child : at->childItems()) walk(child);
    };
    walk(list);
    return found;
  };
  const auto first = rows();
  ASSERT_FALSE(first.empty());
  const double end = list->property("contentHeight").toDouble() - list->height();
  ASSERT_GT(end, 4 * list->height());
  for (double y = 0; y <= end; y += 60) {
    list->setProperty("contentY", y);
    (void)QQuickTest::qWaitForPolish(scene->window());
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  for (const auto& row : first) EXPECT_TRUE(row) << "a row was destroyed as it scrolled away";
  // The last threads are shown by rows made for the first ones.
  const auto last = rows();
  const bool reused = std::any_of(last.begin(), last.end(), [&](const QPointer<QQuickItem>& r) {
    return std::find(first.begin(), first.end(), r) != first.end();
  });
  EXPECT_TRUE(reused);
  EXPECT_TRUE(item("thread-" + id(threads.back())));
  // (The list's current row, the first, is kept where it is.)
  EXPECT_FALSE(item("thread-" + id(threads[3]))) << "a row put away still answers to its thread";
}

// A row the list puts away waits where it was, out of sight: the window is drawn as if it were
// gone, and a click at that place reaches none of the threads it showed.
TEST_F(SidebarWindow, APutAwayRowIsNeitherDrawnNorClicked) {
  const auto p = project("app");
  Session* a = thread(p, "Alpha", wall - 1000);
  const std::vector<Session*> settled = settled_threads(p, 3);
  ws->focus_thread(p, a);
  open();
  QTest::mouseMove(scene->window(), QPoint(299, 639));  // the pointer off every row
  settle();
  const QImage closed = scene->grab();
  ASSERT_TRUE(click("settled-shelf"));
  QQuickItem* row = item("thread-" + id(settled[1]));
  ASSERT_TRUE(row);
  const QPoint at = row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint();
  ASSERT_TRUE(click("settled-shelf"));  // closed again: its rows go to the list's pool
  QTest::mouseMove(scene->window(), QPoint(299, 639));
  settle();
  ASSERT_FALSE(item("thread-" + id(settled[1])));
  EXPECT_EQ(scene->grab(), closed) << "a put-away row is still drawn";
  QTest::mouseClick(scene->window(), Qt::LeftButton, {}, at);
  settle();
  EXPECT_EQ(ws->active(), a);
  EXPECT_TRUE(model->selected_threads().empty());
}

// A row the list puts in its pool stays in the scene, culled: the breathing terminal of the
// thread it showed stops there, and the window goes still.
TEST_F(SidebarWindow, APooledRowStopsItsLights) {
  std::vector<Session*> settled;
  {
    SidebarServices s = sidebar_services();
    s.terminal_processes = [&settled](const Session& t) {
      return std::find(settled.begin(), settled.end(), &t) != settled.end() ? std::size_t(1) : 0;
    };
    model = std::make_unique<SidebarModel>(*ws, s);
  }
  const auto p = project("app");
  Session* a = thread(p, "Alpha", wall - 1000);
  settled = settled_threads(p, 3);
  ws->focus_thread(p, a);
  open();
  QTest::mouseMove(scene->window(), QPoint(299, 639));  // the pointer off every row
  ASSERT_TRUE(click("settled-shelf"));
  settle();
  ASSERT_TRUE(item("terminal-processes-" + id(settled[0])));
  ASSERT_TRUE(click("settled-shelf"));  // closed again: its rows go to the list's pool
  settle();
  ASSERT_FALSE(item("thread-" + id(settled[0])));
  EXPECT_TRUE(::qc::test::window_goes_still(scene->window())) << "a pooled row's terminal still asks for frames";
}

// Once its rows stop moving the sidebar is still: nothing animates after them (each frame
// repaints the whole window, which on a software driver is a core's worth of work).
TEST_F(SidebarWindow, NothingIsDrawnOnceTheRowsStopMoving) {
  const auto p = project("app");
  for (int i = 0; i < 6; ++i) thread(p, "Thread " + std::to_string(i), wall - 1000 * (i + 1));
  open();
  // Frames the window went through (an animation ticks in each, whether or not it paints).
  int frames = 0;
  QObject::connect(scene->window(), &QQuickWindow::afterAnimating, scene->window(), [&] { ++frames; });
  scene->window()->setWidth(scene->window()->width() - 120);
  settle();
  EXPECT_GT(frames, 0) << "the narrower rows were drawn";
  EXPECT_TRUE(::qc::test::window_goes_still(scene->window())) << "frames drawn with nothing changing";
}

}  // namespace
}  // namespace qc::sidebar::test

namespace qc::sidebar::test {
namespace {

// The row's snooze menu and the legacy project menu are Qt's own menus: the keyboard walks them
// as it walks the window's other menus, Home and End to the ends, a page at a time, and Enter picks
// the entry the keys reached.
TEST_F(SidebarWindow, RowAndProjectMenusWalkToTheirEndsAndEnterPicks) {
  const auto p = project("app");
  Session* a = thread(p, "Alpha", wall - 1000);
  QSignalSpy custom(model.get(), &SidebarModel::customSnoozeRequested);

  struct Walk {
    Qt::Key key;
    QString highlighted;
  };
  struct Case {
    const char* name;
    bool grouped;  // the legacy list, with its group headers
    std::function<void()> open;
    QString first_entry;  // finds the menu
    std::vector<Walk> walks;
    std::function<bool()> picked;  // after Enter on the last walk's entry
  };
  const QString row = "thread-" + id(a);
  const std::vector<Case> cases = {
      {"snooze menu", false,
       [&] {
         hover(row);
         ASSERT_TRUE(click("snooze-thread-" + id(a)));
       },
       "snooze-preset-0",
       {{Qt::Key_End, "snooze-custom"},
        {Qt::Key_Home, "snooze-preset-0"},
        {Qt::Key_PageDown, "snooze-custom"},
        {Qt::Key_PageUp, "snooze-preset-0"},
        {Qt::Key_End, "snooze-custom"}},
       [&] { return custom.count() == 1 && custom.at(0).at(0).toStringList() == QStringList{id(a)}; }},
      {"project menu", true,
       [&] {
         QQuickItem* head = item("legacy-group-0");
         ASSERT_TRUE(head);
         QTest::mouseClick(scene->window(), Qt::RightButton, {},
                           head->mapToScene(QPointF(head->width() / 2, head->height() / 2)).toPoint());
         settle();
       },
       "project-menu-0",
       {{Qt::Key_End, "project-menu-4"},
        {Qt::Key_PageUp, "project-menu-0"},
        {Qt::Key_PageDown, "project-menu-4"},
        {Qt::Key_Home, "project-menu-0"}},
       [&] { return item("rename-project-input") && item("rename-project-input")->isVisible(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    grouped = c.grouped;
    open();
    c.open();
    QQuickItem* entry = item(c.first_entry);
    ASSERT_TRUE(entry);
    auto* menu = entry->property("menu").value<QObject*>();
    ASSERT_TRUE(menu);
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->property("opened").toBool(); }, 60000));
    auto highlighted = [&] {
      QQuickItem* at = nullptr;
      QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, at),
                                Q_ARG(int, menu->property("currentIndex").toInt()));
      return at ? at->objectName() : QStringLiteral("<none>");
    };
    for (const Walk& w : c.walks) {
      QTest::keyClick(scene->window(), w.key);
      EXPECT_EQ(highlighted().toStdString(), w.highlighted.toStdString()) << QKeySequence(w.key).toString().toStdString();
    }
    QTest::keyClick(scene->window(), Qt::Key_Return);
    settle();
    EXPECT_TRUE(QTest::qWaitFor(c.picked, 60000)) << "Enter picked nothing";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !menu->property("visible").toBool(); }, 60000));
  }
}

// A thread's hover card takes the theme in use: one switched to while it shows, and one switched
// to before it shows again, in the plain and the grouped list.
TEST_F(SidebarWindow, TheHoverCardTakesTheThemeInUse) {
  for (const bool by_project : {false, true}) {
    SCOPED_TRACE(by_project ? "grouped" : "plain");
    grouped = by_project;
    const auto p = project(by_project ? "grouped" : "plain");
    Session* a = thread(p, "Alpha", wall - 1000);
    open();
    metal::ThemeState& theme = metal::theme_of(&scene->engine());
    const QString row = (by_project ? "legacy-thread-" : "thread-") + id(a);
    const QString card = "hover-card-facts-" + id(a);
    // The card's face, and the face the window's palette gives a tooltip now.
    const auto face = [&] {
      QQuickItem* c = item(card);
      QQuickItem* popup = c ? c->parentItem() : nullptr;
      for (QQuickItem* sibling : popup ? popup->childItems() : QList<QQuickItem*>())
        if (sibling != c) return sibling->property("color").value<QColor>();
      return QColor();
    };
    const auto wanted = [&] {
      QObject* palette = scene->window()->property("palette").value<QObject*>();
      return palette->property("toolTipBase").value<QColor>();
    };
    qc::test::set_theme(theme, "bone", false);
    settle();
    hover(row);
    QTRY_VERIFY_WITH_TIMEOUT(item(card) && item(card)->isVisible(), 3000);
    EXPECT_EQ(face(), wanted()) << "bone, first shown";
    const QColor bone = face();
    qc::test::set_theme(theme, "graphite", true);
    settle();
    EXPECT_NE(wanted(), bone);
    EXPECT_EQ(face(), wanted()) << "switched to graphite while it shows";
    QTest::mouseMove(scene->window(), QPoint(150, 600));
    QTRY_VERIFY_WITH_TIMEOUT(!(item(card) && item(card)->isVisible()), 3000);
    qc::test::set_theme(theme, "bone", false);
    settle();
    hover(row);
    QTRY_VERIFY_WITH_TIMEOUT(item(card) && item(card)->isVisible(), 3000);
    EXPECT_EQ(face(), wanted()) << "bone again, shown after the switch";
    qc::test::set_theme(theme, "graphite", true);
    scene.reset();
  }
}

}  // namespace
}  // namespace qc::sidebar::test
