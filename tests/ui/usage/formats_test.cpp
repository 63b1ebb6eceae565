// The usage page's number texts, each as a table.
#include <gtest/gtest.h>

#include <cmath>

#include "support/scoped_tz.h"
#include "ui/usage/usage_formats.h"

namespace qc::ui::usage {
namespace {

TEST(UsageFormats, Money) {
  const std::pair<double, const char*> cases[] = {
      {0, "$0.00"},        {0.004, "<$0.01"},          {0.009, "<$0.01"},       {0.01, "$0.01"},
      {0.125, "$0.13"},    {1234.5, "$1,234.50"},      {1234567.891, "$1,234,567.89"}, {-3, "$0.00"},
      {std::nan(""), "$0.00"}, {1e30, "$184,467,440,737,095,516.15"},
  };
  for (const auto& [amount, text] : cases) EXPECT_EQ(format_usd(amount), text) << amount;
}

TEST(UsageFormats, CompactCounts) {
  const std::pair<double, const char*> cases[] = {
      {0, "0"},           {999, "999"},          {1'000, "1.00K"},        {1'234, "1.23K"},   {12'345, "12.3K"},
      {123'456, "123K"},  {9'999, "10.00K"},     {999'999, "1000K"},      {1'500'000, "1.50M"},
      {2'000'000'000, "2.00B"}, {-5, "0"},      {std::nan(""), "0"},     {999.9, "999"},
  };
  for (const auto& [count, text] : cases) EXPECT_EQ(format_tokens(count), text) << count;
  EXPECT_EQ(format_value(UsageTab::Cost, 2), "$2.00");
  EXPECT_EQ(format_value(UsageTab::Tokens, 2), "2");
}

TEST(UsageFormats, SessionsSharesAndUse) {
  EXPECT_EQ(sessions_text(1), "1 session");
  EXPECT_EQ(sessions_text(0), "0 sessions");
  EXPECT_EQ(sessions_text(12), "12 sessions");
  EXPECT_EQ(share_text(share_of(423, 1000)), "42.3%");
  EXPECT_EQ(share_text(share_of(5, 0)), "0.0%");
  EXPECT_EQ(share_text(share_of(7, 5)), "100.0%");
  EXPECT_EQ(share_text(share_of(-1, 5)), "0.0%");
  EXPECT_EQ(used_text(12.5), "13% used") << "halves away from zero, unlike the bar's popover";
  EXPECT_EQ(used_text(74.4), "74% used");
  EXPECT_EQ(used_text(std::nan("")), "0% used");
}

TEST(UsageFormats, RangesAndCharts) {
  using R = ::qc::usage::UsageRange;
  EXPECT_EQ(range_label(R::Past24Hours), "Past 24h");
  EXPECT_EQ(range_label(R::Last90Days), "90 days");
  EXPECT_EQ(chart_title(UsageTab::Tokens, R::Past24Hours), "Hourly processed tokens");
  EXPECT_EQ(chart_title(UsageTab::Cost, R::Last90Days), "Daily cost");
  EXPECT_EQ(chart_title(UsageTab::Cost, R::Past24Hours), "Hourly cost");
  EXPECT_EQ(chart_title(UsageTab::Tokens, R::Last7Days), "Daily processed tokens");
  const int settings[] = {chart_label_setting(R::Past24Hours), chart_label_setting(R::Last7Days),
                          chart_label_setting(R::Last30Days), chart_label_setting(R::Last90Days)};
  EXPECT_EQ(std::vector<int>(std::begin(settings), std::end(settings)), (std::vector<int>{6, 7, 6, 7}));
}

TEST(UsageFormats, ResetLinesOfThePage) {
  ::qc::test::ScopedTz tz("UTC0");
  const clock::UtcTime now{1'748'779'200, 0};  // Sun, Jun 1 2025, 12:00
  struct Case {
    std::int64_t in;
    const char* text;
  };
  const Case cases[] = {{30, "Resets in 1m · Sun, Jun 1, 12:00"},   {-60, "Reset Sun, Jun 1, 11:59"},
                        {0, "Reset Sun, Jun 1, 12:00"},             {3600, "Resets in 1h 0m · Sun, Jun 1, 13:00"},
                        {90'000, "Resets in 1d 1h · Mon, Jun 2, 13:00"}};
  for (const Case& c : cases) EXPECT_EQ(page_reset_text({now.seconds + c.in, 0}, now), c.text) << c.in;
}

}  // namespace
}  // namespace qc::ui::usage
