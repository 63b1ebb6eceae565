// The Connections page's rules, the shared settings' rows and the offer's differences, as tables.
#include <gtest/gtest.h>

#include <set>

#include "settings/settings_engine.h"
#include "store/settings_patch.h"
#include "store/shared_settings.h"
#include "ui/settings/connections/connection_rules.h"
#include "ui/settings/connections/settings_offer.h"

namespace qc::ui::connections {
namespace {

using metal::LedState;

const std::string kBullets = "\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022";

TEST(LinkPort, OnlyAReadablePortOrAnEmptyFieldIsTaken) {
  struct Case {
    const char* typed;
    std::optional<std::uint16_t> port;
  } cases[] = {
      {"8080", 8080}, {"  8080 ", 8080}, {"+8080", 8080}, {"65535", 65535}, {"1", 1}, {"007", 7},
      {"", 47823},    {"   ", 47823},
      {"0", {}},      {"80a", {}},       {"65536", {}},   {"-80", {}},      {"+", {}}, {"-", {}},
      {"8 080", {}},  {"99999999999999999999", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(settings::read_link_port(c.typed), c.port) << '"' << c.typed << '"';
}

TEST(ConnectionRules, KeyTextMasksAllButTheLastFourCharacters) {
  const std::string long_key(44, 'k');
  struct Case {
    std::string key;
    bool show;
    std::string text;
  } cases[] = {
      {long_key + "wxyz", false, kBullets + "wxyz"},
      {long_key + "wxyz", true, long_key + "wxyz"},
      {"abc", false, kBullets + "abc"},
      {"", false, kBullets},
      {"keyé€ü✓", false, kBullets + "é€ü✓"},  // characters, not bytes
  };
  for (const Case& c : cases) EXPECT_EQ(key_text(c.key, c.show), c.text) << c.key;
}

TEST(ConnectionRules, ServerStatusAndPairingCode) {
  const std::vector<std::string> two = local_addresses({"192.168.2.10", "10.0.0.7"}, 47823);
  ASSERT_EQ(two, (std::vector<std::string>{"192.168.2.10:47823", "10.0.0.7:47823"}));
  ConnectionsSnapshot serving;
  serving.serving = true;
  serving.port = 9000;
  ConnectionsSnapshot failed = serving;
  failed.server_error = "Couldn't listen on port 9000: address in use";
  struct Case {
    const char* what;
    ConnectionsSnapshot snapshot;
    std::vector<std::string> addresses;
    StatusLine status;
  } cases[] = {
      {"not yet serving", {}, two, {"Starting…", LedState::Amber, true}},
      {"serving", serving, two, {"Listening at 192.168.2.10:47823, 10.0.0.7:47823.", LedState::Green, false}},
      {"no address", serving, {}, {"Listening on port 9000.", LedState::Green, false}},
      {"failed start", failed, two, {"Couldn't listen on port 9000: address in use", LedState::Red, false}},
  };
  for (const Case& c : cases) EXPECT_EQ(server_status(c.snapshot, c.addresses), c.status) << c.what;
  EXPECT_EQ(pairing_code(two, "secret"), "192.168.2.10:47823/secret");
  EXPECT_EQ(pairing_code(two, ""), "192.168.2.10:47823/") << "an empty key ends the code with /";
  EXPECT_EQ(pairing_code({}, "secret"), std::nullopt);
}

TEST(ConnectionRules, EnvironmentStatusFollowsItsOwnEntry) {
  RemoteHost on{"remote-2", "", "studio", "k", true, false};
  RemoteHost off = on;
  off.enabled = false;
  auto with = [](EnvironmentState state, std::string text) {
    ConnectionsSnapshot s;
    s.environment_states = {{"remote-1", EnvironmentState::Connected, "other"}, {"remote-2", state, std::move(text)}};
    return s;
  };
  struct Case {
    const char* what;
    RemoteHost host;
    ConnectionsSnapshot snapshot;
    StatusLine status;
  } cases[] = {
      {"off, though connected", off, with(EnvironmentState::Connected, "studio"), {"Off", LedState::Off, false}},
      {"no entry yet", on, {}, {"Connecting…", LedState::Amber, false}},
      {"connecting", on, with(EnvironmentState::Connecting, ""), {"Connecting…", LedState::Amber, true}},
      {"connected", on, with(EnvironmentState::Connected, "studio-pc"), {"Connected to studio-pc", LedState::Green, false}},
      {"failed", on, with(EnvironmentState::Failed, "Connection refused"), {"Retrying · Connection refused", LedState::Red, false}},
      {"denied", on, with(EnvironmentState::Denied, "Wrong key."), {"Wrong key.", LedState::Red, false}},
  };
  for (const Case& c : cases) EXPECT_EQ(environment_status(c.host, c.snapshot), c.status) << c.what;
}

TEST(ConnectionRules, RowLabelsAndDescriptions) {
  struct Case {
    const char* name;
    const char* address;
    const char* label;
    const char* description;
  } cases[] = {
      {"", "studio", "studio", "studio:47823 · Off"},
      {"  ", "studio:9000", "studio:9000", "studio:9000 · Off"},
      {" Studio desktop ", "studio:", "Studio desktop", "studio::47823 · Off"},
      {"", "fe80::1", "fe80::1", "fe80::1:47823 · Off"},
      {"", "[fe80::1]:9000", "[fe80::1]:9000", "[fe80::1]:9000 · Off"},
  };
  for (const Case& c : cases) {
    const RemoteHost host{"remote-1", c.name, c.address, "k", false, false};
    EXPECT_EQ(environment_label(host), c.label) << c.address;
    EXPECT_EQ(environment_description(host, environment_status(host, {})), c.description) << c.address;
  }
}

TEST(ConnectionRules, NewEnvironmentsTakeTheSmallestFreeNumber) {
  EXPECT_EQ(next_remote_id({}), "remote-1");
  EXPECT_EQ(next_remote_id({"remote-1", "remote-3"}), "remote-2");
  EXPECT_EQ(next_remote_id({"remote-2", "remote-3"}), "remote-1") << "a removed host's number is used again";
  EXPECT_EQ(next_remote_id({"remote-1", "studio", "remote-2"}), "remote-3");
}

TEST(ConnectionRules, TheFormNeedsAnAddressAndAKey) {
  const std::vector<std::string> saved = {"remote-1", "remote-3"};
  struct Case {
    const char* pairing;
    const char* name;
    const char* key;
    std::optional<RemoteHost> host;
  } cases[] = {
      {" 192.168.2.10:47823/abcd ", "", "", RemoteHost{"remote-2", "", "192.168.2.10:47823", "abcd", true, false}},
      {"ws://192.168.2.10:47823/abcd", " Studio ", "", RemoteHost{"remote-2", "Studio", "192.168.2.10:47823", "abcd", true, false}},
      {"192.168.2.10", "", " typed ", RemoteHost{"remote-2", "", "192.168.2.10", "typed", true, false}},
      {"192.168.2.10:47823/old", "", "new", RemoteHost{"remote-2", "", "192.168.2.10:47823", "new", true, false}},
      {"192.168.2.10", "Studio", "", std::nullopt},
      {"", "", "key", std::nullopt},
      {"/abcd", "", "", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(environment_to_add(c.pairing, c.name, c.key, saved), c.host) << c.pairing;
}

TEST(ConnectionRules, OnlyIpv4WordsOfHostnameAreKept) {
  struct Case {
    std::string output;
    std::vector<std::string> words;
  } cases[] = {
      {"192.168.2.10 10.0.0.7 fe80::1 \n", {"192.168.2.10", "10.0.0.7"}},
      {"\t172.17.0.1\n\n", {"172.17.0.1"}},
      {"256.1.1.1 1.2.3 1.2.3.4.5 01.2.3.4 a.b.c.d 1.2.3.4x", {"01.2.3.4"}},
      {"10.0.0.1\xff\xfe 10.0.0.2", {"10.0.0.2"}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ipv4_words(c.output), c.words) << c.output;
}

TEST(SharedSettings, TheRowsHoldTheTwentySevenEnvironmentKeysOnce) {
  std::set<std::string_view> keys, ids;
  std::size_t count = 0;
  for (const SharedSettingRow& row : shared_setting_rows()) {
    EXPECT_TRUE(ids.insert(row.id).second) << row.id;
    EXPECT_FALSE(row.label.empty()) << row.id;
    for (const std::string_view key : row.keys) {
      EXPECT_TRUE(is_environment_setting(key)) << key;
      keys.insert(key);
      ++count;
    }
  }
  EXPECT_EQ(shared_setting_rows().size(), 24u);
  EXPECT_EQ(count, 27u);
  EXPECT_EQ(keys.size(), 27u) << "no key in two rows";
  const json::Value all = environment_settings_values(Settings{});
  EXPECT_EQ(all.size(), 27u);
  for (const auto& [key, value] : all.items()) EXPECT_TRUE(keys.count(key)) << key << " has no row";
  // The per-project keys are the shared ones but six.
  std::size_t project = 0;
  for (const std::string_view key : keys) project += is_project_setting(key);
  EXPECT_EQ(project, 21u);
  for (const char* machine_only : {"worktrees_dir", "update_checks", "snooze_limited", "auto_resume_limited",
                                   "continue_after_restart", "cleanup_deleted_worktrees"})
    EXPECT_FALSE(is_project_setting(machine_only)) << machine_only;
}

TEST(SettingsOffer, DifferencesNameEachDifferingRowOnceInRowOrder) {
  struct Case {
    const char* what;
    std::function<void(Settings&)> change;
    std::string differences;
  } cases[] = {
      {"equal shared settings, another theme", [](Settings& s) { s.theme_mode = ThemeMode::Light; }, ""},
      {"only the reasoning", [](Settings& s) { s.default_reasoning = "high"; }, "Default model"},
      {"model and reasoning", [](Settings& s) {
         s.default_model = "claude-opus-4-1";
         s.default_reasoning = "high";
       }, "Default model"},
      {"rows in their order", [](Settings& s) {
         s.cleanup_merged_worktrees = !s.cleanup_merged_worktrees;
         s.branch_prefix = "mine/";
         s.default_model = "gpt-5";
       }, "Default model, Branch prefix, Delete merged worktrees"},
      {"writing instructions", [](Settings& s) { s.writing_instructions = "Short."; }, "Source control writing style"},
  };
  const Settings offered;
  for (const Case& c : cases) {
    Settings here;
    c.change(here);
    here.normalize();
    EXPECT_EQ(settings_offer_differences(here, offered), c.differences) << c.what;
  }
}

TEST(SettingsOffer, TheDialogSaysTheLabelEverywhere) {
  const SettingsOffer offer{"remote-1", json::Value::object(), "Studio", "Default model, Branch prefix"};
  EXPECT_EQ(offer_title(offer), "Use your settings on Studio?");
  EXPECT_EQ(offer_intro(offer), "Studio is connected. Its settings for new threads, worktrees and source control "
                                "differ from this device's: Default model, Branch prefix.");
  EXPECT_EQ(offer_detail(offer), "Use my settings gives Studio this device's. Leave as is keeps Studio's own. Either "
                                 "way, you can change them later in Settings with Studio picked.");
}

}  // namespace
}  // namespace qc::ui::connections
