#include <gtest/gtest.h>

#include <functional>

#include "ui/themes/theme_list.h"
#include "ui/themes/theme_preview.h"

using namespace qc;
using themes::PreviewNode;

namespace {

// Everything but the colours.
void expect_same_shape(const PreviewNode& a, const PreviewNode& b) {
  EXPECT_EQ(a.kind, b.kind);
  EXPECT_EQ(a.width, b.width);
  EXPECT_EQ(a.height, b.height);
  EXPECT_EQ(a.fill_width, b.fill_width);
  EXPECT_EQ(a.fill_height, b.fill_height);
  EXPECT_EQ(a.grow, b.grow);
  EXPECT_EQ(a.padding, b.padding);
  EXPECT_EQ(a.gap, b.gap);
  EXPECT_EQ(a.radius, b.radius);
  EXPECT_EQ(a.color.has_value(), b.color.has_value());
  EXPECT_EQ(a.gradient.has_value(), b.gradient.has_value());
  EXPECT_EQ(a.shadow == nullptr, b.shadow == nullptr);
  ASSERT_EQ(a.children.size(), b.children.size());
  for (std::size_t i = 0; i < a.children.size(); ++i) expect_same_shape(a.children[i], b.children[i]);
}

void collect_colors(const PreviewNode& n, std::vector<metal::Hsla>& out) {
  if (n.color) out.push_back(*n.color);
  if (n.gradient) {
    out.push_back(n.gradient->top);
    out.push_back(n.gradient->bottom);
  }
  for (const auto& c : n.children) collect_colors(c, out);
}

}  // namespace

TEST(ThemePreview, SameShapeForEveryPaletteOnlyColoursDiffer) {
  const PreviewNode graphite = themes::theme_preview(metal::graphite());
  const PreviewNode bone = themes::theme_preview(metal::bone());
  expect_same_shape(graphite, bone);
  std::vector<metal::Hsla> g, b;
  collect_colors(graphite, g);
  collect_colors(bone, b);
  ASSERT_EQ(g.size(), b.size());
  EXPECT_NE(g, b);
  for (const auto& e : themes::theme_list()) expect_same_shape(graphite, themes::theme_preview(*e.palette));
}

TEST(ThemePreview, Layout) {
  const metal::Palette& p = metal::graphite();
  const PreviewNode frame = themes::theme_preview(p);
  EXPECT_TRUE(frame.fill_width && frame.fill_height);
  EXPECT_EQ(frame.radius, 14);
  EXPECT_EQ(frame.gap, 8);
  EXPECT_EQ(frame.color, p.window_bg);
  ASSERT_EQ(frame.children.size(), 2u);

  const PreviewNode& side = frame.children[0];
  EXPECT_EQ(side.kind, PreviewNode::Kind::Column);
  EXPECT_EQ(side.width, 30.0f);
  EXPECT_EQ(side.gap, 6);
  ASSERT_EQ(side.children.size(), 3u);
  EXPECT_EQ(side.children[0].shadow, &p.small_raised_shadow);
  EXPECT_EQ(side.children[0].children.at(0).color, p.text_secondary);
  EXPECT_EQ(side.children[1].color, metal::at_opacity(p.text_muted, 70));
  EXPECT_EQ(side.children[2].width, 20.0f);

  const PreviewNode& panel = frame.children[1];
  EXPECT_TRUE(panel.grow);
  EXPECT_EQ(panel.gradient, (themes::PreviewGradient{p.panel_top, p.panel_bottom}));
  ASSERT_EQ(panel.children.size(), 5u);
  EXPECT_EQ(panel.children[0].color, metal::at_opacity(p.text_primary, 80));
  const PreviewNode& well = panel.children[2];
  EXPECT_EQ(well.shadow, &p.well_shadow);
  EXPECT_EQ(well.gradient, (themes::PreviewGradient{p.well_top, p.well_bottom}));
  ASSERT_EQ(well.children.size(), 2u);
  // Two separate bars even where the two colours are close.
  ASSERT_EQ(well.children[0].children.size(), 2u);
  EXPECT_EQ(well.children[0].children[0].color, p.info_text);
  EXPECT_EQ(well.children[0].children[1].color, p.success_text);
  EXPECT_EQ(well.children[1].children[0].color, p.hue_purple);
  EXPECT_EQ(well.children[1].children[1].color, p.warning_text);
  EXPECT_EQ(panel.children[3].kind, PreviewNode::Kind::Spacer);
  const PreviewNode& control = panel.children[4];
  EXPECT_EQ(control.height, 16.0f);
  ASSERT_EQ(control.children.size(), 2u);
  const PreviewNode& dot = control.children[1];
  EXPECT_EQ(dot.kind, PreviewNode::Kind::Dot);
  EXPECT_EQ(dot.radius, 9999);
  EXPECT_EQ(dot.gradient, (themes::PreviewGradient{p.primary_top, p.primary_bottom}));
}
