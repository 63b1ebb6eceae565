#include "ui/metal/controls.h"

#include <QUrl>

#include "text/siphash.h"

namespace qc::metal {

QString indexed_id(const QString& name, std::uint64_t index) {
  return name + QLatin1Char(':') + QString::number(index);
}

QString icon_image_id(const QString& name, const QColor& color) {
  const QString path =
      name.contains(QLatin1Char('/')) ? name : QStringLiteral("icons/") + name + QStringLiteral(".svg");
  return path + QStringLiteral("?color=") + QString::fromUtf8(QUrl::toPercentEncoding(color.name(QColor::HexArgb)));
}

ToggleLook toggle_look(const Palette& p, bool on) {
  ToggleLook look{};
  if (on) {
    look.track_top = p.success_text;
    look.track_bottom = p.success;
    look.track_shadows = &p.button_pressed_shadow;
  } else {
    look.track_top = p.well_top;
    look.track_bottom = p.well_bottom;
    look.track_shadows = &p.well_shadow;
  }
  look.knob_top = p.button_top;
  look.knob_bottom = p.button_bottom;
  look.knob_shadows = &p.small_raised_shadow;
  look.knob_x = on ? 38 - 3 - 16 : 3;
  return look;
}

SegmentLook segment_look(const Palette& p, bool selected) {
  if (selected) return {true, p.button_top, p.button_bottom, &p.button_shadow, p.text_primary, p.text_primary, false};
  return {false, {}, {}, nullptr, p.text_muted, p.text_primary, true};
}

std::vector<bool> segment_selection(const std::vector<int>& values, std::optional<int> current) {
  std::vector<bool> out;
  out.reserve(values.size());
  for (int v : values) out.push_back(current && v == *current);
  return out;
}

DropdownView dropdown_view(const std::vector<DropdownChoice>& choices, std::optional<int> current,
                           const std::optional<QString>& explicit_label) {
  DropdownView view;
  bool found = false;
  for (const DropdownChoice& c : choices) {
    const bool match = current && c.value == *current;
    view.checked.push_back(match);
    if (match && !found) {
      view.trigger_label = c.label;
      found = true;
    }
  }
  if (explicit_label) view.trigger_label = *explicit_label;
  return view;
}

QString dropdown_popover_id(const QString& trigger_id) { return QStringLiteral("dropdown-menu:") + trigger_id; }

std::uint64_t copy_code_hash(const QString& code) {
  QByteArray bytes = code.toUtf8();
  bytes.append(char(0xff));
  return text::siphash13(bytes.constData(), std::size_t(bytes.size()));
}

QString copy_code_id(const QString& code) { return indexed_id(QStringLiteral("copy-code"), copy_code_hash(code)); }

}  // namespace qc::metal
