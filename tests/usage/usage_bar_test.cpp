// The usage bar's app-wide state: the 180 s pace of the Codex reading on a fake clock, one reading
// at a time, what a failure keeps, and the Claude instance whose probe is due.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <future>

#include "catalog/catalog_entry.h"
#include "jobs/jobs.h"
#include "usage/usage_bar_service.h"

namespace qc::usage {
namespace {

using Clock = std::chrono::steady_clock;
using Limits = Result<std::vector<catalog::PlanLimit>>;

struct Bar {
  jobs::Jobs jobs;
  Clock::time_point now = Clock::time_point() + std::chrono::hours(1);
  int readings = 0;
  std::function<Limits()> answer = [] { return Limits(std::vector<catalog::PlanLimit>{}); };
  std::vector<std::filesystem::path> pi_dirs;
  std::unique_ptr<UsageBarService> service;

  Bar() {
    UsageBarServices s;
    s.jobs = &jobs;
    s.usage_bar = [] { return UsageBar::Codex; };
    s.now = [this] { return now; };
    s.wall_ms = [] { return std::int64_t(0); };
    s.codex_request = [this](std::vector<std::filesystem::path> dirs) {
      pi_dirs = dirs;
      return CodexLimitsRequest{};
    };
    s.read_codex = [this](const CodexLimitsRequest&) { return answer(); };
    service = std::make_unique<UsageBarService>(std::move(s));
  }
  // Runs a refresh and delivers its result.
  void refresh() {
    service->refresh();
    jobs.wait_idle();
  }
};

catalog::PlanLimit limit(double used) { return {"5-hour limit", "normal", "5h", used, std::nullopt, false}; }

TEST(UsageBarService, ReadsCodexAtMostEvery180Seconds) {
  Bar bar;
  bar.answer = [&] {
    ++bar.readings;
    return Limits(std::vector<catalog::PlanLimit>{limit(bar.readings)});
  };
  EXPECT_FALSE(bar.service->state()) << "nothing before the first refresh";
  bar.refresh();
  ASSERT_TRUE(bar.service->state());
  EXPECT_EQ(bar.readings, 1);
  EXPECT_FALSE(bar.service->state()->fetching);
  EXPECT_EQ(bar.service->state()->fetched_at, bar.now);
  EXPECT_EQ(bar.pi_dirs.size(), 1u) << "no Pi instance: the default agent folder";
  bar.now += std::chrono::seconds(179);
  bar.refresh();
  EXPECT_EQ(bar.readings, 1);
  bar.now += std::chrono::seconds(1);
  bar.refresh();
  EXPECT_EQ(bar.readings, 2);
  EXPECT_EQ((*bar.service->state()->limits)[0].used_percent, 2);
}

TEST(UsageBarService, OneReadingAtATime) {
  Bar bar;
  std::promise<void> release;
  auto released = release.get_future().share();
  bar.answer = [&, released] {
    ++bar.readings;
    released.wait();
    return Limits(std::vector<catalog::PlanLimit>{limit(1)});
  };
  bar.service->refresh();
  EXPECT_TRUE(bar.service->state()->fetching);
  bar.now += std::chrono::hours(1);
  bar.service->refresh();  // under way: nothing more starts
  release.set_value();
  bar.jobs.wait_idle();
  EXPECT_EQ(bar.readings, 1);
  EXPECT_FALSE(bar.service->state()->fetching);
}

TEST(UsageBarService, AFailureKeepsTheLastLimits) {
  Bar bar;
  bar.refresh();
  bar.answer = [] { return Limits(std::vector<catalog::PlanLimit>{limit(7)}); };
  bar.now += std::chrono::minutes(3);
  bar.refresh();
  bar.answer = [] { return Limits(Failure("HTTP 401: token expired")); };
  bar.now += std::chrono::minutes(3);
  int changes = 0;
  QObject::connect(bar.service.get(), &UsageBarService::changed, [&] { ++changes; });
  bar.refresh();
  EXPECT_EQ(changes, 1);
  const auto& state = *bar.service->state();
  ASSERT_TRUE(state.limits);
  EXPECT_EQ((*state.limits)[0].used_percent, 7);
  EXPECT_EQ(state.error, "HTTP 401: token expired");
  bar.answer = [] { return Limits(std::vector<catalog::PlanLimit>{}); };
  bar.now += std::chrono::minutes(3);
  bar.refresh();
  EXPECT_FALSE(bar.service->state()->error) << "a success clears the error";
}

TEST(UsageBarService, AReadingThatThrowsStillEnds) {
  Bar bar;
  bar.answer = []() -> Limits { throw std::runtime_error("disk gone"); };
  bar.refresh();
  const auto& state = *bar.service->state();
  EXPECT_FALSE(state.fetching);
  EXPECT_TRUE(state.fetched_at);
  EXPECT_EQ(state.error, "Codex limits could not be read: disk gone");
}

TEST(ClaudeProbeDue, TheFirstEnabledClaudeWhenStale) {
  auto entry = [](std::string id, Provider kind, bool enabled, std::optional<std::int64_t> probed) {
    catalog::CatalogEntry e;
    e.instance.id = std::move(id);
    e.instance.kind = kind;
    e.instance.enabled = enabled;
    e.probed_at = probed;
    return e;
  };
  const std::int64_t now = 1'000'000'000;
  struct Case {
    std::vector<catalog::CatalogEntry> entries;
    std::optional<std::string> want;
    const char* what;
  };
  const Case cases[] = {
      {{entry("pi", Provider::Pi, true, {}), entry("off", Provider::Claude, false, {}), entry("c", Provider::Claude, true, {})},
       "c", "never probed"},
      {{entry("c", Provider::Claude, true, now - 179'999)}, std::nullopt, "179 s ago"},
      {{entry("c", Provider::Claude, true, now - 180'000)}, "c", "180 s ago"},
      {{entry("c", Provider::Claude, true, now + 5'000)}, "c", "a clock that went backwards"},
      {{entry("c", Provider::Claude, true, now - 10), entry("d", Provider::Claude, true, {})}, std::nullopt,
       "only the first counts"},
      {{}, std::nullopt, "no Claude"},
  };
  for (const Case& c : cases) EXPECT_EQ(claude_probe_due(c.entries, now), c.want) << c.what;
}

}  // namespace
}  // namespace qc::usage
