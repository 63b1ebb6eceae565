#pragma once
// The theme state of the application: the installed palette and the widget kit's theme, on the
// UI thread. One belongs to qc::App (made after its QML engine); tests make their own.
#include <QObject>

#include "ui/metal/kit_theme.h"
#include "ui/themes/theme_choice.h"

class QPalette;
class QQmlEngine;
class QWindow;

namespace qc::jobs {
class Jobs;
}

namespace qc::metal {

class ActivePalette;
class PaletteObject;

class ThemeState : public QObject {
  Q_OBJECT
 public:
  explicit ThemeState(QObject* parent = nullptr);
  ~ThemeState() override;

  // The theme settings; with a palette installed, the theme is applied again at once.
  // Before any call the built-in defaults ("bone", "system", "graphite") apply.
  void set_settings(themes::ThemeSettings settings);
  const themes::ThemeSettings& settings() const { return settings_; }

  // The palette every view draws with: the installed one, else the built-in palette of the
  // kit's mode (Graphite when dark, Bone otherwise). No allocation, no copy.
  const Palette& palette() const;
  // The palette the settings call for in a window of this darkness.
  const Palette& resolve_palette(bool window_dark) const;

  // Installs the palette the settings call for, switches the kit's mode and pushes the palette
  // into the kit, then redraws every window. Does nothing when that very palette is already
  // installed. Returns whether it installed one.
  bool apply(bool window_dark);
  // The same with the desktop's appearance as last seen (see follow_appearance).
  bool apply_to_appearance() { return apply(appearance_dark_); }

  // Follows the desktop's light or dark appearance from now on: the platform's palette is read
  // now and at every change of it, and the theme applied for it.
  void follow_appearance();
  // The decision itself: the desktop's palette changed to `platform_palette`.
  bool appearance_changed(const QPalette& platform_palette);
  bool appearance_dark() const { return appearance_dark_; }

  // The installed palette, or null before the first apply.
  const Palette* installed_palette() const { return installed_; }
  const KitTheme& kit_theme() const { return kit_; }
  // The QML face of the installed palette (`ActivePalette`); follows every install.
  PaletteObject& active_palette_object();
  // Counts kit updates; tests read it to see that an unchanged theme touched nothing.
  int kit_theme_generation() const { return generation_; }

 signals:
  // A new palette was installed.
  void paletteChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void push_kit_to_qt();
  void push_to_window(QWindow* window);

  themes::ThemeSettings settings_;
  const Palette* installed_ = nullptr;
  KitTheme kit_ = kit_base_theme(false);
  int generation_ = 0;
  bool appearance_dark_ = false;
  bool following_ = false;
  ActivePalette* active_ = nullptr;
};

// Whether a platform palette asks for a dark appearance: light text on a dark window. (The kit's
// colours go to the Qt Quick windows, never to the application palette, so it keeps telling.)
bool appearance_is_dark(const QPalette& platform_palette);
// The same for the application's palette now.
bool system_appearance_dark();

// The theme the kit's QML in `engine` draws with (ActivePalette, Metal). An engine that was given
// none makes one of its own on first use.
void provide_theme(QQmlEngine& engine, ThemeState& theme);
ThemeState& theme_of(QQmlEngine* engine);

// The jobs the shadow boxes of `engine` rasterise with on the software scene graph; without
// them a box is rasterised on the render thread alone.
void provide_jobs(QQmlEngine& engine, jobs::Jobs& jobs);
jobs::Jobs* jobs_of(const QQmlEngine* engine);

}  // namespace qc::metal
