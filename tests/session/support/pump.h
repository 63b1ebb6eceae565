#pragma once
// Small readers of a session for tests that run it, and the event pump they wait with.

#include "session/session.h"
#include "support/event_pump.h"

namespace qc::test {

inline std::size_t turn_ends(const Session& s) {
  std::size_t n = 0;
  for (const auto& i : s.items) n += i.is<item::TurnEnd>();
  return n;
}

}  // namespace qc::test
