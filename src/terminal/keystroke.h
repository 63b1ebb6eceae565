#pragma once
// Turns one key press into the bytes a terminal program expects (xterm conventions). Keys that only
// type text give nothing: their text arrives through text input, so layouts and input methods work.

#include <optional>
#include <string>

namespace qc::terminal {

struct Keystroke {
  std::string key;                      // lower case: "a", "enter", "pageup", "f5", "space"
  std::optional<std::string> key_char;  // what the key would type, shaped by the layout
  bool control = false;
  bool alt = false;
  bool shift = false;
  bool platform = false;  // Super
  bool function = false;
};

// `app_cursor`: the terminal's DECCKM state.
std::optional<std::string> encode_keystroke(const Keystroke& keystroke, bool app_cursor);

}  // namespace qc::terminal
