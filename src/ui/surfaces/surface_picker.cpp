#include "ui/surfaces/surface_picker.h"

namespace qc::ui {

std::optional<PickerKey> surface_picker_key(const std::vector<SurfaceInfo>& surfaces,
                                            std::string_view key, bool any_modifier) {
  if (any_modifier) return std::nullopt;
  if (key == "escape") return PickerKey{true, std::nullopt};
  if (key.size() != 1) return std::nullopt;
  const char c = static_cast<char>(key[0] >= 'a' && key[0] <= 'z' ? key[0] - 'a' + 'A' : key[0]);
  for (const auto& s : surfaces)
    if (s.entry.key.size() == 1 && s.entry.key[0] == c) return PickerKey{false, s.id};
  return std::nullopt;
}

SurfacePicker::SurfacePicker(FeatureHost& host, QObject* parent) : QObject(parent), host_(host) {
  host.on_frame_change(kAnyFrameChange, this, [this] { emit changed(); });
}

QVariantList SurfacePicker::rows() const {
  QVariantList rows;
  if (!host_) return rows;
  for (const auto& s : host_->surfaces()) {
    SurfaceRowView row;
    row.label = QString::fromStdString(s.entry.label);
    row.surface = QString::fromStdString(s.id);
    row.key = QString::fromStdString(s.entry.key);
    row.icon = QString::fromStdString(s.entry.icon);
    row.active = s.available;
    rows.push_back(QVariant::fromValue(row));
  }
  return rows;
}

void SurfacePicker::open(const QString& surface) {
  if (host_) host_->set_surface(surface.toStdString());
}

bool SurfacePicker::key(const QString& key, int modifiers) {
  if (!host_) return false;
  // Any modifier held, Shift too, leaves the key to others; a capital without Shift (Caps Lock) is
  // the letter.
  constexpr int kHeld = Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier;
  const bool held = (modifiers & kHeld) != 0;
  const std::optional<PickerKey> k = surface_picker_key(host_->surfaces(), key.toStdString(), held);
  if (!k) return false;
  host_->set_surface(k->close ? std::nullopt : k->open);
  return true;
}

}  // namespace qc::ui
