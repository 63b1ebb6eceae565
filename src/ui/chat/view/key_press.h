#pragma once
// A key as the composer reports it (Qt key codes and modifiers).

namespace qc::chat {

struct KeyPress {
  int key = 0;
  bool ctrl = false, alt = false, shift = false, super = false;
};

}  // namespace qc::chat
