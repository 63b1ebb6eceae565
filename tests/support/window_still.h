#pragma once
// Whether a window comes to rest: a test that something stops animating must tell a view that
// keeps ticking from one late frame a loaded machine delivered after the test's own settling.

#include <QElapsedTimer>
#include <QQuickWindow>
#include <QTest>

namespace qc::test {

// True once `quiet_ms` pass without a frame, looking for at most `within_ms`. An animation that
// never ends gives no such stretch.
inline bool window_goes_still(QQuickWindow* window, int quiet_ms = 500, int within_ms = 5000) {
  int frames = 0;
  const auto c = QObject::connect(window, &QQuickWindow::afterAnimating, window, [&frames] { ++frames; });
  QElapsedTimer clock;
  clock.start();
  bool still = false;
  while (!still && clock.elapsed() < within_ms) {
    frames = 0;
    QTest::qWait(quiet_ms);
    still = frames == 0;
  }
  QObject::disconnect(c);
  return still;
}

}  // namespace qc::test
