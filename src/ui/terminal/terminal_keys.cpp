#include "ui/terminal/terminal_keys.h"

#include "toolkit/keystroke.h"

namespace qc::ui {

namespace {

bool has_control_character(const QString& text) {
  for (const QChar c : text)
    if (c.unicode() < 0x20 || c.unicode() == 0x7f) return true;
  return false;
}

}  // namespace

terminal::Keystroke terminal_keystroke(int qt_key, Qt::KeyboardModifiers modifiers, const QString& text) {
  terminal::Keystroke k;
  k.control = modifiers.testFlag(Qt::ControlModifier);
  k.alt = modifiers.testFlag(Qt::AltModifier);
  k.shift = modifiers.testFlag(Qt::ShiftModifier) || qt_key == Qt::Key_Backtab;
  k.platform = modifiers.testFlag(Qt::MetaModifier);
  k.key = std::string(toolkit::named_key(qt_key));
  if (k.key.empty() && qt_key >= Qt::Key_F1 && qt_key <= Qt::Key_F35)
    k.key = "f" + std::to_string(qt_key - Qt::Key_F1 + 1);
  if (k.key.empty() && qt_key > 0x20 && qt_key < 0x110000 && qt_key < Qt::Key_Escape) {
    // Qt names printable keys by their upper-case character.
    const char32_t code = static_cast<char32_t>(qt_key);
    const QString c = QString::fromUcs4(&code, 1).toLower();
    k.key = c.toStdString();
  }
  if (!text.isEmpty() && !has_control_character(text)) k.key_char = text.toStdString();
  return k;
}

std::optional<std::string> typed_text(Qt::KeyboardModifiers modifiers, const QString& text) {
  if (modifiers.testFlag(Qt::ControlModifier) || modifiers.testFlag(Qt::MetaModifier)) return std::nullopt;
  if (text.isEmpty() || has_control_character(text)) return std::nullopt;
  return text.toStdString();
}

}  // namespace qc::ui
