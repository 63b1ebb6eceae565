#include "toolkit/root_view_look.h"

#include "ui/themes/palette.h"

namespace qc::toolkit {
namespace {

QColor qcolor(metal::Hsla c) {
  const metal::Rgba r = metal::to_rgba(c);
  return QColor::fromRgbF(r.r, r.g, r.b, r.a);
}

}  // namespace

RootViewLook root_view_look(const metal::Palette& p) {
  RootViewLook l;
  l.toast_background = qcolor(p.popover_bg);
  l.toast_title = qcolor(p.text_primary);
  l.toast_text = qcolor(p.text_secondary);
  l.dialog_background = qcolor(p.popover_bg);
  l.dialog_border = qcolor(p.divider);
  l.dialog_title = qcolor(p.text_primary);
  l.dialog_text = qcolor(p.text_secondary);
  // A light theme dims the content less, so the dialog does not sit in a dark hole.
  l.scrim = qcolor(metal::with_alpha(metal::black(), p.dark ? 0.5f : 0.25f));
  l.cancel_face = qcolor(p.button_top);
  l.cancel_pressed = qcolor(p.button_pressed_top);
  l.cancel_text = qcolor(p.text_primary);
  l.confirm_face = qcolor(p.primary_top);
  l.confirm_pressed = qcolor(p.primary_pressed_top);
  l.confirm_text = qcolor(p.primary_text);
  l.danger_face = qcolor(p.danger_top);
  l.danger_pressed = qcolor(p.danger_pressed_top);
  l.danger_text = qcolor(metal::white());
  return l;
}

QColor toast_border_color(const QString& kind, const metal::Palette& p) {
  if (kind == QLatin1String("error")) return qcolor(p.danger_text);
  if (kind == QLatin1String("warning")) return qcolor(p.warning);
  if (kind == QLatin1String("success")) return qcolor(p.success);
  return qcolor(p.divider);
}

}  // namespace qc::toolkit
