#pragma once
// Runs a Qt event loop until an agent's events include its exit, as a session's pump would.

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>

#include <vector>

#include "agents/launch/agent_launch.h"

namespace qc::agents::test {

inline QCoreApplication& app() {
  static int argc = 1;
  static char name[] = "test_orchestrator";
  static char* argv[] = {name, nullptr};
  static auto* instance = new QCoreApplication(argc, argv);
  return *instance;
}

struct EventLog {
  std::vector<AgentEvent> events;
  int batches = 0;
  AgentEventReceiver receiver{[this](std::vector<AgentEvent>&& batch) {
    ++batches;
    for (auto& e : batch) events.push_back(std::move(e));
  }};

  EventLog() { app(); }
  bool exited() const { return !events.empty() && events.back().kind == AgentEvent::Kind::Exited; }
  // Pumps until `done` holds or the time runs out.
  template <class Pred>
  bool pump_until(Pred done, int ms = 20000) {
    QTimer tick;  // bounds each wait, so the time limit is checked
    tick.start(20);
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return done();
  }
  bool pump_until_exit(int ms = 20000) {
    return pump_until([&] { return exited(); }, ms);
  }
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    for (const auto& e : events)
      if (e.kind == AgentEvent::Kind::Line) out.push_back(e.line);
    return out;
  }
};

}  // namespace qc::agents::test
