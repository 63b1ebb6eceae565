// The usage page's view model without a window: loads that replace one another, a collection
// that fails as a whole, the provider choice across reports, the summary's cache, and the chart.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>

#include <QCoreApplication>
#include <QSignalSpy>
#include <future>
#include <thread>

#include "jobs/jobs.h"
#include "support/scoped_tz.h"
#include "ui/usage/usage_view.h"

namespace qc::ui::usage {
namespace {

using ::qc::usage::UsageBucket;
using ::qc::usage::UsageReport;
using ::qc::usage::UsageSources;

constexpr std::int64_t kNow = 1'748'779'200;  // 2025-06-01T12:00:00Z

UsageBucket bucket(std::string source, std::uint64_t tokens, std::int64_t day_offset = 0) {
  UsageBucket b;
  b.source = std::move(source);
  b.model = "claude-sonnet-4-5";
  b.start = {clock::days_from_civil(2025, 6, 1) + day_offset, 9 * 3600, 0};
  b.tokens.input = tokens;
  b.cost = ::qc::usage::CostVector{tokens * 3e-6, 0, 0, 0};
  b.sessions = {0};
  return b;
}

UsageReport report_of(std::vector<UsageBucket> rows, std::vector<std::string> errors = {}) {
  UsageReport r;
  r.rows = std::move(rows);
  r.errors = std::move(errors);
  r.generated_at = {clock::days_from_civil(2025, 6, 1), 14 * 3600 + 5 * 60, 0};
  return r;
}

struct View {
  ::qc::test::ScopedTz tz{"UTC0"};
  jobs::Jobs jobs;
  std::function<UsageReport(const UsageSources&)> collect = [](const UsageSources&) { return report_of({}); };
  std::vector<clock::UtcTime> asked_since;
  UsageView view{[this] {
    UsageViewServices s;
    s.jobs = &jobs;
    s.collect = [this](const UsageSources& sources, clock::UtcTime since) {
      asked_since.push_back(since);
      return collect(sources);
    };
    s.now = [] { return clock::UtcTime{kNow, 0}; };
    return s;
  }()};
  void settle() { jobs.wait_idle(); }
};

TEST(UsageViewLoad, FirstLoadReadsThenShowsTheTime) {
  View v;
  EXPECT_FALSE(v.view.refresh_enabled()) << "no sources yet";
  v.view.reload();  // does nothing
  EXPECT_FALSE(v.view.loading());
  EXPECT_EQ(v.view.body_note(), "Nothing read yet.");
  std::promise<void> go;
  auto gate = go.get_future().share();
  v.collect = [gate](const UsageSources&) {
    gate.wait();
    return report_of({bucket("Claude Rido", 100)});
  };
  v.view.load({});
  EXPECT_TRUE(v.view.loading());
  EXPECT_FALSE(v.view.refresh_enabled());
  EXPECT_EQ(v.view.body_note(), "Reading the session logs…");
  EXPECT_EQ(v.view.updated_text(), "");
  go.set_value();
  v.settle();
  EXPECT_FALSE(v.view.loading());
  EXPECT_TRUE(v.view.refresh_enabled());
  EXPECT_EQ(v.view.updated_text(), "Updated 14:05");
  EXPECT_EQ(v.view.body_note(), "");
  ASSERT_EQ(v.asked_since.size(), 1u);
  EXPECT_EQ(v.asked_since[0].seconds, kNow - 12 * 3600 - 89 * 86400) << "always 90 days, whatever the range";
}

TEST(UsageViewLoad, TheNewestLoadWins) {
  View v;
  std::promise<void> first_go;
  auto first_gate = first_go.get_future().share();
  std::atomic<int> calls = 0;
  v.collect = [&, first_gate](const UsageSources&) {
    if (++calls == 1) {
      first_gate.wait();
      return report_of({bucket("Old", 1)});
    }
    return report_of({bucket("New", 2)});
  };
  const auto wait_until = [](const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < end) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  };
  v.view.load({});
  // The first collection is under way (the jobs may start in either order) before the second.
  wait_until([&] { return calls.load() >= 1; });
  v.view.reload();  // Refresh twice: a second collection starts at once
  wait_until([&] { return bool(v.view.report()); });
  ASSERT_TRUE(v.view.report()) << "the second load's report";
  EXPECT_FALSE(v.view.loading());
  first_go.set_value();
  v.settle();
  ASSERT_TRUE(v.view.report());
  EXPECT_EQ(v.view.report()->rows[0].source, "New");
  EXPECT_FALSE(v.view.loading());
}

TEST(UsageViewLoad, ACollectionThatFailsStillEnds) {
  View v;
  v.collect = [](const UsageSources&) -> UsageReport { throw std::runtime_error("out of memory"); };
  v.view.load({});
  v.settle();
  EXPECT_FALSE(v.view.loading());
  EXPECT_TRUE(v.view.refresh_enabled());
  EXPECT_EQ(v.view.problems(), QStringList{"The usage could not be read: out of memory"});
}

TEST(UsageViewControls, ProvidersProblemsAndTheSummaryCache) {
  View v;
  v.view.apply_report(report_of({bucket("Claude Rido", 100), bucket("Pi", 50, -1)}, {"Hub: HTTP 401: no", "Other: no URL"}));
  EXPECT_EQ(v.view.problems().size(), 2);
  const auto menu = v.view.provider_menu();
  ASSERT_EQ(menu.size(), 3);
  EXPECT_TRUE(menu[0].checked);
  EXPECT_TRUE(menu[1].separator_before);
  v.view.chooseProvider(2);
  EXPECT_EQ(v.view.provider_label(), "Pi");
  EXPECT_TRUE(v.view.provider_menu()[2].checked);
  EXPECT_EQ(v.view.headline_value(), "50") << "Tokens is the first tab";
  const UsageSummary* cached = &v.view.summary();
  v.view.setTab(0);
  EXPECT_EQ(&v.view.summary(), cached) << "switching between Cost and Tokens keeps the summary";
  EXPECT_EQ(v.view.headline_caption(), "Total cost");
  v.view.setTab(2);
  EXPECT_TRUE(v.view.problems().isEmpty()) << "the Limits tab shows no problems";
  v.view.setTab(1);
  v.view.setRange(0);
  EXPECT_FALSE(v.view.summary_cached()) << "a range change drops it";
  EXPECT_EQ(v.view.headline_value(), "0") << "yesterday's Pi usage is out of the past 24 hours";
  // A new report without that source: back to all providers.
  v.view.apply_report(report_of({bucket("Claude Rido", 7)}));
  EXPECT_EQ(v.view.provider_label(), "All providers");
  EXPECT_EQ(v.view.provider_menu().size(), 2);
}

TEST(UsageViewChart, PointsHoverAndAKeyPerTabAndRange) {
  View v;
  v.view.apply_report(report_of({bucket("Claude Rido", 1000)}));
  v.view.setRange(1);
  v.view.setChartSize(600, 180);
  EXPECT_EQ(v.view.chart_point_count(), 7);
  const auto line = v.view.chart_line();
  ASSERT_EQ(line.size(), 7);
  EXPECT_EQ(line.front().x(), 0);
  EXPECT_EQ(line.back().x(), 600);
  EXPECT_LT(line.back().y(), 180) << "today's usage rises above the floor";
  EXPECT_EQ(line.front().y(), 180);
  EXPECT_EQ(v.view.chart_area().size(), 10);
  QSignalSpy chart(&v.view, &UsageView::chartChanged);
  v.view.hoverChart(598);
  EXPECT_EQ(v.view.hovered_slot(), 6);
  EXPECT_EQ(v.view.hover_title(), "Sun, Jun 1");
  EXPECT_EQ(v.view.hover_value(), "1.00K");
  v.view.leaveChart();
  EXPECT_EQ(v.view.hovered_slot(), -1);
  EXPECT_GE(chart.count(), 2);
  v.view.setRange(3);
  EXPECT_EQ(v.view.chart_point_count(), 90);
  EXPECT_EQ(v.view.chart_title(), "Daily processed tokens");
  EXPECT_EQ(v.view.range_label(), "90 days");
}

}  // namespace
}  // namespace qc::ui::usage
