// The changes panel's rows as the view binds them: the colours of each line kind in red & green
// and in blue & orange, the file header's icon and counts, the side-by-side halves and the notes.
#include <gtest/gtest.h>

#include "diff_fixture.h"

#include "ui/changes/diff_panel_rows.h"
#include "ui/metal/qcolor_convert.h"
#include "ui/themes/palette.h"

namespace qc::transcript {
namespace {

using K = git::DiffLineKind;
using metal::with_alpha;

using test::line;

TEST(DiffPanelRows, LineColoursByKindAndScheme) {
  const metal::Palette& p = metal::graphite();
  struct Case {
    DiffTone tone;
    DiffColors colors;
    metal::Hsla background, text;
  };
  const Case cases[] = {
      {DiffTone::Context, DiffColors::RedGreen, {}, p.text_secondary},
      {DiffTone::Context, DiffColors::BlueOrange, {}, p.text_secondary},
      {DiffTone::Hunk, DiffColors::RedGreen, with_alpha(p.text_primary, 0.04f), p.text_muted},
      {DiffTone::Hunk, DiffColors::BlueOrange, with_alpha(p.text_primary, 0.04f), p.text_muted},
      {DiffTone::Added, DiffColors::RedGreen, with_alpha(p.success, 0.14f), p.text_primary},
      {DiffTone::Added, DiffColors::BlueOrange, with_alpha(p.info_text, 0.14f), p.text_primary},
      {DiffTone::Removed, DiffColors::RedGreen, with_alpha(p.danger_text, 0.12f), p.text_primary},
      {DiffTone::Removed, DiffColors::BlueOrange, with_alpha(p.warning_text, 0.14f), p.text_primary},
      {DiffTone::Filler, DiffColors::RedGreen, with_alpha(p.text_primary, 0.025f), p.text_muted},
      {DiffTone::Filler, DiffColors::BlueOrange, with_alpha(p.text_primary, 0.025f), p.text_muted},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.tone) << " " << static_cast<int>(c.colors));
    const DiffLineLook look = diff_line_look(c.tone, c.colors, p);
    EXPECT_EQ(look.background, c.background);
    EXPECT_EQ(look.text, c.text);
  }
  EXPECT_EQ(diff_count_color(true, DiffColors::RedGreen, p), p.success_text);
  EXPECT_EQ(diff_count_color(false, DiffColors::RedGreen, p), p.danger_text);
  EXPECT_EQ(diff_count_color(true, DiffColors::BlueOrange, p), p.info_text);
  EXPECT_EQ(diff_count_color(false, DiffColors::BlueOrange, p), p.warning_text);
}

// A tint laid over the well a file's body sits in.
QColor on_well(metal::Hsla tint, const metal::Palette& p) {
  const QColor t = metal::to_qcolor(tint), w = metal::to_qcolor(p.well_bottom);
  const double a = t.alphaF();
  return QColor::fromRgbF(float(a * t.redF() + (1 - a) * w.redF()), float(a * t.greenF() + (1 - a) * w.greenF()),
                          float(a * t.blueF() + (1 - a) * w.blueF()), float(w.alphaF()));
}

TEST(DiffPanelRows, HeadersLinesPairsAndNotes) {
  const metal::Palette& p = metal::bone();
  git::DiffFile code;
  code.path = "src/main.cpp";
  code.lines = {line(K::Hunk, "@@ -1,2 +1,2 @@", {}, {}), line(K::Context, "int x;", 1, 1),
                line(K::Removed, "old", 2, {}), line(K::Added, "new", {}, 2), line(K::Added, "more", {}, 3)};
  code.added = 2;
  code.removed = 1;
  git::DiffFile bin;
  bin.path = "logo.png";
  bin.binary = true;

  const QList<DiffRowView> rows = diff_row_views({code, bin}, {}, false, DiffColors::BlueOrange, p);
  ASSERT_EQ(rows.size(), 8);
  EXPECT_EQ(rows[0].kind, "file");
  EXPECT_EQ(rows[0].icon, "file-code");
  EXPECT_FALSE(rows[0].binary);
  EXPECT_EQ(rows[0].added, "+2");
  EXPECT_EQ(rows[0].removed, "\u22121");
  EXPECT_EQ(rows[0].added_color, metal::to_qcolor(p.info_text));
  EXPECT_EQ(rows[0].removed_color, metal::to_qcolor(p.warning_text));

  // The hunk header runs across the row without numbers or marker.
  EXPECT_EQ(rows[1].kind, "line");
  EXPECT_FALSE(rows[1].numbered);
  EXPECT_EQ(rows[1].text_color, metal::to_qcolor(p.text_muted));
  EXPECT_TRUE(rows[2].numbered);
  EXPECT_EQ(rows[2].marker, " ");
  EXPECT_EQ(rows[2].old_number, "1");
  EXPECT_EQ(rows[3].marker, "\u2212");
  EXPECT_TRUE(rows[3].new_number.isEmpty());
  EXPECT_EQ(rows[3].background, on_well(with_alpha(p.warning_text, 0.14f), p));
  EXPECT_EQ(rows[4].marker, "+");
  EXPECT_EQ(rows[4].numbers, "  2");  // both cells one digit wide, a space between
  EXPECT_TRUE(rows[1].body_top && !rows[1].body_bottom);  // the well opens at the hunk header
  EXPECT_TRUE(rows[5].body_bottom);
  EXPECT_EQ(rows[4].background, on_well(with_alpha(p.info_text, 0.14f), p));

  EXPECT_EQ(rows[6].kind, "file");
  EXPECT_EQ(rows[6].icon, "file");
  EXPECT_TRUE(rows[6].binary);
  EXPECT_TRUE(rows[6].added.isEmpty());
  EXPECT_EQ(rows[7].kind, "note");
  EXPECT_EQ(rows[7].text, "Binary file");

  // Side by side: the removed line pairs with the first added one; the second has a filler.
  const QList<DiffRowView> pairs = diff_row_views({code}, {}, true, DiffColors::RedGreen, p);
  ASSERT_EQ(pairs.size(), 5);
  EXPECT_EQ(pairs[1].kind, "line");  // the hunk header stays whole
  EXPECT_EQ(pairs[3].kind, "pair");
  EXPECT_EQ(pairs[3].old_side.text, "old");
  EXPECT_EQ(pairs[3].old_side.background, on_well(with_alpha(p.danger_text, 0.12f), p));
  EXPECT_EQ(pairs[3].new_side.text, "new");
  EXPECT_EQ(pairs[3].new_side.number, "2");
  EXPECT_TRUE(pairs[4].old_side.filler);
  EXPECT_EQ(pairs[4].old_side.background, on_well(with_alpha(p.text_primary, 0.025f), p));
  EXPECT_FALSE(pairs[4].new_side.filler);

  // A collapsed file shows its header only; past the line budget a note counts the rest.
  EXPECT_EQ(diff_row_views({code}, {"src/main.cpp"}, false, DiffColors::RedGreen, p).size(), 1);
  git::DiffFile big;
  big.path = "big.txt";
  for (std::uint32_t i = 1; i <= 4100; ++i) big.lines.push_back(line(K::Added, "l", {}, i));
  const QList<DiffRowView> cut = diff_row_views({big}, {}, false, DiffColors::RedGreen, p);
  EXPECT_EQ(cut.back().kind, "note");
  EXPECT_TRUE(cut.back().text.startsWith("\u2026 ")) << cut.back().text.toStdString();
  EXPECT_TRUE(cut.back().text.endsWith(" more lines"));
}

}  // namespace
}  // namespace qc::transcript
