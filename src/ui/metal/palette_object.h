#pragma once
// A palette as QML sees it: every colour as a QColor, every shadow list as a value that
// ShadowBox takes, and the dark flag. One object per palette; `ActivePalette` is the one
// views bind to, and it announces `changed` when the theme state installs another palette.
// (The property list is generated from the Palette record's fields, in record order.)
#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>
#include <QVariant>
#include <array>

namespace qc::metal {

struct Palette;

class PaletteObject : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(PaletteObject)
  QML_UNCREATABLE("palettes come from ActivePalette or Metal.themePalette()")
  Q_PROPERTY(bool dark READ dark NOTIFY changed)
  // Bumped on every change; bindings that call C++ looks pass it to re-run.
  Q_PROPERTY(int revision READ revision NOTIFY changed)
  Q_PROPERTY(QVariant popover_shadow READ popover_shadow NOTIFY changed)
  Q_PROPERTY(QVariant panel_shadow READ panel_shadow NOTIFY changed)
  Q_PROPERTY(QVariant small_raised_shadow READ small_raised_shadow NOTIFY changed)
  Q_PROPERTY(QVariant button_shadow READ button_shadow NOTIFY changed)
  Q_PROPERTY(QVariant button_pressed_shadow READ button_pressed_shadow NOTIFY changed)
  Q_PROPERTY(QVariant well_shadow READ well_shadow NOTIFY changed)
  Q_PROPERTY(QVariant recess_shadow READ recess_shadow NOTIFY changed)
  Q_PROPERTY(QVariant primary_shadow READ primary_shadow NOTIFY changed)
  Q_PROPERTY(QVariant primary_pressed_shadow READ primary_pressed_shadow NOTIFY changed)
  Q_PROPERTY(QVariant danger_shadow READ danger_shadow NOTIFY changed)
  Q_PROPERTY(QVariant danger_pressed_shadow READ danger_pressed_shadow NOTIFY changed)
  Q_PROPERTY(QVariant led_off_shadow READ led_off_shadow NOTIFY changed)
  Q_PROPERTY(QColor window_bg READ window_bg NOTIFY changed)
  Q_PROPERTY(QColor panel_top READ panel_top NOTIFY changed)
  Q_PROPERTY(QColor panel_bottom READ panel_bottom NOTIFY changed)
  Q_PROPERTY(QColor surface_sunken READ surface_sunken NOTIFY changed)
  Q_PROPERTY(QColor well_top READ well_top NOTIFY changed)
  Q_PROPERTY(QColor well_bottom READ well_bottom NOTIFY changed)
  Q_PROPERTY(QColor text_primary READ text_primary NOTIFY changed)
  Q_PROPERTY(QColor text_secondary READ text_secondary NOTIFY changed)
  Q_PROPERTY(QColor text_muted READ text_muted NOTIFY changed)
  Q_PROPERTY(QColor text_soft READ text_soft NOTIFY changed)
  Q_PROPERTY(QColor text_caption READ text_caption NOTIFY changed)
  Q_PROPERTY(QColor pill_ring READ pill_ring NOTIFY changed)
  Q_PROPERTY(QColor divider READ divider NOTIFY changed)
  Q_PROPERTY(QColor divider_highlight READ divider_highlight NOTIFY changed)
  Q_PROPERTY(QColor hover_veil READ hover_veil NOTIFY changed)
  Q_PROPERTY(QColor popover_bg READ popover_bg NOTIFY changed)
  Q_PROPERTY(QColor shade_veil READ shade_veil NOTIFY changed)
  Q_PROPERTY(QColor text_dim READ text_dim NOTIFY changed)
  Q_PROPERTY(QColor button_top READ button_top NOTIFY changed)
  Q_PROPERTY(QColor button_bottom READ button_bottom NOTIFY changed)
  Q_PROPERTY(QColor button_pressed_top READ button_pressed_top NOTIFY changed)
  Q_PROPERTY(QColor button_pressed_bottom READ button_pressed_bottom NOTIFY changed)
  Q_PROPERTY(QColor raised_top READ raised_top NOTIFY changed)
  Q_PROPERTY(QColor raised_bottom READ raised_bottom NOTIFY changed)
  Q_PROPERTY(QColor keycap_top READ keycap_top NOTIFY changed)
  Q_PROPERTY(QColor keycap_bottom READ keycap_bottom NOTIFY changed)
  Q_PROPERTY(QColor primary_top READ primary_top NOTIFY changed)
  Q_PROPERTY(QColor primary_bottom READ primary_bottom NOTIFY changed)
  Q_PROPERTY(QColor primary_pressed_top READ primary_pressed_top NOTIFY changed)
  Q_PROPERTY(QColor primary_pressed_bottom READ primary_pressed_bottom NOTIFY changed)
  Q_PROPERTY(QColor primary_text READ primary_text NOTIFY changed)
  Q_PROPERTY(QColor danger_top READ danger_top NOTIFY changed)
  Q_PROPERTY(QColor danger_bottom READ danger_bottom NOTIFY changed)
  Q_PROPERTY(QColor danger_pressed_top READ danger_pressed_top NOTIFY changed)
  Q_PROPERTY(QColor danger_pressed_bottom READ danger_pressed_bottom NOTIFY changed)
  Q_PROPERTY(QColor recess_top READ recess_top NOTIFY changed)
  Q_PROPERTY(QColor recess_bottom READ recess_bottom NOTIFY changed)
  Q_PROPERTY(QColor success READ success NOTIFY changed)
  Q_PROPERTY(QColor success_text READ success_text NOTIFY changed)
  Q_PROPERTY(QColor danger_text READ danger_text NOTIFY changed)
  Q_PROPERTY(QColor warning READ warning NOTIFY changed)
  Q_PROPERTY(QColor warning_text READ warning_text NOTIFY changed)
  Q_PROPERTY(QColor info_text READ info_text NOTIFY changed)
  Q_PROPERTY(QColor led_off_core READ led_off_core NOTIFY changed)
  Q_PROPERTY(QColor led_off_rim READ led_off_rim NOTIFY changed)
  Q_PROPERTY(QColor hue_orange READ hue_orange NOTIFY changed)
  Q_PROPERTY(QColor hue_pink READ hue_pink NOTIFY changed)
  Q_PROPERTY(QColor hue_teal READ hue_teal NOTIFY changed)
  Q_PROPERTY(QColor hue_purple READ hue_purple NOTIFY changed)
  Q_PROPERTY(QColor hue_blue READ hue_blue NOTIFY changed)
  Q_PROPERTY(QColor hue_indigo READ hue_indigo NOTIFY changed)

 public:
  explicit PaletteObject(const Palette* palette = nullptr, QObject* parent = nullptr);

  // Shows `palette` (never null after the first call); nothing happens when it is the
  // palette already shown.
  void set_palette(const Palette* palette);
  const Palette* palette() const { return palette_; }

  bool dark() const { return dark_; }
  int revision() const { return revision_; }
  QVariant popover_shadow() const { return shadows_[0]; }
  QVariant panel_shadow() const { return shadows_[1]; }
  QVariant small_raised_shadow() const { return shadows_[2]; }
  QVariant button_shadow() const { return shadows_[3]; }
  QVariant button_pressed_shadow() const { return shadows_[4]; }
  QVariant well_shadow() const { return shadows_[5]; }
  QVariant recess_shadow() const { return shadows_[6]; }
  QVariant primary_shadow() const { return shadows_[7]; }
  QVariant primary_pressed_shadow() const { return shadows_[8]; }
  QVariant danger_shadow() const { return shadows_[9]; }
  QVariant danger_pressed_shadow() const { return shadows_[10]; }
  QVariant led_off_shadow() const { return shadows_[11]; }
  QColor window_bg() const { return colors_[0]; }
  QColor panel_top() const { return colors_[1]; }
  QColor panel_bottom() const { return colors_[2]; }
  QColor surface_sunken() const { return colors_[3]; }
  QColor well_top() const { return colors_[4]; }
  QColor well_bottom() const { return colors_[5]; }
  QColor text_primary() const { return colors_[6]; }
  QColor text_secondary() const { return colors_[7]; }
  QColor text_muted() const { return colors_[8]; }
  QColor text_soft() const { return colors_[9]; }
  QColor text_caption() const { return colors_[10]; }
  QColor pill_ring() const { return colors_[11]; }
  QColor divider() const { return colors_[12]; }
  QColor divider_highlight() const { return colors_[13]; }
  QColor hover_veil() const { return colors_[14]; }
  QColor popover_bg() const { return colors_[15]; }
  QColor shade_veil() const { return colors_[16]; }
  QColor text_dim() const { return colors_[17]; }
  QColor button_top() const { return colors_[18]; }
  QColor button_bottom() const { return colors_[19]; }
  QColor button_pressed_top() const { return colors_[20]; }
  QColor button_pressed_bottom() const { return colors_[21]; }
  QColor raised_top() const { return colors_[22]; }
  QColor raised_bottom() const { return colors_[23]; }
  QColor keycap_top() const { return colors_[24]; }
  QColor keycap_bottom() const { return colors_[25]; }
  QColor primary_top() const { return colors_[26]; }
  QColor primary_bottom() const { return colors_[27]; }
  QColor primary_pressed_top() const { return colors_[28]; }
  QColor primary_pressed_bottom() const { return colors_[29]; }
  QColor primary_text() const { return colors_[30]; }
  QColor danger_top() const { return colors_[31]; }
  QColor danger_bottom() const { return colors_[32]; }
  QColor danger_pressed_top() const { return colors_[33]; }
  QColor danger_pressed_bottom() const { return colors_[34]; }
  QColor recess_top() const { return colors_[35]; }
  QColor recess_bottom() const { return colors_[36]; }
  QColor success() const { return colors_[37]; }
  QColor success_text() const { return colors_[38]; }
  QColor danger_text() const { return colors_[39]; }
  QColor warning() const { return colors_[40]; }
  QColor warning_text() const { return colors_[41]; }
  QColor info_text() const { return colors_[42]; }
  QColor led_off_core() const { return colors_[43]; }
  QColor led_off_rim() const { return colors_[44]; }
  QColor hue_orange() const { return colors_[45]; }
  QColor hue_pink() const { return colors_[46]; }
  QColor hue_teal() const { return colors_[47]; }
  QColor hue_purple() const { return colors_[48]; }
  QColor hue_blue() const { return colors_[49]; }
  QColor hue_indigo() const { return colors_[50]; }

  // A colour at n % opacity: its alpha multiplied by n / 100.
  Q_INVOKABLE static QColor atOpacity(const QColor& c, qreal percent);

 signals:
  void changed();

 private:
  const Palette* palette_ = nullptr;
  bool dark_ = false;
  int revision_ = 0;
  std::array<QVariant, 12> shadows_;
  std::array<QColor, 51> colors_;
};

}  // namespace qc::metal
