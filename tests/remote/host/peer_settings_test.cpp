#include <gtest/gtest.h>

#include <fstream>

#include "jobs/jobs.h"
#include "remote/host/peer_settings.h"
#include "settings/settings_service.h"
#include "store/settings_store.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace qc::remote {
namespace {

class PeerSettings : public ::testing::Test {
 protected:
  test::TempDir root;
  test::ScopedEnv config{"XDG_CONFIG_HOME", (root.path() / "config").c_str()};
  test::ScopedEnv data{"XDG_DATA_HOME", (root.path() / "data").c_str()};
  jobs::Jobs jobs;
  settings::SettingsService service{jobs};

  static SettingsPatch patch(const char* values, std::map<std::string, json::Value> projects = {}) {
    SettingsPatch p;
    p.values = *json::read(values).value;
    p.projects = std::move(projects);
    return p;
  }
};

TEST_F(PeerSettings, OnlySharedKeysAndProjectKeysAreWritten) {
  service.update([](Settings& s) {
    s.remote_key = "host-key";
    s.remote_port = 40000;
    s.project_overrides["/p"] = *json::read(R"({"branch_prefix":"keep","default_model":"drop-me"})").value;
  });
  const Settings before = service.snapshot();
  const QStringList keys = apply_patch_from_peer(
      service, patch(R"({"branch_prefix":"peer","inactive_days":9,"remote_key":"stolen","remote_port":1,
                        "remote_server":true,"theme_mode":"dark"})",
                     {{"/p", *json::read(R"({"default_model":null,"text_model":"t","remote_key":"x"})").value}}));
  const Settings after = service.snapshot();
  EXPECT_EQ(after.branch_prefix, "peer");
  EXPECT_EQ(after.inactive_days, 9u);
  // The link's own settings and the machine's look are not the peer's to change.
  EXPECT_EQ(after.remote_key, "host-key");
  EXPECT_EQ(after.remote_port, 40000);
  EXPECT_EQ(after.remote_server, before.remote_server);
  EXPECT_EQ(after.theme_mode, before.theme_mode);
  EXPECT_EQ(json::write_compact(after.project_overrides.at("/p")), R"({"branch_prefix":"keep","text_model":"t"})");
  EXPECT_TRUE(keys.contains("branch_prefix"));
  EXPECT_TRUE(keys.contains("project_overrides"));
  EXPECT_FALSE(keys.contains("remote_key"));
  jobs.wait_idle();
  // Saved: settings.json below the config folder holds the peer's value.
  bool saved = false;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root.path() / "config"))
    if (e.path().filename() == "settings.json") {
      std::ifstream in(e.path());
      const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      saved = text.find("\"peer\"") != std::string::npos && text.find("stolen") == std::string::npos;
    }
  EXPECT_TRUE(saved);
}

TEST_F(PeerSettings, ARefusedValueDropsTheValuesAndAnEqualPatchChangesNothing) {
  const Settings before = service.snapshot();
  EXPECT_TRUE(apply_patch_from_peer(service, patch(R"({"branch_prefix":"x","inactive_days":"many"})")).isEmpty());
  EXPECT_EQ(service.snapshot().branch_prefix, before.branch_prefix);
  EXPECT_FALSE(apply_patch_from_peer(service, patch(R"({"branch_prefix":"same"})")).isEmpty());
  EXPECT_TRUE(apply_patch_from_peer(service, patch(R"({"branch_prefix":"same"})")).isEmpty());
}

}  // namespace
}  // namespace qc::remote
