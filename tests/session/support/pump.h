#pragma once
// Runs the event loop until a condition holds (agents answer, jobs deliver), within a bound.

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>

#include "session/session.h"

namespace qc::test {

inline void ensure_app() {
  static int argc = 1;
  static char name[] = "test_session";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
}

template <class Pred>
bool pump_until(Pred done, int ms = 20000) {
  QTimer tick;
  tick.start(20);
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  return done();
}

inline std::size_t turn_ends(const Session& s) {
  std::size_t n = 0;
  for (const auto& i : s.items) n += i.is<item::TurnEnd>();
  return n;
}

}  // namespace qc::test
