#include "ui/themes/theme_preview.h"

namespace qc::themes {
namespace {

using Kind = PreviewNode::Kind;
using metal::at_opacity;

PreviewNode node(Kind kind) {
  PreviewNode n;
  n.kind = kind;
  return n;
}

PreviewNode bar(float width, metal::Hsla color, float pad_x = 0) {
  PreviewNode n = node(Kind::Bar);
  n.width = width;
  n.height = 4;
  n.radius = 9999;
  n.color = color;
  n.padding = {pad_x, 0, pad_x, 0};
  return n;
}

PreviewNode spacer() {
  PreviewNode n = node(Kind::Spacer);
  n.grow = true;
  return n;
}

PreviewInsets all(float v) { return {v, v, v, v}; }

}  // namespace

PreviewNode theme_preview(const metal::Palette& p) {
  PreviewNode chip = node(Kind::Row);
  chip.padding = all(3);
  chip.radius = 4;
  chip.gradient = PreviewGradient{p.raised_top, p.raised_bottom};
  chip.shadow = &p.small_raised_shadow;
  chip.children.push_back(bar(20, p.text_secondary));

  PreviewNode side = node(Kind::Column);
  side.width = 30;
  side.gap = 6;
  side.children.push_back(std::move(chip));
  side.children.push_back(bar(16, at_opacity(p.text_muted, 70), 3));
  side.children.push_back(bar(20, at_opacity(p.text_muted, 70), 3));

  PreviewNode first_row = node(Kind::Row);
  first_row.gap = 3;
  first_row.children = {bar(10, p.info_text), bar(18, p.success_text)};
  PreviewNode second_row = node(Kind::Row);
  second_row.gap = 3;
  second_row.children = {bar(14, p.hue_purple), bar(10, p.warning_text)};

  PreviewNode well = node(Kind::Column);
  well.padding = all(4);
  well.gap = 3;
  well.radius = 5;
  well.gradient = PreviewGradient{p.well_top, p.well_bottom};
  well.shadow = &p.well_shadow;
  well.children.push_back(std::move(first_row));
  well.children.push_back(std::move(second_row));

  PreviewNode dot = node(Kind::Dot);
  dot.width = 8;
  dot.height = 8;
  dot.radius = 9999;
  dot.gradient = PreviewGradient{p.primary_top, p.primary_bottom};

  PreviewNode control = node(Kind::Row);
  control.height = 16;
  control.padding = {4, 0, 4, 0};
  control.radius = 6;
  control.gradient = PreviewGradient{p.raised_top, p.raised_bottom};
  control.shadow = &p.small_raised_shadow;
  control.children.push_back(spacer());
  control.children.push_back(std::move(dot));

  PreviewNode panel = node(Kind::Column);
  panel.grow = true;
  panel.fill_height = true;
  panel.padding = all(8);
  panel.gap = 5;
  panel.radius = 10;
  panel.gradient = PreviewGradient{p.panel_top, p.panel_bottom};
  panel.shadow = &p.small_raised_shadow;
  panel.children.push_back(bar(40, at_opacity(p.text_primary, 80)));
  panel.children.push_back(bar(56, at_opacity(p.text_muted, 70)));
  panel.children.push_back(std::move(well));
  panel.children.push_back(spacer());
  panel.children.push_back(std::move(control));

  PreviewNode frame = node(Kind::Row);
  frame.fill_width = true;
  frame.fill_height = true;
  frame.radius = 14;
  frame.padding = all(8);
  frame.gap = 8;
  frame.color = p.window_bg;
  frame.children.push_back(std::move(side));
  frame.children.push_back(std::move(panel));
  return frame;
}

}  // namespace qc::themes
