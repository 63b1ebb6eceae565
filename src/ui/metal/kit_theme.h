#pragma once
// The widget kit's theme: what Qt Quick Controls (Basic style) and plain Qt widgets draw
// with. ThemeState::apply switches its mode and overwrites its colour slots from the palette; the
// slots then reach the kit through the application palette and font.
#include <QColor>
#include <QString>
#include <array>
#include <string_view>

class QPalette;

namespace qc::metal {

struct Palette;

enum class KitSlot : int {
  // Text (9).
  Foreground,
  CardForeground,
  PopoverForeground,
  AccentForeground,
  SecondaryForeground,
  ListForeground,
  TabForeground,
  InputForeground,
  TitleBarForeground,
  Selection,       // text at 16 %
  ScrollbarThumb,  // text at 30 %
  // Borders (6).
  Border,
  InputBorder,
  ListBorder,
  TableBorder,
  TabBorder,
  Separator,
  // Backgrounds (3) and the transparent list background.
  Background,
  TitleBar,
  TabBar,
  ListBackground,
  // Hover veils (3).
  ListHover,
  TableHover,
  SecondaryHover,
  // Links and focus (3), link hover at 80 %.
  Link,
  Ring,
  Info,
  LinkHover,
  // Success (2), success tint at 28 %.
  Success,
  ProgressBar,
  SuccessBackground,
  Muted,
  ListEven,  // surface_sunken
  MutedForeground,
  TabInactiveForeground,  // text_secondary
  Input,
  Secondary,  // well_bottom
  Card,
  Placeholder,
  Popover,
  SecondaryActive,
  Accent,
  TabActive,
  Danger,
  Warning,
  // Kept from the mode's base colours.
  BrightText,
  Shadow,
  Highlight,
  Count
};
inline constexpr int kKitSlotCount = int(KitSlot::Count);

std::string_view kit_slot_name(KitSlot slot);

struct KitTheme {
  bool dark = false;
  QString font_family;
  QString mono_font_family;
  qreal text_size = 14;  // logical pixels
  qreal radius = 6, radius_lg = 8;
  bool shadows = false;
  std::array<QColor, kKitSlotCount> colors;

  QColor color(KitSlot s) const { return colors[std::size_t(s)]; }
  QColor& color(KitSlot s) { return colors[std::size_t(s)]; }
};

// The kit's own base theme of a mode (before any palette is pushed into it).
KitTheme kit_base_theme(bool dark);

// The kit's mode switch: its base colours of that mode replace every slot.
void kit_set_mode(KitTheme& kit, bool dark);

// Pushes a palette into the kit: fonts "Geist" / "Geist Mono", 12.5 px text, radii 12 and 16,
// shadows on, and 45 slots overwritten from the palette.
void sync_kit_theme(KitTheme& kit, const Palette& palette);

// The kit's slots as the application palette Qt Quick Controls read.
QPalette kit_qpalette(const KitTheme& kit);

}  // namespace qc::metal
