#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "ui/themes/color.h"
#include "ui/themes/percent_text.h"

using namespace qc::metal;

namespace {

Rgba rgba_of(std::string_view text) {
  auto c = parse_hex(text);
  EXPECT_TRUE(c) << text << ": " << c.error();
  return c ? to_rgba(*c) : Rgba{};
}

void expect_rgba(Rgba got, Rgba want, float tol = 1e-5f) {
  EXPECT_NEAR(got.r, want.r, tol);
  EXPECT_NEAR(got.g, want.g, tol);
  EXPECT_NEAR(got.b, want.b, tol);
  EXPECT_NEAR(got.a, want.a, tol);
}

}  // namespace

TEST(ParseHex, AcceptedForms) {
  struct Case {
    const char* text;
    Rgba want;
  };
  const Case cases[] = {
      {"#aabbcc", {0xaa / 255.f, 0xbb / 255.f, 0xcc / 255.f, 1}},
      {"#abc", {0xaa / 255.f, 0xbb / 255.f, 0xcc / 255.f, 1}},
      {"abc", {0xaa / 255.f, 0xbb / 255.f, 0xcc / 255.f, 1}},
      {"##abc", {0xaa / 255.f, 0xbb / 255.f, 0xcc / 255.f, 1}},
      {"#ABC", {0xaa / 255.f, 0xbb / 255.f, 0xcc / 255.f, 1}},
      {"#0003", {0, 0, 0, 0x33 / 255.f}},
      {"#fff", {1, 1, 1, 1}},
      {"#ffffff7d", {1, 1, 1, 0x7d / 255.f}},
      {"#e6594e", {0xe6 / 255.f, 0x59 / 255.f, 0x4e / 255.f, 1}},
      {"#3fb97a", {0x3f / 255.f, 0xb9 / 255.f, 0x7a / 255.f, 1}},
      {"#8fb0ff", {0x8f / 255.f, 0xb0 / 255.f, 1, 1}},
      {"#25c2c3", {0x25 / 255.f, 0xc2 / 255.f, 0xc3 / 255.f, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    expect_rgba(rgba_of(c.text), c.want);
  }
}

TEST(ParseHex, HslaValues) {
  // Pure hues land on their fraction of the turn; greys have hue and saturation 0.
  struct Case {
    const char* text;
    Hsla want;
  };
  const Case cases[] = {
      {"#ff0000", {0, 1, 0.5f, 1}},
      {"#00ff00", {1 / 3.f, 1, 0.5f, 1}},
      {"#0000ff", {2 / 3.f, 1, 0.5f, 1}},
      {"#ff00ff", {5 / 6.f, 1, 0.5f, 1}},
      {"#808080", {0, 0, 128 / 255.f, 1}},
      {"#000", {0, 0, 0, 1}},
      {"#fff", {0, 0, 1, 1}},
      {"#19191b80", {2 / 3.f, 1 / 26.f, 26 / 255.f, 128 / 255.f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto got = parse_hex(c.text);
    ASSERT_TRUE(got);
    EXPECT_NEAR(got->h, c.want.h, 1e-5);
    EXPECT_NEAR(got->s, c.want.s, 1e-5);
    EXPECT_NEAR(got->l, c.want.l, 1e-5);
    EXPECT_NEAR(got->a, c.want.a, 1e-5);
  }
}

TEST(ParseHex, RejectsWithItsText) {
  for (const char* text : {"#12345", "#ggg", "", "#", "#1234567", "#fffffffff", "#12 345", "#ab-"}) {
    SCOPED_TRACE(text);
    auto got = parse_hex(text);
    EXPECT_FALSE(got);
    EXPECT_EQ(got.error(), std::string("invalid hex color ") + text);
  }
}

TEST(HexRgba, WritesLowerCaseBytesAndReadsBack) {
  EXPECT_EQ(hex_rgba(with_alpha(black(), 0.6f)), "#00000099");
  EXPECT_EQ(hex_rgba(with_alpha(black(), 0.35f)), "#00000059");
  EXPECT_EQ(hex_rgba(with_alpha(black(), 0.45f)), "#00000073");
  for (const char* text : {"#e6594eff", "#3c372824", "#ffffff0d", "#6e645012"}) {
    EXPECT_EQ(hex_rgba(*parse_hex(text)), text);
  }
  // Out-of-range parts are limited to a byte.
  EXPECT_EQ(hex_rgba(Hsla{0, 0, 1.5f, -1}), "#ffffff00");
}

TEST(MixColors, BlendsInRgba) {
  const Hsla a = *parse_hex("#ff000080");
  const Hsla b = *parse_hex("#0000ff");
  expect_rgba(to_rgba(mix_colors(a, b, 0)), to_rgba(a));
  expect_rgba(to_rgba(mix_colors(a, b, 1)), to_rgba(b));
  expect_rgba(to_rgba(mix_colors(a, b, 0.5f)), {0.5f, 0, 0.5f, (128 / 255.f + 1) / 2});
  // t is not clamped: 1.5 overshoots past b (and is limited only by the conversion).
  expect_rgba(to_rgba(mix_colors(*parse_hex("#202020"), *parse_hex("#404040"), 1.5f)),
              {0x50 / 255.f, 0x50 / 255.f, 0x50 / 255.f, 1});
  // Black to white halfway is mid grey, without hue.
  Hsla grey = mix_colors(black(), white(), 0.5f);
  EXPECT_FLOAT_EQ(grey.l, 0.5f);
  EXPECT_FLOAT_EQ(grey.s, 0);
}

TEST(ContrastRatio, Wcag) {
  EXPECT_NEAR(contrast_ratio(black(), white()), 21.0, 1e-4);
  EXPECT_NEAR(contrast_ratio(white(), black()), 21.0, 1e-4);
  const Hsla c = *parse_hex("#7aa2f7");
  EXPECT_NEAR(contrast_ratio(c, c), 1.0, 1e-6);
  // Known WCAG figures.
  EXPECT_NEAR(contrast_ratio(*parse_hex("#777"), white()), 4.48, 0.01);
  EXPECT_NEAR(contrast_ratio(*parse_hex("#238636"), white()), 4.63, 0.01);
  // Alpha is ignored.
  EXPECT_NEAR(contrast_ratio(with_alpha(black(), 0), white()), 21.0, 1e-4);
}

TEST(EnsureContrast, StepsLightnessUntilEveryBackgroundMeetsTarget) {
  const Hsla muted = *parse_hex("#a0a1a7");
  const std::vector<Hsla> bgs = {*parse_hex("#fafafa"), *parse_hex("#eaeaeb")};
  Hsla got = ensure_contrast(muted, bgs, false, 3.5f);
  for (const Hsla& bg : bgs) EXPECT_GE(contrast_ratio(got, bg), 3.5f);
  // The step before did not reach it: the colour moved no further than needed.
  Hsla before = with_lightness(got, got.l + 0.01f);
  EXPECT_LT(std::min(contrast_ratio(before, bgs[0]), contrast_ratio(before, bgs[1])), 3.5f);
  // Only the lightness moved, in whole 0.01 steps.
  EXPECT_FLOAT_EQ(got.h, muted.h);
  EXPECT_FLOAT_EQ(got.s, muted.s);
  EXPECT_FLOAT_EQ(got.a, muted.a);
  const float steps = (muted.l - got.l) / 0.01f;
  EXPECT_NEAR(steps, std::round(steps), 1e-3);
  EXPECT_GT(steps, 0);
}

TEST(EnsureContrast, AlreadyMetOrNoBackgroundsIsUnchanged) {
  const Hsla fg = *parse_hex("#f8f8f2");
  const Hsla bg = *parse_hex("#282a36");
  EXPECT_EQ(ensure_contrast(fg, std::vector<Hsla>{bg}, true, 4.5f), fg);
  EXPECT_EQ(ensure_contrast(fg, std::vector<Hsla>{}, true, 30.0f), fg);
}

TEST(EnsureContrast, UnreachableTargetGivesUpAfterHundredSteps) {
  const Hsla grey = *parse_hex("#808080");
  const std::vector<Hsla> bgs = {grey};
  EXPECT_FLOAT_EQ(ensure_contrast(grey, bgs, true, 50.0f).l, 1.0f);
  EXPECT_FLOAT_EQ(ensure_contrast(grey, bgs, false, 50.0f).l, 0.0f);
  // A NaN ratio never passes, so the colour walks all the way too.
  const std::vector<Hsla> nan_bg = {Hsla{0, 0, std::numeric_limits<float>::quiet_NaN(), 1}};
  EXPECT_FLOAT_EQ(ensure_contrast(grey, nan_bg, true, 1.0f).l, 1.0f);
  // From lightness 0 the hundred steps add up to 1.0.
  Hsla dark = with_lightness(grey, 0.0f);
  EXPECT_NEAR(ensure_contrast(dark, std::vector<Hsla>{dark}, true, 50.0f).l, 1.0f, 1e-5);
}

TEST(HslaConstructor, ClampsEachPart) {
  EXPECT_EQ(hsla(1.5f, -0.2f, 0.5f, 2.0f), (Hsla{1, 0, 0.5f, 1}));
  EXPECT_EQ(at_opacity(Hsla{0.1f, 0.2f, 0.3f, 0.5f}, 80), (Hsla{0.1f, 0.2f, 0.3f, 0.4f}));
}

TEST(PercentText, Table) {
  struct Case {
    float x;
    const char* want;
  };
  const Case cases[] = {
      {2.5f, "2.5%"},   {3.0f, "3%"},        {9.96f, "10%"},   {0.0f, "0%"},
      {0.04f, "0%"},    {0.05f, "0.1%"},     {9.94f, "9.9%"},  {42.0f, "42%"},
      {12.5f, "12.5%"}, {10.0f, "10%"},      {100.0f, "100%"}, {33.333332f, "33.333332%"},
      {0.1f, "0.1%"},   {1e7f, "10000000%"},
  };
  for (const Case& c : cases) EXPECT_EQ(percent_text(c.x), c.want) << c.x;
  EXPECT_EQ(percent_text(std::numeric_limits<float>::quiet_NaN()), "NaN%");
}
