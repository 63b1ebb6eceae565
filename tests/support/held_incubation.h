#pragma once
// Rows a list makes ahead of its view wait here until the test lets them be made: the program's
// window makes them a slice at a time between frames, and a change may come while one is half
// made. Set on a scene's engine, which does not own it, so it outlives the engine.

#include <QQmlIncubationController>

namespace qc::test {

class HeldIncubation : public QQmlIncubationController {
 public:
  void run() { incubateFor(5000); }
};

}  // namespace qc::test
