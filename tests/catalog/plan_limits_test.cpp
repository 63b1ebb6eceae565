// Plan-limit rows of the usage bar and the usage page's plan cards.
#include <gtest/gtest.h>

#include "catalog/plan_limits.h"
#include "catalog/usage_plan_cards.h"
#include "catalog_fixture.h"

namespace qc::catalog {
namespace {

using namespace test;

TEST(ReadLimitRow, LabelsWindowsAndSeverity) {
  struct Case {
    const char* limit;
    const char* label;
    std::optional<std::string> window;
    const char* severity;
    bool active;
  };
  const Case cases[] = {
      {R"({"percent":80,"kind":"five_hour"})", "Five hour", "5h", "warning", false},
      {R"({"percent":10,"kind":"weekly_sonnet","scope":{"model":{"display_name":"Sonnet"}}})", "Weekly · Sonnet",
       std::nullopt, "normal", false},
      {R"({"percent":90,"kind":"daily_requests","scope":{"surface":"Opus"}})", "Daily requests · Opus", std::nullopt,
       "critical", false},
      {R"({"percent":1.5,"kind":"weekly_all","is_active":true})", "Weekly · all models", "Week", "normal", true},
      {R"({"percent":1,"kind":"session","severity":"odd"})", "Current session", "5h", "odd", false},
      {R"({"percent":1})", "Limit", std::nullopt, "normal", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.limit);
    const auto row = read_limit_row(parse(c.limit));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->label, c.label);
    EXPECT_EQ(row->short_label, c.window);
    EXPECT_EQ(row->severity, c.severity);
    EXPECT_EQ(row->active, c.active);
  }
  EXPECT_FALSE(read_limit_row(parse(R"({"percent":"80"})")));
  EXPECT_EQ(humanize_limit_kind("weekly_opus"), "Weekly opus");
}

TEST(ReadLimitRow, ResetTimes) {
  const auto ms = read_limit_row(parse(R"({"percent":1,"resets_at":1700000000000})"));
  ASSERT_TRUE(ms->resets_at);
  EXPECT_EQ(*ms->resets_at, (clock::UtcTime{1700000000, 0}));
  const auto text = read_limit_row(parse(R"({"percent":1,"resets_at":"2026-01-02T03:04:05+02:00"})"));
  ASSERT_TRUE(text->resets_at);
  EXPECT_EQ(*text->resets_at, *clock::parse_rfc3339("2026-01-02T01:04:05Z"));
  EXPECT_FALSE(read_limit_row(parse(R"({"percent":1,"resets_at":"soon"})"))->resets_at);
}

TEST(PlanLimitRows, BySource) {
  auto claude = new_catalog_entry(instance("claude"));
  std::vector<CatalogEntry> entries{claude};
  using Note = PlanLimitRows::Note;
  EXPECT_EQ(std::get<Note>(plan_limit_rows(UsageBar::Off, "claude", entries, {}).value), Note{""});
  // Enabled and never probed: pending; once probed without usage: the note.
  EXPECT_TRUE(
      std::holds_alternative<PlanLimitRows::Pending>(plan_limit_rows(UsageBar::Claude, "x", entries, {}).value));
  entries[0].probed_at = 1;
  EXPECT_EQ(std::get<Note>(plan_limit_rows(UsageBar::Claude, "x", entries, {}).value).text,
            "Claude reports no plan limits for this login.");
  EXPECT_EQ(std::get<Note>(plan_limit_rows(UsageBar::Claude, "x", {}, {}).value).text,
            "Claude reports no plan limits for this login.");

  entries[0].usage = parse(R"({"rate_limits":{"five_hour":{"utilization":76,"resets_at":"2026-01-01T00:00:00Z"},
                                                "seven_day":{"utilization":"x"},"seven_day_opus":{"utilization":95}}})");
  auto rows = std::get<std::vector<PlanLimit>>(plan_limit_rows(UsageBar::Claude, "other", entries, {}).value);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].label, "Current session");
  EXPECT_EQ(rows[0].severity, "warning");
  EXPECT_TRUE(rows[0].resets_at);
  EXPECT_EQ(rows[1].label, "Weekly · Opus");
  EXPECT_EQ(rows[1].severity, "critical");
  // A second instance with usage is chosen by its id; "limits" wins over the windows.
  auto second = new_catalog_entry(instance("work"));
  second.usage = parse(R"({"limits":[{"percent":5,"kind":"session"},{"nope":1}],"five_hour":{"utilization":1}})");
  entries.push_back(second);
  rows = std::get<std::vector<PlanLimit>>(plan_limit_rows(UsageBar::Claude, "work", entries, {}).value);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].label, "Current session");
  entries[1].usage = parse("[1]");
  EXPECT_TRUE(std::get<std::vector<PlanLimit>>(plan_limit_rows(UsageBar::Claude, "work", entries, {}).value).empty());

  EXPECT_TRUE(std::holds_alternative<PlanLimitRows::Pending>(plan_limit_rows(UsageBar::Codex, "", {}, {}).value));
  EXPECT_EQ(std::get<Note>(plan_limit_rows(UsageBar::Codex, "", {}, UsageBarState{{}, "offline"}).value).text,
            "offline");
  UsageBarState codex{std::vector<PlanLimit>{{"L", "normal", {}, 3, {}, false}}, "stale"};
  EXPECT_EQ(std::get<std::vector<PlanLimit>>(plan_limit_rows(UsageBar::Codex, "", {}, codex).value).size(), 1u);
}

TEST(UsagePlanCards, PlanTextAndRows) {
  const auto cards = usage_plan_cards({{"me", parse(R"({"subscription_type":"max","five_hour":{"utilization":3}})")},
                                       {"empty", parse(R"({"subscription_type":""})")},
                                       {"number", parse(R"({"subscription_type":4})")}});
  ASSERT_EQ(cards.size(), 3u);
  EXPECT_EQ(cards[0].label, "me");
  EXPECT_EQ(cards[0].plan, "Max");
  ASSERT_EQ(cards[0].rows.size(), 1u);
  EXPECT_EQ(cards[0].rows[0].short_label, "5h");
  EXPECT_EQ(cards[1].plan, "Plan");
  EXPECT_FALSE(cards[2].plan);
}

}  // namespace
}  // namespace qc::catalog
