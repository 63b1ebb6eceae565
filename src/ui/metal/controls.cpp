#include "ui/metal/controls.h"

#include <cstring>

namespace qc::metal {

QString indexed_id(const QString& name, std::uint64_t index) {
  return name + QLatin1Char(':') + QString::number(index);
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

namespace {

inline std::uint64_t rotl(std::uint64_t x, int b) { return (x << b) | (x >> (64 - b)); }

struct Sip {
  std::uint64_t v0 = 0x736f6d6570736575ull, v1 = 0x646f72616e646f6dull;
  std::uint64_t v2 = 0x6c7967656e657261ull, v3 = 0x7465646279746573ull;
  void round() {
    v0 += v1;
    v1 = rotl(v1, 13);
    v1 ^= v0;
    v0 = rotl(v0, 32);
    v2 += v3;
    v3 = rotl(v3, 16);
    v3 ^= v2;
    v0 += v3;
    v3 = rotl(v3, 21);
    v3 ^= v0;
    v2 += v1;
    v1 = rotl(v1, 17);
    v1 ^= v2;
    v2 = rotl(v2, 32);
  }
  void block(std::uint64_t m) {
    v3 ^= m;
    round();
    v0 ^= m;
  }
};

}  // namespace

std::uint64_t siphash13(const void* data, std::size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  Sip s;  // keys k0 = k1 = 0 leave the initial constants as they are
  std::size_t full = size / 8 * 8;
  for (std::size_t i = 0; i < full; i += 8) {
    std::uint64_t m = 0;
    for (int b = 0; b < 8; ++b) m |= std::uint64_t(p[i + b]) << (8 * b);
    s.block(m);
  }
  std::uint64_t last = std::uint64_t(size & 0xff) << 56;
  for (std::size_t b = 0; b < size - full; ++b) last |= std::uint64_t(p[full + b]) << (8 * b);
  s.block(last);
  s.v2 ^= 0xff;
  s.round();
  s.round();
  s.round();
  return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
}

std::uint64_t copy_code_hash(const QString& code) {
  QByteArray bytes = code.toUtf8();
  bytes.append(char(0xff));
  return siphash13(bytes.constData(), std::size_t(bytes.size()));
}

QString copy_code_id(const QString& code) { return indexed_id(QStringLiteral("copy-code"), copy_code_hash(code)); }

}  // namespace qc::metal
