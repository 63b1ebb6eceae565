#pragma once
// Runs the event loop until a condition holds (agents answer, jobs deliver), within a bound.

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>

namespace qc::test {

// The application object the deliveries need, made once for a test binary that has none.
inline void ensure_app() {
  static int argc = 1;
  static char name[] = "test";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
}

template <class Pred>
bool pump_until(Pred done, int ms = 120000) {
  QTimer tick;
  tick.start(20);
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  return done();
}

}  // namespace qc::test
