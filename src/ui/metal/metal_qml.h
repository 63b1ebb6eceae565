#pragma once
// The design kit as QML sees it: the `ActivePalette` singleton and the `Metal` singleton
// whose calls hand QML the looks computed in C++ (colours, shadows, flags, ids).
#include <QtQml/qqmlregistration.h>
#include <QJSValue>
#include <QObject>
#include <QVariant>
#include <unordered_map>

#include "ui/metal/palette_object.h"

class QQmlEngine;
class QJSEngine;

namespace qc::metal {

class ThemeState;

// The base named in full: QML's type registrar finds a base class only by its qualified name.
class ActivePalette : public qc::metal::PaletteObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  // Not default-constructible, so QML takes the one instance from create().
  ActivePalette(const Palette* palette, QObject* parent) : PaletteObject(palette, parent) {}
  static ActivePalette* create(QQmlEngine*, QJSEngine*);
};

class Metal : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  enum Size { Regular = 0, Compact = 1, Small = 2 };
  Q_ENUM(Size)
  enum Style { Default = 0, Primary = 1, Danger = 2, Ghost = 3 };
  Q_ENUM(Style)
  enum Led { Green = 0, Amber = 1, Red = 2, Off = 3 };
  Q_ENUM(Led)
  enum Face { NoFace = 0, SolidFace = 1, GradientFace = 2 };
  Q_ENUM(Face)

  // Every look reads the palette of `theme`, which outlives this.
  Metal(ThemeState& theme, QObject* parent) : QObject(parent), theme_(theme) {}
  static Metal* create(QQmlEngine* engine, QJSEngine*);

  // Every look reads the active palette; `revision` (ActivePalette.revision) only makes the
  // calling binding run again when the palette changes.
  Q_INVOKABLE QVariantMap buttonMeasures(int size) const;
  Q_INVOKABLE QVariantMap buttonLook(int style, bool hovered, bool pressed, bool selected, bool disabled,
                                     int revision) const;
  Q_INVOKABLE QVariantMap ledLook(int state, int revision) const;
  // Opacity of the pulsing light `id` now; its phase is kept per id.
  Q_INVOKABLE qreal ledPulseOpacity(const QString& id) const;
  Q_INVOKABLE QString captionText(const QString& text) const;
  Q_INVOKABLE QVariant pillShadows(int revision) const;
  Q_INVOKABLE QVariant dividerShadows(int revision) const;
  Q_INVOKABLE QVariantMap badgeLook(int index, int revision) const;
  // Made once per palette and state and shared by every switch: a switch that flips converts
  // nothing for the script.
  Q_INVOKABLE QJSValue toggleLook(bool on, int revision) const;
  Q_INVOKABLE bool toggleRequest(bool shown) const;
  Q_INVOKABLE QVariantMap segmentLook(bool selected, int revision) const;
  // choices: [{value, label}]; current: a value or undefined.
  Q_INVOKABLE QVariantList segmentSelection(const QVariantList& choices, const QVariant& current) const;
  // {triggerLabel, checked: [bool]}; label: a text overriding the trigger label, or undefined.
  Q_INVOKABLE QVariantMap dropdownView(const QVariantList& choices, const QVariant& current,
                                       const QVariant& label) const;
  Q_INVOKABLE QString dropdownPopoverId(const QString& triggerId) const;
  Q_INVOKABLE qreal dropdownMenuMinWidth() const;
  Q_INVOKABLE QString indexedId(const QString& name, int index) const;
  // A menu's keyboard walk (toolkit::menu_step): the entry `key` highlights, given which entries
  // can be chosen; `current` for a key that walks nowhere.
  Q_INVOKABLE int menuStep(const QVariantList& usable, int current, int key) const;
  Q_INVOKABLE bool menuWalkKey(int key) const;
  // Lets a menu of Qt's own (MetalMenu) take Home, End, Page Up and Page Down, wherever in it the
  // keys are (the menu itself, or an entry), over its enabled menu items; Qt walks the rest.
  Q_INVOKABLE void walkMenu(QObject* menu) const;
  Q_INVOKABLE QString copyCodeId(const QString& code) const;
  // Writes plain text to the clipboard.
  Q_INVOKABLE void copyText(const QString& text) const;
  // The kit's icons by name ("copy", "chevron-down") through the "icon" image provider,
  // tinted; empty name gives an empty source.
  Q_INVOKABLE QString iconSource(const QString& name, const QColor& color) const;
  // The theme preview of `palette` laid out in width × height: [{x, y, width, height,
  // radius, color, gradientFrom, gradientTo, shadows}], drawn in order.
  Q_INVOKABLE QVariantList themePreviewBoxes(qc::metal::PaletteObject* palette, qreal width, qreal height,
                                             int revision = 0) const;
  // The palette of a theme (for previews), or the built-in one of that darkness.
  Q_INVOKABLE qc::metal::PaletteObject* themePalette(const QString& id, bool dark);

 private:
  const Palette& palette() const;

  ThemeState& theme_;
  std::unordered_map<const Palette*, PaletteObject*> palettes_;  // children of this
  struct ToggleLooks {
    const Palette* palette = nullptr;
    int revision = 0;
    QJSValue off;
    QJSValue on;
  };
  mutable ToggleLooks toggle_looks_;
};

}  // namespace qc::metal
