#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/themes/markdown_scan.h"

using namespace qc::themes;
using namespace qc::themes::md;

namespace {

// A span as the covered text and its flags, which reads better in a table than offsets.
struct Piece {
  std::string text;
  std::uint16_t flags;
  bool operator==(const Piece&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Piece& p) {
  return os << "{\"" << p.text << "\", 0x" << std::hex << p.flags << std::dec << "}";
}

std::vector<Piece> pieces(std::string_view text) {
  std::vector<Piece> out;
  for (const StyleSpan& s : markdown_style_flags(text))
    out.push_back({std::string(text.substr(s.start, s.end - s.start)), s.flags});
  return out;
}

using P = std::vector<Piece>;
constexpr std::uint16_t H = kHeading, M = kMarkup;

}  // namespace

TEST(MarkdownScan, NothingToStyle) {
  for (const char* text : {"", "\n\n\n", "   \t ", "plain words", "snake_case_word", "_a_b", "a_b_", "~~x~~", "-x",
                           "1.x", "1234567890. ten digits", "#x", "####### seven", "    # four spaces",
                           "\t\t\t\t# four tabs", "   \t# three spaces and a tab"}) {
    EXPECT_EQ(pieces(text), P{}) << text;
  }
}

TEST(MarkdownScan, Headings) {
  EXPECT_EQ(pieces("# Title #   "), (P{{"#", H | M}, {" Title ", H}, {"#", H | M}, {"   ", H}}));
  EXPECT_EQ(pieces("# Title\\#"), (P{{"#", H | M}, {" Title", H}, {"\\", H | M}, {"#", H}}));
  EXPECT_EQ(pieces("\t\t# x"), (P{{"#", H | M}, {" x", H}}));
  EXPECT_EQ(pieces("#"), (P{{"#", H | M}}));
  EXPECT_EQ(pieces("## #"), (P{{"##", H | M}, {" ", H}, {"#", H | M}}));
  EXPECT_EQ(pieces("## a **b**"), (P{{"##", H | M}, {" a ", H}, {"**", H | M}, {"b", H | kStrong}, {"**", H | M}}));
}

TEST(MarkdownScan, Fences) {
  EXPECT_EQ(pieces("```rust\nlet x;\n````\nafter"), (P{{"```rust", kFence}, {"let x;", kCodeBlock}, {"````", kFence}}));
  // Three backticks and more text are block content; four are not closed by three.
  EXPECT_EQ(pieces("```\n```x\n```"), (P{{"```", kFence}, {"```x", kCodeBlock}, {"```", kFence}}));
  EXPECT_EQ(pieces("````\n```\n"), (P{{"````", kFence}, {"```", kCodeBlock}}));
  // A backtick after the run's info string: not a fence (an unclosed code span instead).
  EXPECT_EQ(pieces("``` info `"), P{});
  // After a tilde run the info string may hold backticks; empty lines inside give no span.
  EXPECT_EQ(pieces("  ~~~ a`b\n\n  *x*\n~~~~  "),
            (P{{"  ~~~ a`b", kFence}, {"  *x*", kCodeBlock}, {"~~~~  ", kFence}}));
  // A quoted fence opens nothing; a plain one later does.
  EXPECT_EQ(pieces("> ```\n```\nx"), (P{{">", kQuote | M}, {" ```", kQuote}, {"```", kFence}, {"x", kCodeBlock}}));
}

TEST(MarkdownScan, LeadingCommand) {
  EXPECT_EQ(pieces("/review-pr now"), (P{{"/review-pr", kCommand}}));
  EXPECT_EQ(pieces("  $deploy"), (P{{"$deploy", kCommand}}));
  EXPECT_EQ(pieces("/1x"), (P{{"/1x", kCommand}}));
  EXPECT_EQ(pieces("/help **b**"), (P{{"/help", kCommand}, {"**", M}, {"b", kStrong}, {"**", M}}));
  for (const char* text : {"$1x", "/a/b", "/help!", "/_x", "/é", "x /help"}) EXPECT_EQ(pieces(text), P{}) << text;
  // Blank lines before the first content keep the chance; any content line ends it.
  EXPECT_EQ(pieces("\n  \n/help"), (P{{"/help", kCommand}}));
  EXPECT_EQ(pieces("x\n/help"), P{});
  EXPECT_EQ(pieces("```\n/help"), (P{{"```", kFence}, {"/help", kCodeBlock}}));
}

TEST(MarkdownScan, QuotesBreaksAndLists) {
  EXPECT_EQ(pieces("> > x"), (P{{">", kQuote | M}, {" ", kQuote}, {">", kQuote | M}, {" x", kQuote}}));
  // Two levels; equal neighbours merge into one span.
  EXPECT_EQ(pieces(">>x"), (P{{">>", kQuote | M}, {"x", kQuote}}));
  EXPECT_EQ(pieces("> # t"), (P{{">", kQuote | M}, {" ", kQuote}, {"#", kQuote | H | M}, {" t", kQuote | H}}));
  EXPECT_EQ(pieces(" - - -"), (P{{" - - -", M}}));
  EXPECT_EQ(pieces("___"), (P{{"___", M}}));
  EXPECT_EQ(pieces("--"), P{});
  EXPECT_EQ(pieces("-*-"), P{});
  EXPECT_EQ(pieces("- [x] done"), (P{{"-", kListMarker}, {"[x]", kListMarker}}));
  EXPECT_EQ(pieces("  12) *a*"), (P{{"12)", kListMarker}, {"*", M}, {"a", kEmphasis}, {"*", M}}));
  for (const char* text : {"- [x]done", "- [ ]x", "- [y] x"}) EXPECT_EQ(pieces(text), (P{{"-", kListMarker}})) << text;
  // No block markup after a marker.
  EXPECT_EQ(pieces("- # x"), (P{{"-", kListMarker}}));
}

TEST(MarkdownScan, CodeSpansAndEscapes) {
  EXPECT_EQ(pieces("a `b ``c`` d` e"), (P{{"`", kCode | M}, {"b ``c`` d", kCode}, {"`", kCode | M}}));
  // An unclosed run gives nothing and does not stop emphasis after it.
  EXPECT_EQ(pieces("`` x *y*"), (P{{"*", M}, {"y", kEmphasis}, {"*", M}}));
  // Escaped stars are claimed by their escapes and open nothing.
  EXPECT_EQ(pieces("\\*not\\*"), (P{{"\\", M}, {"\\", M}}));
  EXPECT_EQ(pieces("\\a"), P{});
}

TEST(MarkdownScan, Links) {
  EXPECT_EQ(pieces("see [the *docs*](http://x.y (1)) now"), (P{{"[", M},
                                                               {"the ", kLink},
                                                               {"*", kLink | M},
                                                               {"docs", kLink | kEmphasis},
                                                               {"*", kLink | M},
                                                               {"](", M},
                                                               {"http://x.y (1)", kLinkDest},
                                                               {")", M}}));
  EXPECT_EQ(pieces("![](img.png)"), (P{{"![](", M}, {"img.png", kLinkDest}, {")", M}}));
  EXPECT_EQ(pieces("a![b](c)"), (P{{"![", M}, {"b", kLink}, {"](", M}, {"c", kLinkDest}, {")", M}}));
  EXPECT_EQ(pieces("[a]()"), (P{{"[", M}, {"a", kLink}, {"]()", M}}));
  // A ']' inside a code span within the text does not end it.
  EXPECT_EQ(pieces("[a`]`b](u)"), (P{{"[", M},
                                     {"a", kLink},
                                     {"`", kLink | kCode | M},
                                     {"]", kLink | kCode},
                                     {"`", kLink | kCode | M},
                                     {"b", kLink},
                                     {"](", M},
                                     {"u", kLinkDest},
                                     {")", M}}));
  EXPECT_EQ(pieces("[a] (u)"), P{});
}

TEST(MarkdownScan, WebAddresses) {
  EXPECT_EQ(pieces("go https://a.b/c?d=1 now"), (P{{"https://a.b/c?d=1", kLink}}));
  EXPECT_EQ(pieces("(see http://a.b/x)."), (P{{"http://a.b/x", kLink}}));
  EXPECT_EQ(pieces("<http://a.b>"), (P{{"http://a.b", kLink}}));
  for (const char* text : {"xhttp://a.b", "*http://a.b", "http://", "http://...", "httpx://a", "http:/a"})
    EXPECT_EQ(pieces(text), P{}) << text;
  // The address claims the stars, so no emphasis closes.
  EXPECT_EQ(pieces("*a http://x.y/*b*"), (P{{"http://x.y/*b*", kLink}}));
}

TEST(MarkdownScan, Emphasis) {
  EXPECT_EQ(pieces("***word***"),
            (P{{"*", M}, {"**", kEmphasis | M}, {"word", kEmphasis | kStrong}, {"**", kEmphasis | M}, {"*", M}}));
  EXPECT_EQ(pieces("*foo**bar*"), (P{{"*", M}, {"foo**bar", kEmphasis}, {"*", M}}));
  EXPECT_EQ(pieces("a*b*c"), (P{{"*", M}, {"b", kEmphasis}, {"*", M}}));
  EXPECT_EQ(pieces("__strong__ and _em_"),
            (P{{"__", M}, {"strong", kStrong}, {"__", M}, {"_", M}, {"em", kEmphasis}, {"_", M}}));
  // Punctuation and non-ASCII letters around the delimiters.
  EXPECT_EQ(pieces("«*é*»"), (P{{"*", M}, {"é", kEmphasis}, {"*", M}}));
  EXPECT_EQ(pieces("é_x_é"), P{});
  EXPECT_EQ(pieces("* a *"), (P{{"*", kListMarker}}));
}

TEST(MarkdownScan, OffsetsAcrossLinesAndCarriageReturns) {
  const std::string text = "# a\r\n\r\n*b*\r";
  const auto spans = markdown_style_flags(text);
  ASSERT_EQ(spans.size(), 5u);
  EXPECT_EQ(spans[0], (StyleSpan{0, 1, H | M}));
  EXPECT_EQ(spans[1], (StyleSpan{1, 3, H}));
  EXPECT_EQ(spans[2], (StyleSpan{7, 8, M}));
  EXPECT_EQ(spans[3], (StyleSpan{8, 9, kEmphasis}));
  EXPECT_EQ(spans[4], (StyleSpan{9, 10, M}));
  // Invariants on a mixed text: sorted, disjoint, no line break covered, no equal neighbours.
  const std::string mixed =
      "/plan the **work**\n> quoted `code` [l](d)\n- [ ] task https://x.y\n```\nblock\n```\n# end #";
  const auto all = markdown_style_flags(mixed);
  ASSERT_FALSE(all.empty());
  for (std::size_t i = 0; i < all.size(); ++i) {
    EXPECT_LT(all[i].start, all[i].end);
    EXPECT_NE(all[i].flags, 0);
    EXPECT_EQ(mixed.substr(all[i].start, all[i].end - all[i].start).find('\n'), std::string::npos);
    if (i > 0) {
      EXPECT_LE(all[i - 1].end, all[i].start);
      if (all[i - 1].end == all[i].start) {
        EXPECT_NE(all[i - 1].flags, all[i].flags);
      }
    }
  }
}
