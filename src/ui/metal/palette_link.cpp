#include "ui/metal/palette_link.h"

#include "ui/metal/palette_object.h"
#include "ui/themes/palette.h"

namespace qc::metal {

PaletteLink::PaletteLink(QObject* owner, std::function<void()> changed)
    : owner_(owner), changed_(std::move(changed)), palette_(&graphite()) {}

PaletteLink::~PaletteLink() { QObject::disconnect(connection_); }

QObject* PaletteLink::object() const { return object_.data(); }

bool PaletteLink::set_object(QObject* o) {
  auto* object = qobject_cast<PaletteObject*>(o);
  if (object == object_) return false;
  QObject::disconnect(connection_);
  object_ = object;
  if (object) connection_ = QObject::connect(object, &PaletteObject::changed, owner_, [this] { follow(); });
  follow();
  return true;
}

void PaletteLink::set_palette(const Palette& palette) {
  palette_ = &palette;
  if (changed_) changed_();
}

void PaletteLink::follow() {
  if (object_ && object_->palette()) set_palette(*object_->palette());
}

}  // namespace qc::metal
