// The summary of a range: its slots and labels, what counts in it, the lines per source, model
// and day with their costs, and the totals.
#include <gtest/gtest.h>

#include "usage/summary.h"

namespace qc::usage {
namespace {

using clock::days_from_civil;
using clock::LocalDateTime;

const std::int64_t kToday = days_from_civil(2025, 6, 10);  // a Tuesday
const LocalDateTime kNow{kToday, 14 * 3600 + 37 * 60, 0};

UsageBucket bucket(std::string source, std::string model, LocalDateTime start, std::uint64_t tokens,
                   std::optional<double> cost, std::set<std::uint32_t> sessions = {}) {
  UsageBucket b;
  b.source = std::move(source);
  b.model = std::move(model);
  b.start = start;
  b.tokens = {tokens, 0, 0, 0};
  if (cost) b.cost = CostVector{*cost, 0, 0, 0};
  b.sessions = std::move(sessions);
  return b;
}

TEST(SummarizeUsage, SlotsOfEveryRange) {
  struct Case {
    UsageRange range;
    std::size_t count;
    const char* first_label;
    const char* first_title;
    const char* last_label;
  };
  const Case cases[] = {
      {UsageRange::Past24Hours, 24, "15:00", "Mon, Jun 9, 15:00", "14:00"},
      {UsageRange::Last7Days, 7, "Jun 4", "Wed, Jun 4", "Jun 10"},
      {UsageRange::Last30Days, 30, "May 12", "Mon, May 12", "Jun 10"},
      {UsageRange::Last90Days, 90, "Mar 13", "Thu, Mar 13", "Jun 10"},
  };
  for (const Case& c : cases) {
    const UsageSummary s = summarize_usage({}, c.range, std::nullopt, kNow);
    ASSERT_EQ(s.chart_slots.size(), c.count);
    EXPECT_EQ(s.chart_slots.front().label, c.first_label);
    EXPECT_EQ(s.chart_slots.front().title, c.first_title);
    EXPECT_EQ(s.chart_slots.back().label, c.last_label);
    for (const auto& slot : s.chart_slots) EXPECT_EQ(slot.tokens, 0u);
    EXPECT_TRUE(s.sources.empty() && s.models.empty() && s.days.empty());
    EXPECT_EQ(s.sessions, 0u);
  }
}

TEST(SummarizeUsage, WhatCountsAndWhere) {
  UsageReport r;
  const LocalDateTime start{kToday - 1, 15 * 3600, 0};
  r.rows = {
      bucket("A", "m1", {kToday - 1, 14 * 3600, 0}, 1000, 9.0, {7}),  // the hour before the range
      bucket("A", "m1", start, 10, 1.5, {0}),
      bucket("B", "m1", start, 20, std::nullopt, {0}),
      bucket("A", "m2", {kToday, 14 * 3600, 0}, 40, 2.0, {0, 1}),
      bucket("B", "m2", {kToday + 1, 0, 0}, 5, 0.25, {2}),  // later than the last slot
  };
  const UsageSummary s = summarize_usage(r, UsageRange::Past24Hours, std::nullopt, kNow);
  EXPECT_EQ(s.chart_slots[0].tokens, 30u);
  EXPECT_DOUBLE_EQ(s.chart_slots[0].cost, 1.5);
  EXPECT_EQ(s.chart_slots[23].tokens, 40u) << "today's 14:00 is the last slot";
  EXPECT_EQ(s.input, 75u);
  EXPECT_DOUBLE_EQ(s.cost_input, 3.75);
  EXPECT_EQ(s.unpriced_tokens, 20u);
  EXPECT_EQ(s.sessions, 3u) << "0, 1 and 2; the hour before does not count";
  ASSERT_EQ(s.sources.size(), 2u);
  EXPECT_EQ(s.sources[0].source, "A");
  EXPECT_EQ(s.sources[0].tokens, 50u);
  EXPECT_EQ(s.sources[0].sessions, 2u);
  EXPECT_DOUBLE_EQ(s.sources[0].cost, 3.5);
  EXPECT_EQ(s.sources[1].source, "B");
  EXPECT_DOUBLE_EQ(s.sources[1].cost, 0.25);
  ASSERT_EQ(s.models.size(), 2u);
  EXPECT_EQ(s.models[0].name, "m2");
  EXPECT_EQ(s.models[0].tokens, 45u);
  EXPECT_EQ(s.models[1].name, "m1");
  EXPECT_EQ(s.models[1].cost, 1.5) << "a bucket without cost adds tokens only";
  ASSERT_EQ(s.days.size(), 3u);
  EXPECT_EQ(s.days[0].name, "Wed, Jun 11");
  EXPECT_EQ(s.days[2].name, "Mon, Jun 9");

  const UsageSummary b = summarize_usage(r, UsageRange::Last7Days, std::string("B"), kNow);
  ASSERT_EQ(b.sources.size(), 1u);
  EXPECT_EQ(b.sources[0].source, "B");
  EXPECT_EQ(b.input, 25u);
  EXPECT_EQ(b.chart_slots[5].tokens, 20u) << "yesterday";
  EXPECT_EQ(b.chart_slots[6].tokens, 0u);
  ASSERT_EQ(b.models.size(), 2u);
  EXPECT_FALSE(b.models[0].cost) << "a model whose buckets all lack a cost has none";
  EXPECT_EQ(summarize_usage(r, UsageRange::Last7Days, std::string("A "), kNow).input, 0u) << "byte for byte";

  UsageReport week;
  week.rows = {bucket("A", "m", {kToday - 6, 0, 0}, 3, 1.0, {4}), bucket("A", "m", {kToday - 7, 23 * 3600, 0}, 9, 1.0, {4}),
               bucket("A", "m", {kToday - 2, 5 * 3600, 0}, 4, 1.0, {4})};
  const UsageSummary w = summarize_usage(week, UsageRange::Last7Days, std::nullopt, kNow);
  EXPECT_EQ(w.chart_slots[0].tokens, 3u) << "six days ago is slot 0";
  EXPECT_EQ(w.input, 7u);
  EXPECT_EQ(w.sessions, 1u) << "one session over several days";
}

TEST(SummarizeUsage, EqualLinesKeepTheirFirstOrder) {
  UsageReport r;
  r.rows = {bucket("X", "b", {kToday, 0, 0}, 5, 1.0), bucket("Y", "a", {kToday, 0, 0}, 5, 1.0),
            bucket("Z", "c", {kToday, 3600, 0}, 9, std::nullopt)};
  const UsageSummary s = summarize_usage(r, UsageRange::Last30Days, std::nullopt, kNow);
  ASSERT_EQ(s.models.size(), 3u);
  EXPECT_EQ(s.models[0].name, "c");
  EXPECT_EQ(s.models[1].name, "b");
  EXPECT_EQ(s.models[2].name, "a");
  EXPECT_EQ(s.sources[1].source, "X");
}

}  // namespace
}  // namespace qc::usage
