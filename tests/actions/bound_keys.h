#pragma once
// The program's actions and key table bound as at start-up, for a test's window: its key presses
// go through the real key dispatcher, and the views its engine makes label shortcuts from the map.
#include <gtest/gtest.h>

#include <QQmlEngine>
#include <QQuickWindow>

#include "actions/actions.h"
#include "actions/key_bindings.h"
#include "toolkit/dispatcher.h"
#include "toolkit/key_map.h"

namespace qc::test {

struct BoundKeys {
  toolkit::ActionRegistry registry;
  toolkit::KeyMap map;

  BoundKeys() {
    actions::register_actions(registry);
    if (auto error = actions::bind_key_bindings(map)) ADD_FAILURE() << *error;
  }
  // Before the engine makes the views, so their first labels already come from the map.
  void label(QQmlEngine& engine) const { toolkit::set_engine_key_map(engine, &map); }
  void dispatch(QQuickWindow* window) const { toolkit::install_key_dispatcher(window, map, registry); }
};

}  // namespace qc::test
