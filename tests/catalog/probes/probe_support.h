// What the probe tests share: an application object for deliveries, and waiting on the catalog.
#pragma once

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>

namespace qc::catalog::test {

inline QCoreApplication& app() {
  static int argc = 1;
  static char name[] = "test_catalog_probes";
  static char* argv[] = {name, nullptr};
  static auto* instance = new QCoreApplication(argc, argv);
  return *instance;
}

template <class Pred>
bool pump_until(Pred done, int ms = 60000) {
  app();
  QTimer tick;
  tick.start(20);
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  return done();
}

}  // namespace qc::catalog::test
