// The chat view in an offscreen window, by element id: typing styles the composer, Enter sends,
// the controls fold into the overflow as the window narrows (screenshots in the build folder).
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include "support/event_pump.h"
#include "ui/changes/turn_diff_panel.h"
#include "ui/chat/transcript/view/transcript_model.h"
#include "ui/metal/qml_scene.h"
#include "view_fixture.h"
#include "window_helpers.h"

namespace qc::chat::test {
namespace {

void type_keys(QWindow* window, const char* text) {
  for (const char* c = text; *c; ++c) QTest::keyClick(window, *c);
}

struct WindowFixture : ViewFixture {
  metal::ThemeState theme;
  ChatPane pane{nullptr, session.get(), nullptr, nullptr};
  ChatView* model = &pane.view();
  ChatScene scene{pane, 520, QUrl(QStringLiteral("qrc:/test/ChatScene.qml")), &theme,
                  [this](QQmlEngine& engine) { keys.label(engine); }};

  WindowFixture() {
    model->set_key_map(&keys.map);
    model->set_settings_reader([this] { return settings; });
    if (!scene.ok()) return;
    keys.dispatch(scene.window());
    settle(scene);
  }
};

TEST(ComposerWindow, TypingStylesSendingAndTheCard) {
  WindowFixture f;
  ASSERT_TRUE(f.scene.ok()) << f.scene.error().toStdString();
  ASSERT_NE(f.model, nullptr);
  ASSERT_NE(f.scene.item("composer-card"), nullptr);
  ASSERT_NE(f.scene.item("transcript-host"), nullptr);
  ASSERT_NE(f.scene.item("dock-host"), nullptr);
  QQuickItem* input = f.scene.item("composer-input");
  ASSERT_NE(input, nullptr);
  EXPECT_EQ(input->property("placeholderText").toString().toStdString(),
            "Ask anything, @tag files/folders, $use skills, or / for commands");

  ASSERT_TRUE(f.scene.click("composer-input"));
  type_keys(f.scene.window(), "# T **b** /cmd");
  settle(f.scene);
  EXPECT_EQ(f.model->composer().text(), "# T **b** /cmd");
  // The heading line is bold throughout, its "#" muted; "b" strong.
  const QTextBlock block = f.model->composer().document()->firstBlock();
  const auto formats = block.layout()->formats();
  ASSERT_FALSE(formats.isEmpty());
  bool bold_b = false;
  for (const auto& r : formats)
    if (r.start <= 6 && r.start + r.length > 6 && r.format.fontWeight() == QFont::Bold) bold_b = true;
  EXPECT_TRUE(bold_b);
  EXPECT_EQ(formats.front().start, 0);
  shoot(f.scene, "composer-typed");

  // Enter sends: the composer empties and the message is a row of the thread.
  QTest::keyClick(f.scene.window(), Qt::Key_Return);
  settle(f.scene);
  EXPECT_EQ(f.model->composer().text(), "");
  EXPECT_EQ(f.user_items(), 1u);
  auto* rows = qobject_cast<transcript::TranscriptModel*>(f.scene.item("transcript")->property("model").value<QObject*>());
  ASSERT_NE(rows, nullptr);
  ASSERT_EQ(rows->rowCount(), 1);
  EXPECT_EQ(rows->data(rows->index(0), transcript::TranscriptModel::KindRole).toString(), "user");
  EXPECT_TRUE(shown(f.scene, "user-message:0"));
  // The caret went back to the start with the text, where the placeholder begins: none is left
  // where the sent text ended.
  QQuickItem* caret = nullptr;
  for (QQuickItem* child : input->childItems())
    if (QString::fromLatin1(child->metaObject()->className()).startsWith("Caret")) caret = child;
  ASSERT_NE(caret, nullptr);
  const QRectF at = input->property("cursorRectangle").toRectF();
  EXPECT_EQ(input->property("cursorPosition").toInt(), 0);
  EXPECT_EQ(caret->position(), at.topLeft());

  // "/" at the start opens nothing without commands; "@" with an index lists files.
  f.model->menu().set_mention_files(f.session->cwd, {"src/", "src/main.cpp"});
  type_keys(f.scene.window(), "look @ma");
  settle(f.scene);
  EXPECT_TRUE(f.scene.item("command-menu")->isVisible());
  EXPECT_NE(f.scene.item("command-menu-item:0"), nullptr);
  {
    // The menu stands on a card of its own, set in like the dock's cards, with a shadow.
    QQuickItem* menu = f.scene.item("command-menu");
    EXPECT_TRUE(menu->property("gradientFrom").value<QColor>().alpha() > 0) << "the menu has no card surface";
    EXPECT_TRUE(menu->property("shadows").isValid() && !menu->property("shadows").isNull());
    QQuickItem* row = f.scene.item("command-menu-item:0");
    const QRectF card = menu->mapRectToScene(QRectF(0, 0, menu->width(), menu->height()));
    const QRectF r = row->mapRectToScene(QRectF(0, 0, row->width(), row->height()));
    EXPECT_TRUE(card.contains(r));
    EXPECT_GE(card.left() - menu->parentItem()->mapToScene(QPointF(0, 0)).x(), 22);
  }
  QTest::keyClick(f.scene.window(), Qt::Key_Tab);
  settle(f.scene);
  EXPECT_EQ(f.model->composer().text(), "look @src/main.cpp ");
  EXPECT_FALSE(f.scene.item("command-menu")->isVisible());
  // Typing continues where the insertion ended.
  type_keys(f.scene.window(), "now");
  EXPECT_EQ(f.model->composer().text(), "look @src/main.cpp now");
}

// While the agent works, a click on send follows the follow-up setting (here: queue) and a
// Ctrl-click does the other (the button hands its handler the click's modifiers).
// A reply's deltas between two frames tell the view once, as the frame begins; a change to
// anything but a reply (a permission request) reaches it, and the composer, at once.
TEST(ComposerWindow, RepliesStreamingTellTheViewOnceAFrame) {
  WindowFixture f;
  ASSERT_TRUE(f.scene.ok()) << f.scene.error().toStdString();
  Session& s = *f.session;
  s.status = SessionStatus::Working;
  s.items.push_back({item::User{"go", {}, 1}});
  s.items.push_back({item::Assistant{}});
  s.notify();
  settle(f.scene);
  QSignalSpy told(f.model, &ChatView::changed);
  for (int k = 0; k < 10; ++k) {
    s.items[1].as<item::Assistant>()->text += "word ";
    s.items[1].as<item::Assistant>()->shown = s.items[1].as<item::Assistant>()->text.size();
    s.touch(1);
    s.notify();
  }
  EXPECT_EQ(told.count(), 0) << "held for the frame";
  settle(f.scene);
  EXPECT_EQ(told.count(), 1) << "ten deltas, told once";

  told.clear();
  s.touch(1);
  s.notify();  // held again, then overtaken by the request
  item::Tool ask;
  ask.id = "t1";
  ask.name = "Bash";
  ask.permission = PermissionRequest{"r1", json::Value::object(), {}, PermissionState::Pending};
  s.items.push_back({std::move(ask)});
  s.notify();
  EXPECT_EQ(told.count(), 1);
  EXPECT_EQ(f.model->composer().placeholder(), "Resolve this approval request to continue");
  settle(f.scene);
  EXPECT_EQ(told.count(), 1) << "the held telling went with it";
}

TEST(ComposerWindow, ACtrlClickOnSendGoesTheOtherWay) {
  struct Case {
    Qt::KeyboardModifiers modifiers;
    bool delivered;
  } cases[] = {{Qt::NoModifier, false}, {Qt::ControlModifier, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.modifiers));
    WindowFixture f;
    ASSERT_TRUE(f.scene.ok()) << f.scene.error().toStdString();
    f.settings.follow_up = FollowUp::Queue;
    f.session->status = SessionStatus::Working;
    f.model->composer().set_text("and then this");
    settle(f.scene);
    QQuickItem* send = f.scene.item("send");
    ASSERT_TRUE(send && send->isVisible());
    QTest::mouseClick(f.scene.window(), Qt::LeftButton, c.modifiers,
                      send->mapToScene(QPointF(send->width() / 2, send->height() / 2)).toPoint());
    settle(f.scene);
    EXPECT_EQ(f.user_items(), c.delivered ? 1u : 0u);
    EXPECT_EQ(f.session->queue.size(), c.delivered ? 0u : 1u);
    EXPECT_EQ(f.model->composer().text(), "");
  }
}

// The window drops a thread's view before the pane it showed (the pane is deleted later): the
// pane outlives its composer and takes the composer of a view made anew.
TEST(ComposerWindow, ThePaneOutlivesItsView) {
  ViewFixture f;
  metal::ThemeState theme;
  ChatPane pane(nullptr, f.session.get(), nullptr, nullptr);
  ChatView& view = pane.view();
  view.set_settings_reader([&f] { return f.settings; });
  view.composer().set_text("carried");
  const QUrl url(QStringLiteral("qrc:/test/ChatScene.qml"));
  {
    ChatScene first(pane, 520, url, &theme);
    ASSERT_TRUE(first.ok()) << first.error().toStdString();
    settle(first);
    EXPECT_EQ(view.composer().text(), "carried") << "the composer takes the view's text";
    view.composer().set_text("");
    ASSERT_TRUE(first.click("composer-input"));
    type_keys(first.window(), "**a**");
    EXPECT_EQ(view.composer().text(), "**a**");
  }
  EXPECT_EQ(view.composer().text(), "") << "the text went with its field; no older text comes back";
  f.session->notify();
  ChatScene again(pane, 520, url, &theme);
  ASSERT_TRUE(again.ok()) << again.error().toStdString();
  settle(again);
  ASSERT_TRUE(again.click("composer-input"));
  type_keys(again.window(), "**b**");
  settle(again);
  EXPECT_EQ(view.composer().text(), "**b**");
  EXPECT_FALSE(view.composer().document()->firstBlock().layout()->formats().isEmpty()) << "the new composer is styled";
  QTest::keyClick(again.window(), Qt::Key_Return);
  settle(again);
  EXPECT_EQ(f.user_items(), 1u);
}

TEST(ComposerWindow, ControlsFoldIntoTheOverflowAsTheWindowNarrows) {
  WindowFixture f;
  ASSERT_TRUE(f.scene.ok()) << f.scene.error().toStdString();
  f.settings.plan_mode = true;
  f.session->notify();
  settle(f.scene);
  struct Step {
    int width;
    bool traits, access, more;
  } steps[] = {{900, true, true, false}, {560, true, true, false}, {420, true, false, true}, {330, false, false, true}};
  for (const auto& s : steps) {
    f.scene.window()->setWidth(s.width);
    settle(f.scene);
    settle(f.scene);
    SCOPED_TRACE(s.width);
    EXPECT_EQ(f.scene.item("traits")->isVisible(), s.traits);
    EXPECT_EQ(f.scene.item("access")->isVisible(), s.access);
    EXPECT_EQ(f.scene.item("composer-more")->isVisible(), s.more);
    shoot(f.scene, QStringLiteral("controls-%1").arg(s.width));
  }
  // The overflow lists what was folded.
  ASSERT_TRUE(f.scene.click("composer-more"));
  settle(f.scene);
  EXPECT_EQ(f.model->open_popover(), ComposerPopover::Overflow);
  ASSERT_NE(f.scene.item("overflow-popover"), nullptr);
  ASSERT_NE(f.scene.item("mode-plan"), nullptr);
  shoot(f.scene, "overflow-popover");
  ASSERT_TRUE(f.scene.click("mode-plan"));
  settle(f.scene);
  EXPECT_EQ(f.session->permission_mode, PermissionMode::Plan);
  ASSERT_TRUE(f.scene.click("overflow-access-acceptEdits"));
  EXPECT_EQ(f.session->mode_before_plan, PermissionMode::AcceptEdits);
}

TEST(ComposerWindow, APlanGoesToANewThreadFromTheFooterMenuOrTheDockCard) {
  WindowFixture f;
  ASSERT_TRUE(f.scene.ok()) << f.scene.error().toStdString();
  ASSERT_NE(f.model, nullptr);
  QSignalSpy asked(f.model, &ChatView::implementPlanRequested);
  auto push_plan = [&](const std::string& plan) {
    const json::Value input = {{"plan", plan}};
    const std::size_t i = f.session->push_tool_item("tool-" + plan, "ExitPlanMode", input);
    f.session->items[i].as<item::Tool>()->permission =
        PermissionRequest{"req-" + plan, input, {}, PermissionState::Pending};
    f.session->notify();
    settle(f.scene);
    return i;
  };
  auto state = [&](std::size_t i) { return f.session->items[i].as<item::Tool>()->permission->permission; };

  const std::size_t first = push_plan("footer plan");
  ASSERT_TRUE(f.scene.click("plan-implement-more"));
  settle(f.scene);
  shoot(f.scene, "plan-implementation-actions");
  ASSERT_TRUE(f.scene.click("implement-in-new-thread"));
  settle(f.scene);
  EXPECT_EQ(state(first), PermissionState::Denied);
  ASSERT_EQ(asked.count(), 1);
  EXPECT_EQ(asked.at(0).at(0).toString(), "footer plan");

  const std::size_t second = push_plan("dock plan");
  ASSERT_TRUE(f.scene.click("plan-ready-new-thread"));
  settle(f.scene);
  EXPECT_EQ(state(second), PermissionState::Denied);
  ASSERT_EQ(asked.count(), 2);
  EXPECT_EQ(asked.at(1).at(0).toString(), "dock plan");
}

// Whether an element lies within the transcript's visible part.
bool in_view(metal::testing::QmlScene& scene, const char* id) {
  QQuickItem* list = scene.item("transcript");
  QQuickItem* item = scene.item(id);
  if (!list || !item) return false;
  const QRectF r = item->mapRectToItem(list, QRectF(0, 0, item->width(), item->height()));
  return r.bottom() > 0 && r.top() < list->height();
}

TEST(ComposerWindow, FindBarByCtrlF) {
  WindowFixture f;
  ASSERT_TRUE(f.scene.ok()) << f.scene.error().toStdString();
  std::vector<std::string> texts{"alpha one"};
  for (int i = 0; i < 24; ++i) texts.push_back("filler " + std::to_string(i));
  texts.push_back("alpha two");
  for (const auto& t : texts) {
    f.model->composer().set_text(t);
    f.model->composer().send(false);
    f.session->status = SessionStatus::Idle;
  }
  settle(f.scene);
  settle(f.scene);
  EXPECT_FALSE(in_view(f.scene, "user-message:0")) << "the transcript follows the end";
  ASSERT_TRUE(f.scene.click("composer-input"));
  EXPECT_FALSE(shown(f.scene, "find-bar"));
  QTest::keyClick(f.scene.window(), Qt::Key_F, Qt::ControlModifier);
  settle(f.scene);
  ASSERT_TRUE(shown(f.scene, "find-bar"));
  // The bar is made on its first opening: its field has the keys all the same.
  ASSERT_NE(f.scene.window()->activeFocusItem(), nullptr);
  EXPECT_EQ(f.scene.window()->activeFocusItem()->objectName(), "find-input");
  type_keys(f.scene.window(), "alpha");
  settle(f.scene);
  EXPECT_EQ(f.scene.item("find-status")->property("text").toString(), "1 of 2");
  // Each match is brought into the transcript's view.
  EXPECT_TRUE(in_view(f.scene, "user-message:0"));
  QTest::keyClick(f.scene.window(), Qt::Key_Return);
  settle(f.scene);
  EXPECT_EQ(f.scene.item("find-status")->property("text").toString(), "2 of 2");
  EXPECT_TRUE(in_view(f.scene, "user-message:25"));
  EXPECT_FALSE(in_view(f.scene, "user-message:0"));
  shoot(f.scene, "find-bar");
  QTest::keyClick(f.scene.window(), Qt::Key_Escape);
  settle(f.scene);
  EXPECT_FALSE(shown(f.scene, "find-bar"));
  // Opened again, it has the keys and starts over: no old query in the field that the view no
  // longer searches for.
  QTest::keyClick(f.scene.window(), Qt::Key_F, Qt::ControlModifier);
  settle(f.scene);
  ASSERT_TRUE(shown(f.scene, "find-bar"));
  EXPECT_EQ(f.scene.window()->activeFocusItem()->objectName(), "find-input");
  EXPECT_EQ(f.scene.item("find-input")->property("text").toString(), "");
  EXPECT_EQ(f.scene.item("find-status")->property("text").toString(), "");
  type_keys(f.scene.window(), "two");
  settle(f.scene);
  EXPECT_EQ(f.scene.item("find-status")->property("text").toString(), "1 of 1");
}

bool holds_keys(metal::testing::QmlScene& scene, const char* id) {
  QQuickItem* holder = scene.item(id);
  for (QQuickItem* i = scene.window()->activeFocusItem(); holder && i; i = i->parentItem())
    if (i == holder) return true;
  return false;
}

// The changes panel is made on its first opening; then and on the next one it has the keys, and
// Escape closes it, not the turn.
TEST(ComposerWindow, TheChangesPanelTakesTheKeysAndEscapeEachTimeItOpens) {
  WindowFixture f;
  ASSERT_TRUE(f.scene.ok()) << f.scene.error().toStdString();
  f.model->composer().set_text("change the parser");
  f.model->composer().send(false);
  f.session->status = SessionStatus::Idle;
  settle(f.scene);
  ASSERT_TRUE(f.scene.click("composer-input"));
  EXPECT_FALSE(shown(f.scene, "diff-view"));
  auto* panel = qobject_cast<transcript::TurnDiffPanel*>(f.pane.diff_panel_object());
  ASSERT_NE(panel, nullptr);
  // The turn changed one file; its diff is read from no repository.
  f.session->turn_changes.push_back({0, TurnChanges{"base", "head", {{"a.txt", 1, 0}}}});
  panel->set_diff_reader([](const std::string&, const std::string&, const std::string&,
                            const std::optional<std::string>&, bool) -> Result<std::vector<git::DiffFile>> { return std::vector<git::DiffFile>{}; });
  for (int round = 0; round < 2; ++round) {
    panel->openDiff(0, QString());
    settle(f.scene);
    ASSERT_TRUE(shown(f.scene, "diff-view")) << round;
    EXPECT_FALSE(shown(f.scene, "transcript")) << round;
    EXPECT_TRUE(holds_keys(f.scene, "diff-view")) << round;
    QTest::keyClick(f.scene.window(), Qt::Key_Escape);
    settle(f.scene);
    EXPECT_FALSE(panel->is_open()) << round;
    EXPECT_FALSE(shown(f.scene, "diff-view")) << round;
    EXPECT_TRUE(shown(f.scene, "transcript")) << round;
    EXPECT_EQ(f.session->status, SessionStatus::Idle) << round;
  }
}

TEST(ComposerWindow, ScrollingTheTranscriptAwayFoldsTheEmptyComposer) {
  WindowFixture f;
  ASSERT_TRUE(f.scene.ok()) << f.scene.error().toStdString();
  f.settings.collapse_composer = true;
  for (int i = 0; i < 20; ++i) {
    f.model->composer().set_text("message " + std::to_string(i));
    f.model->composer().send(false);
    f.session->status = SessionStatus::Idle;
  }
  settle(f.scene);
  settle(f.scene);
  EXPECT_FALSE(f.model->composer().collapsed()) << "at the end, the card stays whole";
  QQuickItem* list = f.scene.item("transcript");
  ASSERT_NE(list, nullptr);
  // Drags pull the rows down, as the user scrolling up would. Each waits for the list to come to
  // rest: the card folding makes the view taller, and a press while the list still moves only
  // stops it.
  const QPoint from = list->mapToScene(QPointF(list->width() / 2, 30)).toPoint();
  for (int drag = 0; drag < 2; ++drag) {
    QTest::mousePress(f.scene.window(), Qt::LeftButton, {}, from, 100);
    for (int dy = 20; dy <= 280; dy += 20) QTest::mouseMove(f.scene.window(), from + QPoint(0, dy), 10);
    QTest::mouseRelease(f.scene.window(), Qt::LeftButton, {}, from + QPoint(0, 280), 10);
    ASSERT_TRUE(qc::test::pump_until([&] { return !list->property("moving").toBool(); }, 10000)) << drag;
    settle(f.scene);
  }
  EXPECT_FALSE(list->property("atYEnd").toBool());
  EXPECT_TRUE(f.model->composer().collapsed());
  EXPECT_TRUE(shown(f.scene, "composer-collapsed"));
}

}  // namespace
}  // namespace qc::chat::test
