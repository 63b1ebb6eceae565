#include <gtest/gtest.h>

#include "ui/themes/shadow.h"

using namespace qc::metal;

namespace {

struct Want {
  float x, y, blur, spread;
  bool inset;
  const char* color;
};

void expect_layers(std::string_view text, std::initializer_list<Want> want) {
  SCOPED_TRACE(std::string(text));
  auto got = parse_box_shadow(text);
  ASSERT_TRUE(got) << got.error();
  ASSERT_EQ(got->size(), want.size());
  std::size_t i = 0;
  for (const Want& w : want) {
    const ShadowLayer& l = (*got)[i++];
    EXPECT_FLOAT_EQ(l.x, w.x);
    EXPECT_FLOAT_EQ(l.y, w.y);
    EXPECT_FLOAT_EQ(l.blur, w.blur);
    EXPECT_FLOAT_EQ(l.spread, w.spread);
    EXPECT_EQ(l.inset, w.inset);
    EXPECT_EQ(l.color, *parse_hex(w.color));
  }
}

}  // namespace

TEST(ParseBoxShadow, Layers) {
  expect_layers("0 0 0 .5px #0009", {{0, 0, 0, 0.5f, false, "#0009"}});
  expect_layers("inset 0 1px 3px #00000047", {{0, 1, 3, 0, true, "#00000047"}});
  expect_layers("0 .5px 0 #ffffff12", {{0, 0.5f, 0, 0, false, "#ffffff12"}});
  expect_layers("inset 0 0 4px 1px #fff", {{0, 0, 4, 1, true, "#fff"}});
  // Order kept; negative and fractional lengths; "px" repeated; no unit.
  expect_layers("inset 1.5px 2.5px 3px -1px #ffffff1a, 0 8pxpx 18 -6px #0003",
                {{1.5f, 2.5f, 3, -1, true, "#ffffff1a"}, {0, 8, 18, -6, false, "#0003"}});
  // The colour may stand anywhere, the last one wins; lengths past the fourth are ignored.
  expect_layers("#f00 1px 2px 3px 4px 5px #00f", {{1, 2, 3, 4, false, "#00f"}});
  // Missing lengths are 0; extra white space is ignored.
  expect_layers("  inset\t2px   #123  ", {{2, 0, 0, 0, true, "#123"}});
  expect_layers("+1px -0 #123", {{1, 0, 0, 0, false, "#123"}});
}

TEST(ParseBoxShadow, InsetOnlyAsFirstToken) {
  auto got = parse_box_shadow("0 inset 1px #000");
  ASSERT_FALSE(got);
  EXPECT_EQ(got.error(), "bad shadow length inset");
}

TEST(ParseBoxShadow, Errors) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"0 0 2px", "shadow without a color: 0 0 2px"}, {"0 1px #000, 0 2px", "shadow without a color:  0 2px"},
      {"0 1px #000,", "shadow without a color: "},    {"", "shadow without a color: "},
      {"0 1em #000", "bad shadow length 1em"},        {"0 px #000", "bad shadow length px"},
      {"0 1e2 #000", "bad shadow length 1e2"},        {"0 nan #000", "bad shadow length nan"},
      {"0 1..2px #000", "bad shadow length 1..2px"},  {"0 1px #00g", "invalid hex color #00g"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto got = parse_box_shadow(c.text);
    EXPECT_FALSE(got);
    EXPECT_EQ(got.error(), c.error);
  }
}
