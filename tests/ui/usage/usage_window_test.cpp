// The usage page and the hub editor in an offscreen window, driven by element id like a user,
// with screenshots of each state in the dark and the light palette (in the build folder).
#include <gtest/gtest.h>

#include <QDir>
#include <QQmlContext>
#include <QQuickItem>
#include <QTest>
#include <QtQuickTest/quicktest.h>
#include <future>

#include "jobs/jobs.h"
#include "settings/settings_service.h"
#include "store/settings_store.h"
#include "support/scoped_env.h"
#include "support/scoped_tz.h"
#include "support/temp_dir.h"
#include "ui/metal/qml_scene.h"
#include "ui/metal/theme.h"
#include "ui/usage/hub_settings.h"
#include "ui/usage/usage_view.h"

namespace qc::ui::usage {
namespace {

using ::qc::usage::UsageBucket;
using ::qc::usage::UsageReport;
using ::qc::usage::UsageSources;

constexpr std::int64_t kPageNow = 1'748'779'200;  // Sun 2025-06-01 12:00 UTC

const QByteArray kScene = R"QML(
import QtQuick
import QtQuick.Window
import Quorline.Metal
import Quorline.Usage

Window {
    width: 1100; height: 2000
    color: ActivePalette.window_bg
    Column {
        x: 24; y: 16
        width: 1024
        spacing: 40
        UsagePage { width: parent.width; model: usageView }
        HubSettingsView { width: parent.width; model: hubSettings }
    }
}
)QML";

UsageBucket page_bucket(std::string source, std::string model, std::int64_t day, int hour, std::uint64_t tokens,
                   bool priced = true) {
  UsageBucket b;
  b.source = std::move(source);
  b.model = std::move(model);
  b.start = {clock::days_from_civil(2025, 6, 1) + day, hour * 3600, 0};
  b.tokens = {tokens, tokens / 3, tokens / 10, tokens * 2};
  if (priced) b.cost = ::qc::usage::CostVector{tokens * 3e-6, tokens * 5e-6, tokens * 1e-6, tokens * 6e-7};
  b.cache_savings = tokens * 5e-6;
  b.sessions = {std::uint32_t(day + 10)};
  return b;
}

UsageReport sample_report() {
  UsageReport r;
  for (int d = -80; d <= 0; d += 3) r.rows.push_back(page_bucket("Claude Rido", "claude-sonnet-4-5", d, 9, 20'000 + d * 100));
  for (int h = 0; h < 12; ++h) r.rows.push_back(page_bucket("Pi", "gpt-5", 0, h, 5000 + h * 900, false));
  r.rows.push_back(page_bucket("Hub", "claude-opus-4-1", -2, 15, 90'000));
  r.errors = {"Office hub: HTTP 401: invalid management key", "Old hub: no URL"};
  r.generated_at = {clock::days_from_civil(2025, 6, 1), 12 * 3600 + 7 * 60, 0};
  return r;
}

struct Page {
  ::qc::test::ScopedTz tz{"UTC0"};
  qc::test::TempDir root;
  qc::test::ScopedEnv xdg{"XDG_CONFIG_HOME", root.path().c_str()};
  jobs::Jobs jobs;
  std::promise<void> gate;
  std::shared_future<void> released = gate.get_future().share();
  std::unique_ptr<settings::SettingsService> service;
  std::unique_ptr<UsageView> view;
  std::unique_ptr<HubSettings> hubs;
  metal::ThemeState theme;
  std::unique_ptr<metal::testing::QmlScene> scene;

  explicit Page(bool dark) {
    settings_store::reset_for_tests();
    service = std::make_unique<settings::SettingsService>(jobs);
    UsageViewServices s;
    s.jobs = &jobs;
    s.collect = [f = released](const UsageSources&, clock::UtcTime) {
      f.wait();
      return sample_report();
    };
    s.now = [] { return clock::UtcTime{kPageNow, 0}; };
    view = std::make_unique<UsageView>(std::move(s));
    hubs = std::make_unique<HubSettings>(service.get());
    theme.set_settings({"bone", "system", "graphite"});
    theme.apply(dark);
    scene = std::make_unique<metal::testing::QmlScene>(kScene, QUrl(QStringLiteral("qrc:/test/UsageScene.qml")), &theme,
                                                       [this](QQmlEngine& engine) {
                                                         engine.rootContext()->setContextProperty("usageView", view.get());
                                                         engine.rootContext()->setContextProperty("hubSettings", hubs.get());
                                                       });
  }
  ~Page() {
    try {
      gate.set_value();
    } catch (...) {
    }
    scene.reset();
    jobs.wait_idle();
    settings_store::reset_for_tests();
  }
  void settle() {
    (void)QQuickTest::qWaitForPolish(scene->window());
    QTest::qWait(20);
  }
  bool shown(const QString& id) {
    QQuickItem* i = scene->item(id);
    return i && i->isVisible();
  }
  QString text(const QString& id) {
    QQuickItem* i = scene->item(id);
    return i ? i->property("text").toString() : QString();
  }
  void shoot(const QString& name) {
    settle();
    const QString out = QStringLiteral(QC_USAGE_SHOTS);
    QDir().mkpath(out);
    ASSERT_TRUE(scene->grab().save(out + "/" + name + (theme.palette().dark ? "-dark" : "-light") + ".png"));
  }
  void release() {
    gate.set_value();
    for (int i = 0; i < 500 && view->loading(); ++i) QTest::qWait(5);
    settle();
  }
};

void type(Page& p, const char* text) {
  for (const char* c = text; *c; ++c) QTest::keyClick(p.scene->window(), *c);
}

class UsageWindow : public ::testing::TestWithParam<bool> {};

TEST_P(UsageWindow, LoadTabsRangesProvidersAndLimits) {
  Page p(GetParam());
  ASSERT_TRUE(p.scene->ok()) << p.scene->error().toStdString();
  p.view->load({});
  p.settle();
  EXPECT_TRUE(p.shown("usage-loading"));
  EXPECT_TRUE(p.scene->item("usage-refresh")->property("disabled").toBool());
  EXPECT_EQ(p.text("usage-body-note"), "Reading the session logs…");
  p.shoot("usage-loading");
  p.release();
  EXPECT_FALSE(p.shown("usage-loading"));
  EXPECT_EQ(p.scene->item("usage-updated")->property("caption").toString(), "Updated 12:07");
  EXPECT_FALSE(p.scene->item("usage-refresh")->property("disabled").toBool());
  EXPECT_TRUE(p.shown("usage-problems"));
  EXPECT_TRUE(p.shown("usage-problem:1"));
  EXPECT_EQ(p.text("usage-headline"), p.view->headline_value());
  EXPECT_FALSE(p.text("usage-headline").isEmpty());
  p.shoot("usage-tokens-30-days");

  struct Range {
    int index;
    int points;
  };
  for (const Range r : {Range{0, 24}, Range{1, 7}, Range{2, 30}, Range{3, 90}}) {
    ASSERT_TRUE(p.scene->click(QStringLiteral("usage-range:%1").arg(r.index)));
    p.settle();
    EXPECT_EQ(p.scene->item("usage-chart")->property("points").toInt(), r.points);
  }
  ASSERT_TRUE(p.scene->click("usage-range:0"));
  ASSERT_TRUE(p.scene->click("usage-tab:0"));
  p.settle();
  EXPECT_EQ(p.text("usage-chart-title"), "Hourly cost");
  // Hover the chart: its slot's long label and value.
  QQuickItem* chart = p.scene->item("usage-chart");
  const QPointF at = chart->mapToScene(QPointF(chart->width() - 10, chart->height() / 2));
  QTest::mouseMove(p.scene->window(), (at - QPointF(30, 0)).toPoint());
  QTest::mouseMove(p.scene->window(), at.toPoint());
  p.settle();
  EXPECT_TRUE(p.shown("usage-chart-tooltip"));
  p.shoot("usage-cost-24h");

  ASSERT_TRUE(p.scene->click("usage-breakdown:1"));
  p.settle();
  EXPECT_EQ(p.scene->item("usage-breakdown-column")->property("caption").toString(), "Day");
  EXPECT_TRUE(p.shown("usage-breakdown-row:0"));

  ASSERT_TRUE(p.scene->click("usage-provider"));
  p.settle();
  ASSERT_TRUE(p.shown("usage-provider-menu:2"));
  p.shoot("usage-provider-menu");
  ASSERT_TRUE(p.scene->click("usage-provider-menu:2"));
  p.settle();
  EXPECT_EQ(p.scene->item("usage-provider")->property("label").toString(), "Pi");
  EXPECT_TRUE(p.shown("usage-source:0"));
  EXPECT_FALSE(p.shown("usage-source:1"));

  ASSERT_TRUE(p.scene->click("usage-tab:2"));
  p.settle();
  EXPECT_FALSE(p.shown("usage-provider"));
  EXPECT_FALSE(p.shown("usage-range"));
  EXPECT_FALSE(p.shown("usage-problems"));
  EXPECT_TRUE(p.shown("usage-no-limits"));
  p.view->set_limits({{"Claude Rido", "Max",
                       {{"Current session", "warning", "5h", 82, clock::UtcTime{kPageNow + 5400, 0}, true},
                        {"Weekly · all models", "normal", "Week", 30, clock::UtcTime{kPageNow + 200'000, 0}, false},
                        {"Weekly · Opus", "critical", std::nullopt, 95, std::nullopt, false}}},
                      {"Work", std::nullopt, {}}});
  p.settle();
  EXPECT_TRUE(p.shown("usage-limit-group:1"));
  EXPECT_FALSE(p.shown("usage-no-limits"));
  p.shoot("usage-limits");
}

TEST_P(UsageWindow, TheHubEditor) {
  Page p(GetParam());
  ASSERT_TRUE(p.scene->ok()) << p.scene->error().toStdString();
  EXPECT_FALSE(p.shown("hub-form"));
  ASSERT_TRUE(p.scene->click("add-hub"));
  p.settle();
  EXPECT_TRUE(p.shown("hub-form"));
  EXPECT_TRUE(p.scene->item("add-hub")->property("disabled").toBool());
  EXPECT_EQ(p.scene->window()->activeFocusItem() ? p.scene->window()->activeFocusItem()->objectName() : QString(),
            "hub-name");
  ASSERT_TRUE(p.scene->click("hub-save"));
  p.settle();
  EXPECT_EQ(p.text("hub-error"), "The hub needs a URL.");
  p.shoot("hub-editor-error");
  ASSERT_TRUE(p.scene->click("hub-url"));
  type(p, "http://127.0.0.1:8317");
  ASSERT_TRUE(p.scene->click("hub-key"));
  type(p, "secret");
  EXPECT_NE(p.text("hub-key"), "") << "typed";
  ASSERT_TRUE(p.scene->click("hub-save"));
  p.settle();
  EXPECT_FALSE(p.shown("hub-form"));
  ASSERT_TRUE(p.shown("remove-hub:0"));
  p.shoot("hub-editor-one-hub");
  ASSERT_TRUE(p.scene->click("remove-hub:0"));
  p.settle();
  EXPECT_FALSE(p.shown("remove-hub:0"));
  EXPECT_TRUE(settings_store::usage_hubs().empty());
}

INSTANTIATE_TEST_SUITE_P(Palettes, UsageWindow, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Dark" : "Light"; });

}  // namespace
}  // namespace qc::ui::usage
