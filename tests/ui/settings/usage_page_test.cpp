// The Usage page in the settings window: its one section is the usage view, which collects each
// time the page is shown, and the hub editor the window keeps for the Providers page.
#include <gtest/gtest.h>

#include "catalog/catalog.h"
#include "support/event_pump.h"
#include "settings_fixture.h"
#include "store/settings_edits.h"
#include "ui/usage/hub_settings.h"
#include "ui/usage/usage_settings_page.h"
#include "ui/usage/usage_view.h"

namespace qc::ui {
namespace {

using testing::SettingsFixture;

TEST_F(SettingsFixture, ShowingTheUsagePageCollects) {
  auto usage_view = [&]() -> usage::UsageView& {
    return static_cast<usage::UsageSettingsPage*>(view->page_object("usage"))->view();
  };
  view->open();
  EXPECT_FALSE(usage_view().report()) << "nothing before the page shows";
  view->showPage("usage");
  EXPECT_TRUE(view->placeholder().isEmpty());
  ASSERT_EQ(view->section_list().count(), 1);
  EXPECT_EQ(view->section_list().data(view->section_list().index(0), SettingsSectionList::ContentRole).toString(),
            "usage-page");
  // The window's jobs collect; the report comes back on this thread.
  ASSERT_TRUE(test::pump_until([&] { return usage_view().has_report(); }, 10000)) << "collected";
  EXPECT_TRUE(usage_view().refresh_enabled());
  view->showPage("general");
  view->close();
  view->open_page(QStringLiteral("Usage"));
  EXPECT_TRUE(test::pump_until([&] { return usage_view().has_report(); }, 10000));
  const auto hubs = view->page_parts("providers");
  ASSERT_EQ(hubs.size(), 1u) << "the hub editor on the Providers page";
  EXPECT_NE(hubs[0]->view_model(QStringLiteral("usage-providers")), nullptr);
}

TEST(UsagePlanGroups, OneCardPerClaudeAccountWithLimits) {
  catalog::CatalogEntry claude, work, pi;
  claude.instance.kind = Provider::Claude;
  claude.instance.name = "";
  claude.usage = *json::read(R"({"subscription_type":"max","five_hour":{"utilization":40}})").value;
  work.instance.kind = Provider::Claude;
  work.instance.name = "Work";
  work.instance.home = "/w";
  pi.instance.kind = Provider::Pi;
  const auto groups = usage::usage_plan_groups({claude, pi, work});
  ASSERT_EQ(groups.size(), 1u) << "only the accounts that reported limits";
  EXPECT_EQ(groups[0].title, "Claude Rido");
  EXPECT_EQ(groups[0].subtitle, "Max");
  ASSERT_EQ(groups[0].limits.size(), 1u);
  EXPECT_EQ(groups[0].limits[0].label, "Current session");
}

}  // namespace
}  // namespace qc::ui
