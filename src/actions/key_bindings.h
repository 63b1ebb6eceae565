#pragma once
// The program's fixed table of key bindings.
#include <optional>
#include <string>
#include <vector>

#include "toolkit/key_map.h"

namespace qc::actions {

// The 57 bindings of the program, in table order.
std::vector<toolkit::KeyBindingRow> default_key_bindings();
// The 12 bindings that hand workspace shortcuts and the focus keys to a terminal as input.
std::vector<toolkit::KeyBindingRow> terminal_passthrough_bindings();

// Adds both batches to `map`, in this order. A row that does not parse is a fault of the table:
// the answer names it, and start-up must stop.
std::optional<std::string> bind_key_bindings(toolkit::KeyMap& map);

}  // namespace qc::actions
