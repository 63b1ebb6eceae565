#pragma once
// Work a module starts once the window has drawn the start-up thread's view (or, for a window
// that is never shown, two seconds after the start), so that it does not compete with drawing it.

#include <functional>

namespace qc::modules {

struct AfterFirstFrame {
  std::function<void()> run;
};

}  // namespace qc::modules
