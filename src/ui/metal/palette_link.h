#pragma once
// The palette a view model's colours come from: the PaletteObject its QML hands it (the
// window's ActivePalette), followed while set; graphite's until one is set.
#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <functional>

namespace qc::metal {

struct Palette;
class PaletteObject;

class PaletteLink {
 public:
  // `owner` holds the follow connection; `changed` runs after every change of palette.
  PaletteLink(QObject* owner, std::function<void()> changed);
  ~PaletteLink();
  PaletteLink(const PaletteLink&) = delete;
  PaletteLink& operator=(const PaletteLink&) = delete;

  QObject* object() const;
  // Follows `object` when it is a PaletteObject; false when it is the one followed already.
  bool set_object(QObject* object);
  // Without QML: shows `palette` until the next change.
  void set_palette(const Palette& palette);
  const Palette& palette() const { return *palette_; }

 private:
  void follow();

  QObject* owner_;
  std::function<void()> changed_;
  const Palette* palette_;
  QPointer<PaletteObject> object_;
  QMetaObject::Connection connection_;
};

}  // namespace qc::metal
