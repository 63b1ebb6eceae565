#pragma once
// A Qt key press as the keystroke encoder takes it, and the text a key types when the encoder
// gives nothing for it.

#include <QtCore/QString>
#include <QtCore/qnamespace.h>

#include <optional>
#include <string>

#include "terminal/keystroke.h"

namespace qc::ui {

// The key's name ("a", "enter", "pageup", "f13"), the text it types as its character, and the held
// modifiers (Super as the platform modifier).
terminal::Keystroke terminal_keystroke(int qt_key, Qt::KeyboardModifiers modifiers, const QString& text);

// The text a key press types into the terminal when the encoder answered nothing: none with Ctrl
// or Super held, and none that holds a control character.
std::optional<std::string> typed_text(Qt::KeyboardModifiers modifiers, const QString& text);

}  // namespace qc::ui
