#pragma once
// The pieces a setting row's control line (and its note, footer and section header) is made of:
// switches, menus, steppers, buttons, text fields, small texts and lights. A page builds them
// with the values of its render; QML draws each by its kind and hands clicks back by element id.
#include <QtCore/QString>
#include <QtCore/QVarLengthArray>
#include <QtCore/QVariant>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace qc::ui {

// One entry of a part's menu (a menu button's, or a row's context menu).
struct RowMenuEntry {
  enum class Kind : std::uint8_t { Item, Heading, Info, Separator };
  Kind kind = Kind::Item;
  QString label{};
  bool disabled = false;
  bool checked = false;
  QString icon{};         // before the label, when set
  QString description{};  // a muted line under the label, when set
  friend bool operator==(const RowMenuEntry&, const RowMenuEntry&) = default;
};

// One choice of a menu part: the value the view is handed back and its label.
struct RowChoice {
  int value = 0;
  QString label;
  friend bool operator==(const RowChoice&, const RowChoice&) = default;
};

struct RowPart {
  enum class Kind : std::uint8_t {
    Switch,     // the design kit's switch: checked
    Select,     // a menu button of choices: choices, current, label
    Dots,       // small colour dots (palette roles by name in `choices` labels)
    Stepper,    // minus, value, plus and a unit: number, less, more, can_less, can_more, text (unit)
    Button,     // a push button: label, icon, tooltip, disabled
    MenuButton, // a push button opening `menu`: label, icon, disabled
    Text,       // a line of text: text, tone
    Mono,       // a small monospace pill: text
    Led,        // a status light: checked (green) or off
    Status,     // a one-line status with a spinner: text
    Pill,       // a support pill: label, checked (supported)
    Input,      // a single-line text field: text (seeded), placeholder, key, width, masked
    TextArea,   // a multi-line text field of four lines: text, placeholder, key
  };
  enum class Tone : std::uint8_t { Primary, Secondary, Muted, Danger };

  Kind kind = Kind::Text;
  QString id;  // the element id
  QString label;
  QString icon;
  QString tooltip;
  QString text;
  QString placeholder;
  QString key;  // an input's settings.json key
  Tone tone = Tone::Muted;
  bool checked = false;
  bool disabled = false;
  bool dimmed = false;  // drawn at half opacity
  bool masked = false;
  double width = 0;  // an input's width, a menu button's least menu width; 0: the default
  int size = 12;     // a text's pixel size
  std::int64_t number = 0;
  std::int64_t less = 0;
  std::int64_t more = 0;
  bool can_less = false;
  bool can_more = false;
  int current = -1;
  std::vector<RowChoice> choices;
  std::vector<RowMenuEntry> menu;

  // What QML reads: a map keyed by the names above in camel case.
  QVariantMap to_variant() const;
  friend bool operator==(const RowPart&, const RowPart&) = default;
};

// A row's control line: most rows have one part, kept in place, so a page's render makes no
// allocation for it (and dropping the page frees none).
using RowPartLine = QVarLengthArray<RowPart, 1>;

QVariantList parts_to_variant(std::span<const RowPart> parts);
// "switch", "select", "menu-button", …: how QML names a kind.
QString part_kind_name(RowPart::Kind kind);
// "primary", "secondary", "muted", "danger": how QML names a tone.
QString tone_name(RowPart::Tone tone);
QVariantList menu_to_variant(const std::vector<RowMenuEntry>& menu);
QVariantList choices_to_variant(const std::vector<RowChoice>& choices);

// A page's texts are mostly the same strings from render to render (its literals, the texts it
// keeps), so the pointers answer before the characters are compared: a click compares a whole page.
// Inlined: a page's compare makes a thousand of these calls, and almost all answer by place.
bool same_characters(const QString& a, const QString& b);
[[gnu::always_inline]] inline bool same_text(const QString& a, const QString& b) {
  return a.size() == b.size() && (a.size() == 0 || a.constData() == b.constData() || same_characters(a, b));
}
// Two menus' entries are equal, compared with same_text.
bool same_menu(const std::vector<RowMenuEntry>& a, const std::vector<RowMenuEntry>& b);

// The fields of a RowPart, in the order of its declaration.
enum class RowPartField : std::uint8_t {
  Kind, Id, Label, Icon, Tooltip, Text, Placeholder, Key, Tone, Checked, Disabled, Dimmed, Masked,
  Width, Size, Number, Less, More, CanLess, CanMore, Current, Choices, Menu, Count
};
// The fields in which two parts differ (texts compared with same_text), a bit each by RowPartField.
std::uint32_t differing_fields(const RowPart& a, const RowPart& b);

// ---- builders ----
RowPart switch_part(QString id, bool checked);
RowPart select_part(QString id, std::vector<RowChoice> choices, int current, QString label = {});
RowPart button_part(QString id, QString label, QString icon = {}, bool disabled = false);
RowPart menu_button_part(QString id, QString label, std::vector<RowMenuEntry> menu, QString icon = {});
RowPart text_part(QString text, RowPart::Tone tone = RowPart::Tone::Muted, int size = 12);
RowPart mono_part(QString text);
RowPart led_part(QString id, bool on);
RowPart status_part(QString id, QString text);
RowPart pill_part(QString label, bool ok);
RowPart input_part(QString key, QString text, QString placeholder, double width);
RowPart text_area_part(QString key, QString text, QString placeholder);

}  // namespace qc::ui
