// A window whose swap does not wait draws at most one frame a display interval however often it
// changes (fewer where nobody is giving input), and never loses the last change; an update after a
// quiet interval is not held.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QQuickItem>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <limits>

#include "qml_scene.h"
#include "ui/metal/frame_pacer.h"

namespace qc::metal {
namespace {

TEST(FramePacer, HoldsOnlyWhatComesWithinAnIntervalOfTheLastFrame) {
  constexpr qint64 ms = 1'000'000;
  const qint64 interval = FramePacer::interval_ns(60);
  struct Case {
    const char* name;
    qint64 now, last, hold;
  };
  const Case cases[] = {
      {"the first frame", 5 * ms, -1, 0},
      {"right after a frame", 101 * ms, 100 * ms, 100 * ms + interval - 101 * ms},
      {"at the interval's end", 100 * ms + interval, 100 * ms, 0},
      {"after a quiet second (a key after idle)", 1100 * ms, 100 * ms, 0},
      {"a clock that went back", 50 * ms, 100 * ms, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FramePacer::hold_ns(c.now, c.last, interval), c.hold);
  }
  EXPECT_EQ(FramePacer::interval_ns(144), qint64(1e9 / 144));
  // Screens that report no rate, or one no display has, are taken as 60 Hz.
  for (double hz : {0.0, -1.0, 1e6, std::numeric_limits<double>::quiet_NaN()})
    EXPECT_EQ(FramePacer::interval_ns(hz), interval) << hz;
}

TEST(FramePacer, FramesFollowInputAtTheDisplaysRateAndTheRestAtTheUnattendedOne) {
  constexpr qint64 ms = 1'000'000;
  const qint64 display = FramePacer::interval_ns(60), slow = 42 * ms;
  struct Case {
    const char* name;
    qint64 now, input, unattended, interval;
  };
  const Case cases[] = {
      {"no input yet", 1000 * ms, -1, slow, slow},
      {"a key just pressed", 1000 * ms, 990 * ms, slow, display},
      {"a wheel still turning", 1000 * ms, 1000 * ms - FramePacer::kInputFollowNs + 1, slow, display},
      {"input long past", 1000 * ms, 1000 * ms - FramePacer::kInputFollowNs, slow, slow},
      {"an unattended rate above the display's", 1000 * ms, -1, 5 * ms, display},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FramePacer::frame_interval_ns(c.now, c.input, display, c.unattended), c.interval);
  }
}

// Changes every millisecond for `ms`; the frames drawn over that time, and whether a frame
// was drawn after the last change.
struct Churn {
  int frames = 0;
  qint64 elapsed_ms = 0;
  bool last_drawn = false;
};

Churn churn(QQuickWindow* window, QQuickItem* box, int ms) {
  Churn result;
  int since_last = 0;
  const auto counting = QObject::connect(window, &QQuickWindow::afterAnimating, window, [&] {
    ++result.frames;
    ++since_last;
  });
  QElapsedTimer wall;
  wall.start();
  int step = 0;
  QTimer timer;
  timer.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer, &QTimer::timeout, box, [&] {
    box->setX(++step % 50);
    since_last = 0;
  });
  timer.start(1);
  while (wall.elapsed() < ms) QTest::qWait(5);
  timer.stop();
  result.elapsed_ms = wall.elapsed();
  result.last_drawn = QTest::qWaitFor([&] { return since_last > 0; }, 5000);
  QObject::disconnect(counting);
  return result;
}

TEST(FramePacer, AWindowChangedEveryMillisecondDrawsAFrameAnIntervalAndTheLastChange) {
  testing::QmlScene scene("import QtQuick\nWindow { width: 200; height: 120; visible: true\n"
                          "  Rectangle { objectName: \"box\"; width: 20; height: 20; color: \"red\" } }");
  ASSERT_TRUE(scene.ok()) << scene.error().toStdString();
  QQuickItem* box = scene.item(QStringLiteral("box"));
  ASSERT_TRUE(box);
  pace_frames_if_unthrottled(*scene.window(), true);
  pace_frames_if_unthrottled(*scene.window(), true);  // a second call adds no second pacer
  const auto pacers = scene.window()->findChildren<FramePacer*>();
  ASSERT_EQ(pacers.size(), 1);

  const Churn c = churn(scene.window(), box, 600);
  const double hz = scene.window()->screen() ? scene.window()->screen()->refreshRate() : 60;
  const double interval_ms = double(FramePacer::interval_ns(hz)) / 1e6;
  EXPECT_TRUE(c.last_drawn);
  // One frame at the start, then at most one each interval (the one after the last change included).
  EXPECT_LE(c.frames, int(double(c.elapsed_ms) / interval_ms) + 2) << c.elapsed_ms << " ms";
  EXPECT_GT(c.frames, 0);
}

TEST(FramePacer, NothingIsPacedWhereTheDisplayPacesTheSwap) {
  testing::QmlScene scene("import QtQuick\nWindow { width: 100; height: 100; visible: true }");
  ASSERT_TRUE(scene.ok());
  pace_frames_if_unthrottled(*scene.window(), false);
  EXPECT_TRUE(scene.window()->findChildren<FramePacer*>().isEmpty());
}

}  // namespace
}  // namespace qc::metal
