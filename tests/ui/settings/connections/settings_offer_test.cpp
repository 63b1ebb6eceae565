// The offer of this device's shared settings: made once per host, a dialog only when the shared
// settings differ, and "Use my settings" sending the 27 shared keys only while the link is
// welcomed (otherwise nothing changes and the user is told).
#include <gtest/gtest.h>

#include <memory>

#include "fake_link.h"
#include "jobs/jobs.h"
#include "modules/module_host.h"
#include "settings/settings_environments.h"
#include "settings/settings_service.h"
#include "store/settings_edits.h"
#include "store/settings_patch.h"
#include "store/settings_store.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "ui/settings/connections/settings_offers_service.h"

namespace qc::ui::connections {
namespace {

class Recorded : public settings::SettingsEnvironments {
 public:
  std::vector<std::pair<std::optional<std::string>, SettingsPatch>> patches;
  std::vector<settings::EnvironmentEntry> environment_entries() const override { return {}; }
  void update_environment_settings(const std::optional<std::string>& environment, const SettingsPatch& patch) override {
    patches.emplace_back(environment, patch);
  }
};

class SettingsOfferTest : public ::testing::Test {
 protected:
  test::TempDir root;
  test::ScopedEnv xdg{"XDG_CONFIG_HOME", root.path().c_str()};
  jobs::Jobs jobs;
  std::unique_ptr<settings::SettingsService> service;
  modules::ModuleHost pool;
  test::FakeLink link;
  Recorded environments;
  std::unique_ptr<SettingsOfferService> offers;
  std::vector<std::pair<QString, std::unique_ptr<DialogContent>>> shown;
  std::vector<std::string> errors;

  void SetUp() override {
    settings_store::reset_for_tests();
    service = std::make_unique<settings::SettingsService>(jobs);
    service->update([](Settings& s) {
      settings_store::add_remote(s, "remote-1", "  ", "studio:47823", "k");
      s.branch_prefix = "mine/";
      s.theme_mode = ThemeMode::Light;
    });
    pool.add_shared<ConnectionsStatus>(link);
    offers = std::make_unique<SettingsOfferService>(service.get(), &pool);
    OfferWindow window;
    window.show = [this](const QString& title, DialogContent* content) { shown.emplace_back(title, content); };
    window.toast = [this](const std::string& kind, const std::string& title) {
      if (kind == "error") errors.push_back(title);
    };
    window.environments = [this] { return &environments; };
    offers->set_window(std::move(window));
  }
  void TearDown() override {
    shown.clear();
    jobs.wait_idle();
    settings_store::reset_for_tests();
  }
  HostSettingsOffer offer(Settings offered = {}) { return {"remote-1", "studio:47823", std::move(offered)}; }
  SettingsOfferDialog& dialog(std::size_t i = 0) { return static_cast<SettingsOfferDialog&>(*shown.at(i).second); }
};

TEST_F(SettingsOfferTest, EqualSharedSettingsMarkTheHostWithoutADialog) {
  Settings same = service->snapshot();
  same.theme_mode = ThemeMode::Dark;  // not shared
  offers->offer_settings(offer(same));
  EXPECT_TRUE(shown.empty());
  jobs.wait_idle();
  EXPECT_TRUE(settings_store::snapshot().remotes[0].settings_offered);
}

TEST_F(SettingsOfferTest, DifferingSettingsOpenTheDialogWithItsTextsAndButtons) {
  offers->offer_settings(offer());
  EXPECT_TRUE(settings_store::snapshot().remotes[0].settings_offered);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].first, "Use your settings on studio:47823?");
  EXPECT_EQ(dialog().intro(), "studio:47823 is connected. Its settings for new threads, worktrees and source "
                              "control differ from this device's: Branch prefix.");
  const auto buttons = dialog().buttons();
  ASSERT_EQ(buttons.size(), 2);
  EXPECT_EQ(buttons[0].id, "offer-settings-leave");
  EXPECT_EQ(buttons[0].label, "Leave as is");
  EXPECT_EQ(buttons[1].id, "offer-settings-use");
  EXPECT_EQ(buttons[1].label, "Use my settings");
  dialog().press("offer-settings-leave");
  EXPECT_TRUE(environments.patches.empty()) << "Leave as is sends nothing";
}

TEST_F(SettingsOfferTest, UseMySettingsSendsOnlyTheSharedKeysWhileTheLinkIsWelcomed) {
  offers->offer_settings(offer());
  ASSERT_EQ(shown.size(), 1u);

  for (const EnvironmentState state : {EnvironmentState::Connecting, EnvironmentState::Failed, EnvironmentState::Denied}) {
    link.snapshot.environment_states = {{"remote-1", state, ""}};
    errors.clear();
    dialog().press("offer-settings-use");
    EXPECT_TRUE(environments.patches.empty()) << int(state);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "studio:47823 isn't connected, so its settings were not changed.");
  }
  link.snapshot.environment_states = {{"remote-2", EnvironmentState::Connected, "other"}};
  dialog().press("offer-settings-use");
  EXPECT_TRUE(environments.patches.empty()) << "another host's link is not this one's";

  link.snapshot.environment_states = {{"remote-1", EnvironmentState::Connected, "studio"}};
  dialog().press("offer-settings-use");
  ASSERT_EQ(environments.patches.size(), 1u);
  const auto& [target, patch] = environments.patches[0];
  EXPECT_EQ(target, std::optional<std::string>("remote-1"));
  EXPECT_TRUE(patch.projects.empty());
  EXPECT_EQ(patch.values, environment_settings_values(service->snapshot()));
  EXPECT_EQ(patch.values.size(), 27u);
  EXPECT_EQ(patch.values["branch_prefix"], "mine/");
  EXPECT_FALSE(patch.values.contains("theme_mode")) << "a machine setting stays here";
}

TEST_F(SettingsOfferTest, WithoutAWindowTheHostIsStillMarked) {
  offers->clear_window();
  offers->offer_settings(offer());
  EXPECT_TRUE(shown.empty());
  EXPECT_TRUE(settings_store::snapshot().remotes[0].settings_offered);
}

}  // namespace
}  // namespace qc::ui::connections
