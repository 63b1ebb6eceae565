// The usage page's blocks from a summary: the summary card and its source dots, the totals tiles,
// the composition, the breakdown table, the chart's points and scales, and the plan-limit cards.
#include <gtest/gtest.h>

#include "support/scoped_tz.h"
#include "ui/metal/qcolor_convert.h"
#include "ui/themes/palette.h"
#include "ui/usage/usage_page.h"

namespace qc::ui::usage {
namespace {

using ::qc::usage::SourceUsage;
using ::qc::usage::UsageLine;

UsageSummary sample() {
  UsageSummary s;
  s.sources = {SourceUsage{"Claude Rido", 12, 1'230'000, 7.5}, SourceUsage{"Pi", 1, 500, 0.25},
               SourceUsage{"Hub", 0, 300, 0}};
  s.models = {UsageLine{5.0, "claude-sonnet-4-5", 900'000}, UsageLine{std::nullopt, "gpt-5", 330'800}};
  s.days = {UsageLine{1.0, "Tue, Jun 10", 1000}};
  s.input = 200'000;
  s.output = 30'000;
  s.cache_write = 800;
  s.cache_read = 1'000'000;
  s.cost_input = 0.6;
  s.cost_output = 0.45;
  s.cost_cache_write = 0.003;
  s.cost_cache_read = 0.3;
  s.cache_savings = 2.7;
  s.unpriced_tokens = 1'200'000;
  s.sessions = 13;
  return s;
}

TEST(UsagePage, SummaryCardOnBothTabs) {
  const auto& p = metal::graphite();
  const UsageSummary s = sample();
  const SummaryCard cost = summary_card(s, UsageTab::Cost, UsageRange::Last30Days, p);
  EXPECT_EQ(cost.caption, "Total cost");
  EXPECT_EQ(cost.value, "$1.35");
  EXPECT_EQ(cost.subtitle, "13 sessions · 30 days · 1.20M tokens without a price");
  ASSERT_EQ(cost.sources.size(), 3);
  EXPECT_EQ(cost.sources[0].dot, claude_orange());
  EXPECT_EQ(cost.sources[1].dot, metal::to_qcolor(p.hue_purple)) << "series colour (1 + 2) mod 6, from 0";
  EXPECT_EQ(cost.sources[0].value, "$7.50");
  EXPECT_EQ(cost.sources[1].sessions, "1 session");
  EXPECT_EQ(cost.sources[0].detail, "100.0% of cost · 1.23M tokens") << "capped at the whole";
  const SummaryCard tokens = summary_card(s, UsageTab::Tokens, UsageRange::Past24Hours, p);
  EXPECT_EQ(tokens.caption, "Processed tokens");
  EXPECT_EQ(tokens.value, "1.23M");
  EXPECT_EQ(tokens.subtitle, "13 sessions · Past 24h") << "the unpriced part only on Cost";
  EXPECT_EQ(tokens.sources[1].detail, "0.0% of tokens · $0.25");
  EXPECT_EQ(source_color(0, "Claud", p), metal::to_qcolor(p.hue_teal)) << "not a Claude label";
  EXPECT_EQ(source_color(3, "Claude Work", p), claude_orange());
  EXPECT_EQ(summary_card({}, UsageTab::Cost, UsageRange::Last7Days, p).value, "$0.00");
}

TEST(UsagePage, TotalsAndComposition) {
  const auto& p = metal::graphite();
  const UsageSummary s = sample();
  const auto cost = totals_tiles(s, UsageTab::Cost);
  ASSERT_EQ(cost.size(), 5);
  EXPECT_EQ(cost[0].caption, "Total cost");
  EXPECT_EQ(cost[4].caption, "Output");
  EXPECT_EQ(cost[4].value, "$0.45");
  const auto tokens = totals_tiles(s, UsageTab::Tokens);
  EXPECT_EQ(tokens[2].caption, "Uncached input");
  EXPECT_EQ(tokens[2].value, "201K");
  EXPECT_EQ(tokens[4].caption, "Cache savings");
  EXPECT_EQ(tokens[4].value, "$2.70") << "money on the Tokens tab too";

  UsageSummary only_output;
  only_output.output = 10;
  const Composition c = composition(only_output, UsageTab::Tokens, p);
  EXPECT_EQ(c.title, "Tokens by type");
  ASSERT_EQ(c.segments.size(), 1);
  EXPECT_EQ(c.segments[0].color, claude_orange());
  EXPECT_EQ(c.segments[0].fraction, 1.0);
  ASSERT_EQ(c.legend.size(), 4);
  EXPECT_EQ(c.legend[0].label, "Input");
  EXPECT_EQ(c.legend[0].share, "0.0%");
  EXPECT_EQ(c.legend[1].label, "Cache read");
  EXPECT_EQ(c.legend[2].color, metal::to_qcolor(p.hue_indigo));
  EXPECT_EQ(composition(s, UsageTab::Cost, p).title, "Cost by type");
}

TEST(UsagePage, BreakdownRowsFollowTheTab) {
  const UsageSummary s = sample();
  const auto cost = breakdown_rows(s, UsageTab::Cost, UsageBreakdown::Model);
  ASSERT_EQ(cost.size(), 2);
  EXPECT_EQ(cost[0].rank, "1");
  EXPECT_EQ(cost[1].cost, "Unpriced");
  EXPECT_FALSE(cost[1].priced);
  EXPECT_EQ(cost[1].share, "0.0%");
  EXPECT_EQ(cost[1].fraction, 0.0);
  const auto tokens = breakdown_rows(s, UsageTab::Tokens, UsageBreakdown::Model);
  EXPECT_GT(tokens[1].fraction, 0.2) << "its share of tokens on the Tokens tab";
  EXPECT_EQ(tokens[1].cost, "Unpriced");
  const auto days = breakdown_rows(s, UsageTab::Tokens, UsageBreakdown::Day);
  ASSERT_EQ(days.size(), 1);
  EXPECT_EQ(days[0].name, "Tue, Jun 10");
  UsageSummary one;
  one.input = 7;
  one.models = {UsageLine{std::nullopt, "m", 7}};
  EXPECT_EQ(breakdown_rows(one, UsageTab::Tokens, UsageBreakdown::Model)[0].share, "100.0%");
  EXPECT_TRUE(breakdown_rows({}, UsageTab::Cost, UsageBreakdown::Day).isEmpty());
}

TEST(UsagePage, ChartPointsScalesAndLabels) {
  struct Case {
    UsageRange range;
    int points;
    int labels;
  };
  const Case cases[] = {{UsageRange::Past24Hours, 24, 6}, {UsageRange::Last7Days, 7, 7}, {UsageRange::Last30Days, 30, 6},
                        {UsageRange::Last90Days, 90, 7}};
  for (const Case& c : cases) {
    UsageSummary s;
    s.chart_slots.resize(std::size_t(c.points));
    for (int i = 0; i < c.points; ++i) s.chart_slots[std::size_t(i)].label = std::to_string(i);
    s.chart_slots[2].tokens = 1234;
    s.chart_slots[2].cost = 0.7;
    const ChartData tokens = chart_data(s, UsageTab::Tokens, c.range);
    EXPECT_EQ(tokens.values.size(), std::size_t(c.points));
    EXPECT_EQ(tokens.x_labels.size(), c.labels) << c.points;
    EXPECT_EQ(tokens.x_labels.front().position, 0.0);
    EXPECT_GE(tokens.top, 1234);
    ASSERT_EQ(tokens.y_ticks.size(), 5);
    EXPECT_EQ(tokens.y_ticks[0].text, "0");
    EXPECT_EQ(tokens.y_ticks[4].text, "2.00K");
    const ChartData cost = chart_data(s, UsageTab::Cost, c.range);
    EXPECT_EQ(cost.y_ticks[4].text, "$0.80");
  }
  const ChartData empty = chart_data(UsageSummary{}, UsageTab::Cost, UsageRange::Last7Days);
  EXPECT_GT(empty.top, 0) << "a flat chart still has a scale";
}

// Small totals: each y tick reads differently and as what it stands for.
TEST(UsagePage, ChartTicksOfSmallTotalsAreDistinct) {
  struct Case {
    UsageTab tab;
    double top_slot;
    std::vector<QString> ticks;
  };
  const Case cases[] = {
      {UsageTab::Cost, 0.0072, {"$0.000", "$0.002", "$0.004", "$0.006", "$0.008"}},
      {UsageTab::Cost, 0.0009, {"$0.00000", "$0.00025", "$0.00050", "$0.00075", "$0.00100"}},
      {UsageTab::Cost, 0.09, {"$0.000", "$0.025", "$0.050", "$0.075", "$0.100"}},
      {UsageTab::Cost, 0.07, {"$0.00", "$0.02", "$0.04", "$0.06", "$0.08"}},
      {UsageTab::Cost, 3000, {"$0.00", "$1,000.00", "$2,000.00", "$3,000.00", "$4,000.00"}},
      {UsageTab::Tokens, 3, {"0", "1", "2", "3", "4"}},
      {UsageTab::Tokens, 1, {"0", "1", "2", "3", "4"}},
      {UsageTab::Tokens, 9, {"0", "5", "10", "15", "20"}},
  };
  for (const Case& c : cases) {
    UsageSummary s;
    s.chart_slots.resize(7);
    if (c.tab == UsageTab::Cost) s.chart_slots[3].cost = c.top_slot;
    else s.chart_slots[3].tokens = std::uint64_t(c.top_slot);
    const ChartData d = chart_data(s, c.tab, UsageRange::Last7Days);
    std::vector<QString> ticks;
    for (const auto& t : d.y_ticks) ticks.push_back(t.text);
    EXPECT_EQ(ticks, c.ticks) << c.top_slot;
    EXPECT_GE(d.top, c.top_slot);
  }
}

TEST(UsagePage, PlanLimitCards) {
  ::qc::test::ScopedTz tz("UTC0");
  const auto& p = metal::graphite();
  PlanLimitGroup g{"Work", "Max", {}};
  g.limits.push_back({"Current session", "normal", "5h", 74, clock::UtcTime{1'000'030, 0}, true});
  g.limits.push_back({"Weekly · all models", "warning", "Week", 75, std::nullopt, false});
  g.limits.push_back({"Weekly · Opus", "critical", std::nullopt, 12.5, std::nullopt, false});
  const auto card = plan_limit_card(g, {1'000'000, 0}, p);
  EXPECT_EQ(card.title, "Work");
  EXPECT_EQ(card.subtitle, "Max");
  ASSERT_EQ(card.rows.size(), 3);
  EXPECT_EQ(card.rows[0].color, metal::to_qcolor(p.success_text)) << "green on the page";
  EXPECT_EQ(card.rows[1].color, metal::to_qcolor(p.warning_text));
  EXPECT_EQ(card.rows[2].color, metal::to_qcolor(p.danger_text));
  EXPECT_EQ(card.rows[2].used, "13% used");
  EXPECT_TRUE(card.rows[0].active);
  EXPECT_EQ(card.rows[0].reset, "Resets in 1m · Mon, Jan 12, 13:47");
  EXPECT_TRUE(card.rows[1].reset.isEmpty());
  EXPECT_TRUE(plan_limit_card({"Empty", std::nullopt, {}}, {0, 0}, p).rows.isEmpty());
}

}  // namespace
}  // namespace qc::ui::usage
