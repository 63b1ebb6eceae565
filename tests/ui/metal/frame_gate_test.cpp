// Work held for a window's next frame runs once as that frame begins, before the frame's items
// are drawn, whatever was asked in between; not at all for an owner that went; at once where no
// frame is coming; and within a bound should frames stop.
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QTest>

#include <memory>

#include "qml_scene.h"
#include "ui/metal/frame_gate.h"

namespace qc::metal {
namespace {

constexpr const char* kWindow =
    "import QtQuick\nWindow { width: 200; height: 120; visible: true\n"
    "  Text { objectName: \"label\"; text: \"none\" } }";

TEST(FrameGate, HeldWorkRunsOnceAsTheNextFrameBeginsAndIsDrawnInIt) {
  testing::QmlScene scene(kWindow);
  ASSERT_TRUE(scene.ok()) << scene.error().toStdString();
  QQuickWindow* window = scene.window();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  FrameGate* gate = FrameGate::of(window);
  ASSERT_TRUE(gate);
  EXPECT_EQ(FrameGate::of(window), gate) << "one gate a window";
  ASSERT_TRUE(gate->holds());
  QQuickItem* label = scene.item(QStringLiteral("label"));
  ASSERT_TRUE(label);

  // What each frame after the work drew: the label's text as it went into the frame.
  std::vector<QString> drawn;
  QObject owner, other;
  int runs = 0, other_runs = 0, swaps = 0, swaps_at_run = -1, swaps_at_drawn = -1;
  QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] { ++swaps; });
  QObject::connect(window, &QQuickWindow::afterAnimating, window, [&] {
    if (runs == 0) return;
    if (drawn.empty()) swaps_at_drawn = swaps;
    drawn.push_back(label->property("text").toString());
  });
  for (int delta = 1; delta <= 10; ++delta)
    gate->request(&owner, [&, delta] {
      swaps_at_run = swaps;
      ++runs;
      label->setProperty("text", QStringLiteral("delta %1").arg(delta));
    });
  gate->request(&other, [&] { ++other_runs; });
  EXPECT_EQ(runs, 0) << "held until a frame";
  ASSERT_TRUE(QTest::qWaitFor([&] { return runs > 0; }, 5000));
  EXPECT_EQ(runs, 1) << "the last of ten asks, once";
  EXPECT_EQ(other_runs, 1) << "each owner's work";
  ASSERT_TRUE(QTest::qWaitFor([&] { return !drawn.empty(); }, 5000));
  EXPECT_EQ(drawn.front(), QStringLiteral("delta 10"));
  EXPECT_EQ(swaps_at_drawn, swaps_at_run) << "drawn by the frame that ran it, not one after";

  // Flushed, cancelled, or its owner gone: it runs now, never, never.
  gate->request(&owner, [&] { ++runs; });
  gate->flush(&owner);
  EXPECT_EQ(runs, 2);
  gate->request(&owner, [&] { ++runs; });
  gate->cancel(&owner);
  auto gone = std::make_unique<QObject>();
  gate->request(gone.get(), [&] { ++runs; });
  gone.reset();
  QTest::qWait(2 * FrameGate::kLongestHoldMs);
  EXPECT_EQ(runs, 2);
}

TEST(FrameGate, NothingIsHeldWhereNoFrameIsComing) {
  testing::QmlScene scene(kWindow);
  ASSERT_TRUE(scene.ok()) << scene.error().toStdString();
  QQuickWindow* window = scene.window();
  FrameGate* gate = FrameGate::of(window);
  QObject owner;
  int runs = 0;
  EXPECT_EQ(FrameGate::of(nullptr), nullptr);

  // Hidden: at once.
  window->hide();
  EXPECT_FALSE(gate->holds());
  gate->request(&owner, [&] { ++runs; });
  EXPECT_EQ(runs, 1);

  // Held, then the window goes before its frame: the work still runs, within the bound.
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  ASSERT_TRUE(gate->holds());
  gate->request(&owner, [&] { ++runs; });
  window->hide();
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(QTest::qWaitFor([&] { return runs == 2; }, 20 * FrameGate::kLongestHoldMs));
}

}  // namespace
}  // namespace qc::metal
