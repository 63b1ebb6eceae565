// The transcript in an offscreen window, driven by element id like a user: folding a turn,
// opening a group and a tool entry, following the end while items stream, the jump control.
// Screenshots of a long mixed thread in two themes go to the build folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QQuickItem>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include "timeline_fixture.h"
#include "ui/chat/transcript/view/transcript_model.h"
#include "support/held_incubation.h"
#include "support/window_still.h"
#include "ui/metal/qml_scene.h"

namespace qc::transcript {
namespace {

using namespace qc::test;
using metal::testing::QmlScene;

const QByteArray kTranscriptWindowScene = R"QML(
import QtQuick
import QtQuick.Window
import Quorline.Metal
import Quorline.Transcript

Window {
    width: 760; height: 640
    color: ActivePalette.window_bg
    Transcript { objectName: "transcript-view"; anchors.fill: parent }
}
)QML";

void set_theme(metal::ThemeState& theme, const char* id, bool dark) {
  themes::ThemeSettings settings;
  settings.theme_mode = dark ? "dark" : "light";
  (dark ? settings.dark_theme : settings.light_theme) = id;
  theme.set_settings(settings);
  theme.apply(dark);
}

void settle_scene(QmlScene& scene) {
  (void)QQuickTest::qWaitForPolish(scene.window());
  QTest::qWait(20);
}

void shoot(QmlScene& scene, metal::ThemeState& theme, const QString& name) {
  const QString out = QStringLiteral(QC_TRANSCRIPT_SHOTS);
  QDir().mkpath(out);
  for (auto [id, dark] : {std::pair{"graphite", true}, std::pair{"bone", false}}) {
    set_theme(theme, id, dark);
    settle_scene(scene);
    const QImage img = scene.grab();
    ASSERT_FALSE(img.isNull());
    ASSERT_TRUE(img.save(out + "/" + name + "-" + id + ".png"));
  }
}

// A mixed thread: a folded turn with work, a turn with a plan, a running turn.
void mixed_thread(Session& s) {
  add(s, user("Make the build green, and tell me what you changed."),
      assistant("Let me look at the **build** first."), tool("Read", R"({"file_path":"/w/app/Makefile"})"),
      tool("Bash", R"({"command":"make test","description":"Run the tests"})"), notice("boom", true),
      assistant("Fixed.\n\n- the `CFLAGS`\n- [a link](https://example.com)\n\n```sh\nmake test\n```"), turn_end(12500, 0.03));
  add(s, user("Plan the refactor"),
      tool("ExitPlanMode", R"({"plan":"# Refactor parser\n\n1. Split the lexer\n2. Add tests"})"),
      assistant("Here is the plan."), turn_end(3000));
}

TEST(TranscriptWindow, FoldGroupEntryAndFollowTheEnd) {
  metal::ThemeState theme;
  set_theme(theme, "graphite", true);
  TranscriptModel rows;  // as the thread's chat pane makes it; it outlives the scene's rows
  QmlScene scene(kTranscriptWindowScene, QUrl(QStringLiteral("qrc:/test/Transcript.qml")), &theme);
  ASSERT_TRUE(scene.ok()) << scene.error().toStdString();
  auto s = idle_session();
  mixed_thread(*s);
  QQuickItem* view = scene.item("transcript-view");
  rows.set_session(s.get());
  view->setProperty("model", QVariant::fromValue(static_cast<QObject*>(&rows)));
  settle_scene(scene);

  // The first turn is folded: its header's toggle opens it, the group shows, then its entries.
  ASSERT_NE(scene.item("turn-fold-toggle:6"), nullptr);
  EXPECT_EQ(scene.item("work-group:2"), nullptr);
  ASSERT_TRUE(scene.click("turn-fold-toggle:6"));
  settle_scene(scene);
  ASSERT_NE(scene.item("work-group:2"), nullptr);
  ASSERT_TRUE(scene.click("work-group:2"));
  settle_scene(scene);
  ASSERT_NE(scene.item("work-entry:3"), nullptr);
  ASSERT_TRUE(scene.click("work-entry:3"));
  settle_scene(scene);
  EXPECT_TRUE(s->items[3].as<item::Tool>()->view_flag);
  ASSERT_NE(scene.item("tool-3-section:1"), nullptr);  // Description, Command
  shoot(scene, theme, "transcript-mixed");

  // Revealing the plan (find, reveal) unfolds its turn and brings it into view.
  QVariant row;
  QMetaObject::invokeMethod(view, "revealItem", Q_RETURN_ARG(QVariant, row), Q_ARG(QVariant, 8));
  settle_scene(scene);
  EXPECT_GE(row.toInt(), 0);
  ASSERT_NE(scene.item("plan-actions:8"), nullptr);
  EXPECT_TRUE(scene.item("plan-actions:8")->isVisible());

  // Away from the end it no longer follows; the jump control resumes it.
  auto* list = qobject_cast<QQuickItem*>(scene.item("transcript"));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(view->property("following").toBool(), list->property("atYEnd").toBool());
  if (!list->property("atYEnd").toBool()) {
    ASSERT_TRUE(scene.click("transcript-jump"));
    settle_scene(scene);
  }
  EXPECT_TRUE(view->property("following").toBool());

  // Streaming: the view follows the end while items arrive.
  s->status = SessionStatus::Working;
  add(*s, user("And now the docs"));
  for (int k = 0; k < 40; ++k) add(*s, tool("Read", R"({"file_path":"/w/app/doc.md"})"), assistant("Paragraph " + std::to_string(k)));
  settle_scene(scene);
  EXPECT_TRUE(list->property("atYEnd").toBool());
  EXPECT_NE(scene.item("working-row"), nullptr);
  EXPECT_FALSE(scene.item("transcript-jump")->isVisible());

  // Scrolled up by the wheel, it stops following; the jump control brings it back.
  const QPoint centre(380, 300);
  for (int k = 0; k < 10; ++k) {
    QWheelEvent wheel(centre, scene.window()->mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(scene.window(), &wheel);
    QTest::qWait(20);
  }
  settle_scene(scene);
  EXPECT_FALSE(list->property("atYEnd").toBool());
  EXPECT_FALSE(view->property("following").toBool());
  add(*s, assistant("more while scrolled up"));
  settle_scene(scene);
  EXPECT_FALSE(list->property("atYEnd").toBool());
  ASSERT_TRUE(scene.item("transcript-jump")->isVisible());
  ASSERT_TRUE(scene.click("transcript-jump"));
  settle_scene(scene);
  EXPECT_TRUE(list->property("atYEnd").toBool());
  shoot(scene, theme, "transcript-streaming");
}

// A thread of one finished turn of many steps (a row each while unfolded, its request alone when
// folded) in a window whose rows past the view wait to be made, moved up by the wheel so that
// some do.
struct WaitingRows {
  HeldIncubation incubation;  // outlives the scene's engine, which does not own it
  metal::ThemeState theme;
  TranscriptModel rows;
  QmlScene scene{kTranscriptWindowScene, QUrl(QStringLiteral("qrc:/test/Transcript.qml")), &theme};
  std::unique_ptr<Session> session = idle_session();
  QQuickItem* list = nullptr;

  void open() {
    ASSERT_TRUE(scene.ok()) << scene.error().toStdString();
    scene.engine().setIncubationController(&incubation);
    session->items.push_back(user("Tidy every module"));
    for (int k = 0; k < 30; ++k) {
      session->items.push_back(assistant("Step " + std::to_string(k) + ": looking at the next module."));
      session->items.push_back(tool("Read", R"({"file_path":"/w/app/module.cpp"})"));
    }
    add(*session, turn_end(90000));
    rows.set_fold_turns(false);
    rows.set_session(session.get());
    scene.item("transcript-view")->setProperty("model", QVariant::fromValue(static_cast<QObject*>(&rows)));
    list = scene.item("transcript");
    settle();
    ASSERT_GT(rows.rowCount(), 20);
    // As the wheel's move stops, the list asks for the rows above the view, which wait.
    const QPoint centre(380, 300);
    for (int k = 0; k < 3; ++k) {
      QWheelEvent wheel(centre, scene.window()->mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
      QCoreApplication::sendEvent(scene.window(), &wheel);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list->property("moving").toBool(); }, 10000));
    settle_scene(scene);
    ASSERT_GT(incubation.incubatingObjectCount(), 0) << "no row is waiting to be made";
  }
  // Every row made, then the window settled.
  void settle() {
    settle_scene(scene);
    incubation.run();
    settle_scene(scene);
  }
};

// Streaming into the last reply, no frame shows the list short of its end or the jump control
// over it: a following view is back at the end within the frame the reply grew in.
TEST(TranscriptWindow, AFollowingViewDrawsEveryStreamedLineAtTheEnd) {
  metal::ThemeState theme;
  set_theme(theme, "graphite", true);
  TranscriptModel rows;
  QmlScene scene(kTranscriptWindowScene, QUrl(QStringLiteral("qrc:/test/Transcript.qml")), &theme);
  ASSERT_TRUE(scene.ok()) << scene.error().toStdString();
  auto s = idle_session();
  mixed_thread(*s);
  s->status = SessionStatus::Working;
  add(*s, user("Tell me the whole story"), assistant(""));
  QQuickItem* view = scene.item("transcript-view");
  rows.set_session(s.get());
  view->setProperty("model", QVariant::fromValue(static_cast<QObject*>(&rows)));
  settle_scene(scene);
  auto* list = scene.item("transcript");
  QQuickItem* jump = scene.item("transcript-jump");
  ASSERT_NE(list, nullptr);
  ASSERT_NE(jump, nullptr);
  ASSERT_TRUE(list->property("atYEnd").toBool());
  const double height_before = list->property("contentHeight").toDouble();
  int frames = 0, short_of_end = 0, jump_shown = 0;
  QObject::connect(
      scene.window(), &QQuickWindow::beforeSynchronizing, list,
      [&] {
        ++frames;
        short_of_end += !list->property("atYEnd").toBool();
        jump_shown += jump->isVisible();
      },
      Qt::DirectConnection);
  for (int k = 0; k < 30; ++k) {
    auto& reply = *s->items.back().as<item::Assistant>();
    reply.text += "A streamed paragraph that makes the reply taller, number " + std::to_string(k) + ".\n\n";
    reply.shown = reply.text.size();
    s->touch(s->items.size() - 1);
    s->notify();
    const int before = frames;
    scene.window()->update();
    ASSERT_TRUE(QTest::qWaitFor([&] { return frames > before; }, 5000)) << "no frame after delta " << k;
  }
  settle_scene(scene);
  EXPECT_GT(list->property("contentHeight").toDouble(), height_before + 300);  // the reply grew past the view
  EXPECT_TRUE(list->property("atYEnd").toBool());
  EXPECT_EQ(short_of_end, 0) << "of " << frames << " frames";
  EXPECT_EQ(jump_shown, 0) << "of " << frames << " frames";
}

// All the rows change at once (every turn folds as the setting says, a thread goes) while rows
// past the view are still being made: the list drops those quietly, and a QML warning would fail
// the test.
TEST(TranscriptWindow, FoldingEveryTurnWhileRowsAreMadeDropsThemQuietly) {
  WaitingRows w;
  ASSERT_NO_FATAL_FAILURE(w.open());
  w.rows.set_fold_turns(true);
  ASSERT_LT(w.rows.rowCount(), 4);
  w.settle();
  // Unfolded again, every row is there to scroll through.
  w.rows.set_fold_turns(false);
  w.settle();
  EXPECT_EQ(w.list->property("count").toInt(), w.rows.rowCount());
  EXPECT_GT(w.rows.rowCount(), 20);
}

TEST(TranscriptWindow, AThreadThatGoesWhileItsRowsAreMadeLeavesThemQuietly) {
  WaitingRows w;
  ASSERT_NO_FATAL_FAILURE(w.open());
  w.session.reset();
  EXPECT_EQ(w.rows.rowCount(), 0);
  w.settle();
  EXPECT_EQ(w.list->property("count").toInt(), 0);
}

// Once rows stop moving the window is still: nothing in the view animates after them (each
// frame repaints the whole window, which on a software driver is a core's worth of work).
TEST(TranscriptWindow, NothingIsDrawnOnceTheRowsStopMoving) {
  metal::ThemeState theme;
  set_theme(theme, "graphite", true);
  TranscriptModel rows;  // as the thread's chat pane makes it; it outlives the scene's rows
  QmlScene scene(kTranscriptWindowScene, QUrl(QStringLiteral("qrc:/test/Transcript.qml")), &theme);
  ASSERT_TRUE(scene.ok()) << scene.error().toStdString();
  auto s = idle_session();
  mixed_thread(*s);
  QQuickItem* view = scene.item("transcript-view");
  rows.set_session(s.get());
  view->setProperty("model", QVariant::fromValue(static_cast<QObject*>(&rows)));
  settle_scene(scene);
  // Frames the window went through (an animation ticks in each, whether or not it paints).
  int frames = 0;
  QObject::connect(scene.window(), &QQuickWindow::afterAnimating, scene.window(), [&] { ++frames; });
  // The rows move: a reply streams in and ends, then the window narrows.
  s->status = SessionStatus::Working;
  add(*s, user("And the docs?"), assistant(""));
  for (int i = 0; i < 20; ++i) {
    auto& a = *s->items.back().as<item::Assistant>();
    a.text += "More words about the docs. ";
    a.shown = a.text.size();
    s->touch(s->items.size() - 1);
    s->notify();
    QTest::qWait(5);
  }
  s->status = SessionStatus::Idle;
  add(*s, turn_end(4000));
  settle_scene(scene);
  scene.window()->setWidth(scene.window()->width() - 300);
  settle_scene(scene);
  EXPECT_GT(frames, 0) << "the changes were drawn";
  EXPECT_TRUE(test::window_goes_still(scene.window())) << "frames drawn with nothing changing";
}

}  // namespace
}  // namespace qc::transcript

namespace qc::transcript {
namespace {

// A user message's attachments: a file icon and the name in a row each, 4 px apart; a very long
// name shrinks inside the bubble instead of widening it.
TEST(TranscriptWindow, AttachmentRowsShrinkInsideTheMessage) {
  metal::ThemeState theme;
  set_theme(theme, "graphite", true);
  TranscriptModel rows;  // as the thread's chat pane makes it; it outlives the scene's rows
  QmlScene scene(kTranscriptWindowScene, QUrl(QStringLiteral("qrc:/test/Transcript.qml")), &theme);
  ASSERT_TRUE(scene.ok()) << scene.error().toStdString();
  auto s = idle_session();
  TimelineItem message = user("See these");
  message.as<item::User>()->attachments = {"a.png", std::string(300, 'n') + ".txt", "c.pdf"};
  add(*s, std::move(message), assistant("Seen."), turn_end(1000));
  QQuickItem* view = scene.item("transcript-view");
  rows.set_session(s.get());
  view->setProperty("model", QVariant::fromValue(static_cast<QObject*>(&rows)));
  settle_scene(scene);
  QQuickItem* bubble = scene.item("user-message:0");
  QQuickItem* first = scene.item("attachment:0");
  QQuickItem* second = scene.item("attachment:1");
  ASSERT_TRUE(bubble && first && second);
  EXPECT_LE(bubble->width(), 240 + 24 + 4 + 1) << "the long name does not widen the bubble";
  EXPECT_LE(second->width(), bubble->width());
  const qreal gap = second->mapToScene(QPointF(0, 0)).y() - (first->mapToScene(QPointF(0, 0)).y() + first->height());
  EXPECT_NEAR(gap, 4 + 4 + 4, 0.5) << "4 px between the rows, each with 4 px above and below";
}

}  // namespace
}  // namespace qc::transcript
