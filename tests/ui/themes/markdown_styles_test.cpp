#include <gtest/gtest.h>

#include <thread>

// The tables below name only the style parts they set.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include "ui/themes/markdown_styles.h"
#include "ui/themes/theme_list.h"

using namespace qc;
using namespace qc::themes;

namespace {

// A scan that hands back fixed spans, so the runs can be checked on their own.
MarkdownHighlighter with_spans(std::vector<StyleSpan> spans) {
  return MarkdownHighlighter([spans](std::string_view) { return spans; });
}

}  // namespace

TEST(MarkdownStyles, FlagStyles) {
  const metal::Palette& p = metal::graphite();
  struct Case {
    std::uint16_t flags;
    TextStyle want;
  };
  const Underline link_line{metal::with_alpha(p.info_text, p.info_text.a / 2), 1, false};
  const Case cases[] = {
      {md::kHeading, {.weight = 700}},
      {md::kStrong, {.weight = 700}},
      {md::kEmphasis, {.color = p.text_secondary, .italic = true}},
      {md::kQuote, {.color = p.text_secondary}},
      {md::kListMarker, {.color = p.warning_text}},
      {md::kCommand, {.color = p.success_text, .weight = 500}},
      {md::kLink, {.color = p.info_text, .underline = link_line}},
      {md::kLinkDest, {.color = p.text_muted}},
      {md::kCode, {.color = p.text_secondary, .background = p.well_top}},
      {md::kMarkup, {.color = p.text_muted}},
      {md::kCodeBlock, {.color = p.text_secondary}},
      {md::kFence, {.color = p.text_muted}},
      // Later tests win.
      {md::kEmphasis | md::kCodeBlock, {.color = p.text_secondary}},
      {md::kHeading | md::kCommand, {.color = p.success_text, .weight = 500}},
      {md::kStrong | md::kMarkup, {.color = p.text_muted, .weight = 700}},
      {md::kLink | md::kMarkup, {.color = p.text_muted, .underline = link_line}},
      {md::kHeading | md::kCode | md::kMarkup, {.color = p.text_muted, .weight = 700, .background = p.well_top}},
      {0, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(style_for_flags(c.flags, p), c.want) << "flags " << c.flags;
}

TEST(MarkdownStyles, RunsCoverTheRange) {
  // "# Hi **b** x": heading 0..12 is left out here to keep the spans disjoint.
  auto h = with_spans({{2, 4, md::kStrong}, {6, 8, md::kCode}, {10, 12, md::kLink}});
  h.update("0123456789abcdef", metal::graphite());
  const TextStyle strong = style_for_flags(md::kStrong, metal::graphite());
  const TextStyle code = style_for_flags(md::kCode, metal::graphite());
  const TextStyle link = style_for_flags(md::kLink, metal::graphite());

  EXPECT_EQ(h.styles(0, 16),
            (std::vector<StyledRun>{
                {0, 2, {}}, {2, 4, strong}, {4, 6, {}}, {6, 8, code}, {8, 10, {}}, {10, 12, link}, {12, 16, {}}}));
  // Starting inside a span: the run starts at the range start with that span's style.
  EXPECT_EQ(h.styles(3, 7), (std::vector<StyledRun>{{3, 4, strong}, {4, 6, {}}, {6, 7, code}}));
  // Between two spans: one unstyled run.
  EXPECT_EQ(h.styles(4, 6), (std::vector<StyledRun>{{4, 6, {}}}));
  // A span ending exactly at the start is not in the range.
  EXPECT_EQ(h.styles(8, 11), (std::vector<StyledRun>{{8, 10, {}}, {10, 11, link}}));
  EXPECT_EQ(h.styles(11, 12), (std::vector<StyledRun>{{11, 12, link}}));
  EXPECT_TRUE(h.styles(5, 5).empty());
}

TEST(MarkdownStyles, RescansOnUpdateAndFollowsThePalette) {
  int scans = 0;
  MarkdownHighlighter h([&](std::string_view text) {
    ++scans;
    return std::vector<StyleSpan>{{0, text.size(), md::kLink}};
  });
  EXPECT_EQ(MarkdownHighlighter::language_name(), "markdown");
  h.update("abc", metal::graphite());
  EXPECT_EQ(h.styles(0, 3).at(0).style.color, metal::graphite().info_text);
  const metal::Palette& nord = find_palette("nord", true);
  h.update("abcdef", nord);
  EXPECT_EQ(scans, 2);
  EXPECT_EQ(h.spans(), (std::vector<StyleSpan>{{0, 6, md::kLink}}));
  EXPECT_EQ(current_markdown_palette(), &nord);
  EXPECT_EQ(h.styles(0, 6).at(0).style.color, nord.info_text);
}

TEST(MarkdownStyles, BeforeAnyUpdateOnThisThreadUsesBone) {
  // Updated here with Graphite; read from a fresh thread whose palette slot is still empty.
  auto h = with_spans({{0, 2, md::kMarkup}});
  h.update("ab", metal::graphite());
  const metal::Palette* slot = &metal::graphite();
  std::vector<StyledRun> runs;
  std::thread([&] {
    slot = current_markdown_palette();
    runs = h.styles(0, 2);
  }).join();
  EXPECT_EQ(slot, nullptr);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].style.color, metal::bone().text_muted);
  EXPECT_NE(metal::bone().text_muted, metal::graphite().text_muted);
}

TEST(MarkdownStyles, TextToRunsWithTheBuiltInScan) {
  const metal::Palette& p = metal::graphite();
  MarkdownHighlighter h;
  const std::string text = "/fix the `bug` now";
  h.update(text, p);
  const auto runs = h.styles(0, text.size());
  ASSERT_EQ(runs.size(), 6u);
  EXPECT_EQ(runs[0], (StyledRun{0, 4, style_for_flags(md::kCommand, p)}));
  EXPECT_EQ(runs[0].style.color, p.success_text);
  EXPECT_EQ(runs[1], (StyledRun{4, 9, {}}));
  EXPECT_EQ(runs[2], (StyledRun{9, 10, style_for_flags(md::kCode | md::kMarkup, p)}));
  EXPECT_EQ(runs[3].style.background, p.well_top);
  EXPECT_EQ(runs[3].style.color, p.text_secondary);
  EXPECT_EQ(runs[4].start, 13u);
  EXPECT_EQ(runs[5], (StyledRun{14, text.size(), {}}));
}
