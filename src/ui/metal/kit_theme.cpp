#include "ui/metal/kit_theme.h"

#include <QPalette>

#include "ui/metal/qcolor_convert.h"
#include "ui/themes/palette.h"

namespace qc::metal {
namespace {

constexpr std::array<std::string_view, kKitSlotCount> kSlotNames = {"foreground",
                                                                    "card_foreground",
                                                                    "popover_foreground",
                                                                    "accent_foreground",
                                                                    "secondary_foreground",
                                                                    "list_foreground",
                                                                    "tab_foreground",
                                                                    "input_foreground",
                                                                    "title_bar_foreground",
                                                                    "selection",
                                                                    "scrollbar_thumb",
                                                                    "border",
                                                                    "input_border",
                                                                    "list_border",
                                                                    "table_border",
                                                                    "tab_border",
                                                                    "separator",
                                                                    "background",
                                                                    "title_bar",
                                                                    "tab_bar",
                                                                    "list_background",
                                                                    "list_hover",
                                                                    "table_hover",
                                                                    "secondary_hover",
                                                                    "link",
                                                                    "ring",
                                                                    "info",
                                                                    "link_hover",
                                                                    "success",
                                                                    "progress_bar",
                                                                    "success_background",
                                                                    "muted",
                                                                    "list_even",
                                                                    "muted_foreground",
                                                                    "tab_inactive_foreground",
                                                                    "input",
                                                                    "secondary",
                                                                    "card",
                                                                    "placeholder",
                                                                    "popover",
                                                                    "secondary_active",
                                                                    "accent",
                                                                    "tab_active",
                                                                    "danger",
                                                                    "warning",
                                                                    "bright_text",
                                                                    "shadow",
                                                                    "highlight"};

QColor at(Hsla c, float percent) { return to_qcolor(at_opacity(c, percent)); }

}  // namespace

std::string_view kit_slot_name(KitSlot slot) { return kSlotNames[std::size_t(slot)]; }

KitTheme kit_base_theme(bool dark) {
  KitTheme k;
  k.dark = dark;
  k.font_family = QStringLiteral("sans-serif");
  k.mono_font_family = QStringLiteral("monospace");
  const QColor fg = dark ? QColor(0xfa, 0xfa, 0xfa) : QColor(0x0a, 0x0a, 0x0a);
  const QColor bg = dark ? QColor(0x0a, 0x0a, 0x0a) : QColor(0xff, 0xff, 0xff);
  const QColor muted = dark ? QColor(0x26, 0x26, 0x26) : QColor(0xf5, 0xf5, 0xf5);
  const QColor muted_fg = dark ? QColor(0xa3, 0xa3, 0xa3) : QColor(0x73, 0x73, 0x73);
  const QColor border = dark ? QColor(0x26, 0x26, 0x26) : QColor(0xe5, 0xe5, 0xe5);
  for (QColor& c : k.colors) c = fg;
  using S = KitSlot;
  for (S s : {S::Border, S::InputBorder, S::ListBorder, S::TableBorder, S::TabBorder, S::Separator})
    k.color(s) = border;
  for (S s : {S::Background, S::TitleBar, S::TabBar, S::Card, S::Popover, S::Input, S::TabActive}) k.color(s) = bg;
  for (S s : {S::Muted, S::ListEven, S::Secondary, S::SecondaryActive, S::Accent, S::ListHover, S::TableHover,
              S::SecondaryHover})
    k.color(s) = muted;
  for (S s : {S::MutedForeground, S::TabInactiveForeground, S::Placeholder}) k.color(s) = muted_fg;
  k.color(S::ListBackground) = Qt::transparent;
  k.color(S::Selection) = dark ? QColor(0x26, 0x4f, 0x78) : QColor(0xb3, 0xd7, 0xff);
  k.color(S::ScrollbarThumb) = muted_fg;
  for (S s : {S::Link, S::Ring, S::Info, S::LinkHover}) k.color(s) = QColor(0x3b, 0x82, 0xf6);
  for (S s : {S::Success, S::ProgressBar}) k.color(s) = QColor(0x22, 0xc5, 0x5e);
  k.color(S::SuccessBackground) = QColor(0x22, 0xc5, 0x5e, 0x47);
  k.color(S::Danger) = QColor(0xef, 0x44, 0x44);
  k.color(S::Warning) = QColor(0xf5, 0x9e, 0x0b);
  k.color(S::BrightText) = Qt::white;
  k.color(S::Shadow) = Qt::black;
  k.color(S::Highlight) = dark ? QColor(0x26, 0x4f, 0x78) : QColor(0xb3, 0xd7, 0xff);
  return k;
}

void kit_set_mode(KitTheme& kit, bool dark) {
  KitTheme base = kit_base_theme(dark);
  kit.dark = dark;
  kit.colors = base.colors;
}

void sync_kit_theme(KitTheme& kit, const Palette& p) {
  using S = KitSlot;
  kit.font_family = QStringLiteral("Geist");
  kit.mono_font_family = QStringLiteral("Geist Mono");
  kit.text_size = 12.5;
  kit.radius = 12;
  kit.radius_lg = 16;
  kit.shadows = true;
  auto set = [&kit](std::initializer_list<S> targets, const QColor& c) {
    for (S s : targets) kit.color(s) = c;
  };
  set({S::Foreground, S::CardForeground, S::PopoverForeground, S::AccentForeground, S::SecondaryForeground,
       S::ListForeground, S::TabForeground, S::InputForeground, S::TitleBarForeground},
      to_qcolor(p.text_primary));
  set({S::Selection}, at(p.text_primary, 16));
  set({S::ScrollbarThumb}, at(p.text_primary, 30));
  set({S::Border, S::InputBorder, S::ListBorder, S::TableBorder, S::TabBorder, S::Separator}, to_qcolor(p.divider));
  set({S::Background, S::TitleBar, S::TabBar}, to_qcolor(p.window_bg));
  set({S::ListBackground}, at(p.window_bg, 0));
  set({S::ListHover, S::TableHover, S::SecondaryHover}, to_qcolor(p.shade_veil));
  set({S::Link, S::Ring, S::Info}, to_qcolor(p.info_text));
  set({S::LinkHover}, at(p.info_text, 80));
  set({S::Success, S::ProgressBar}, to_qcolor(p.success));
  set({S::SuccessBackground}, at(p.success, 28));
  set({S::Muted, S::ListEven}, to_qcolor(p.surface_sunken));
  set({S::MutedForeground, S::TabInactiveForeground}, to_qcolor(p.text_secondary));
  set({S::Input, S::Secondary}, to_qcolor(p.well_bottom));
  set({S::Card}, to_qcolor(p.panel_top));
  set({S::Placeholder}, to_qcolor(p.text_muted));
  set({S::Popover}, to_qcolor(p.popover_bg));
  set({S::SecondaryActive}, to_qcolor(p.button_pressed_top));
  set({S::Accent}, to_qcolor(p.hover_veil));
  set({S::TabActive}, to_qcolor(p.raised_top));
  set({S::Danger}, to_qcolor(p.danger_text));
  set({S::Warning}, to_qcolor(p.warning));
}

QPalette kit_qpalette(const KitTheme& k) {
  using S = KitSlot;
  QPalette q;
  auto role = [&q](QPalette::ColorRole r, const QColor& c) { q.setColor(QPalette::All, r, c); };
  role(QPalette::Window, k.color(S::Background));
  role(QPalette::WindowText, k.color(S::Foreground));
  role(QPalette::Base, k.color(S::Input));
  role(QPalette::AlternateBase, k.color(S::ListEven));
  role(QPalette::Text, k.color(S::InputForeground));
  role(QPalette::PlaceholderText, k.color(S::Placeholder));
  role(QPalette::Button, k.color(S::Secondary));
  role(QPalette::ButtonText, k.color(S::SecondaryForeground));
  role(QPalette::BrightText, k.color(S::BrightText));
  role(QPalette::ToolTipBase, k.color(S::Popover));
  role(QPalette::ToolTipText, k.color(S::PopoverForeground));
  role(QPalette::Highlight, k.color(S::Selection));
  role(QPalette::HighlightedText, k.color(S::Foreground));
  role(QPalette::Link, k.color(S::Link));
  role(QPalette::LinkVisited, k.color(S::LinkHover));
  role(QPalette::Light, k.color(S::SecondaryHover));
  role(QPalette::Midlight, k.color(S::Muted));
  role(QPalette::Mid, k.color(S::Border));
  role(QPalette::Dark, k.color(S::Separator));
  role(QPalette::Shadow, k.color(S::Shadow));
  QColor disabled = k.color(S::MutedForeground);
  for (auto r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    q.setColor(QPalette::Disabled, r, disabled);
  return q;
}

}  // namespace qc::metal
