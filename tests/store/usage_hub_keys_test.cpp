// The usage hubs' management keys live in secrets.json by the hub's position: adding, removing
// (the later keys move up), the move of a key an older settings.json held, and that no read of
// the settings a linked machine is offered carries one.
#include <gtest/gtest.h>

#include "settings_fixture.h"
#include "store/secrets.h"
#include "store/settings_edits.h"

namespace qc {
namespace {

using Keys = test::SettingsServiceTest;

std::vector<std::string> keys_of(const std::vector<UsageHub>& hubs) {
  std::vector<std::string> out;
  for (const auto& h : hubs) out.push_back(h.name + "=" + h.key);
  return out;
}

TEST_F(Keys, AddedHubsKeepTheirKeysInTheSecrets) {
  write([](Settings& s) { settings_store::add_usage_hub(s, "one", "http://a", "k1"); });
  write([](Settings& s) { settings_store::add_usage_hub(s, "two", "http://b", ""); });
  write([](Settings& s) { settings_store::add_usage_hub(s, "three", "http://c", "k3"); });
  EXPECT_EQ(file_text().find("k1"), std::string::npos) << "no key in settings.json";
  EXPECT_EQ(load_secrets(), (SecretsMap{{"usage_hubs/0", "k1"}, {"usage_hubs/2", "k3"}}));
  EXPECT_EQ(keys_of(settings_store::usage_hubs()), (std::vector<std::string>{"one=", "two=", "three="}));
  EXPECT_EQ(keys_of(settings_store::usage_hubs_with_keys()), (std::vector<std::string>{"one=k1", "two=", "three=k3"}));
  EXPECT_EQ(json::write_compact(settings_store::values()).find("k1"), std::string::npos) << "never offered";

  write([](Settings& s) { settings_store::remove_usage_hub(s, 0); });
  EXPECT_EQ(keys_of(settings_store::usage_hubs_with_keys()), (std::vector<std::string>{"two=", "three=k3"}));
  EXPECT_EQ(load_secrets(), (SecretsMap{{"usage_hubs/1", "k3"}}));
  write([](Settings& s) { settings_store::remove_usage_hub(s, 2); });  // out of range
  EXPECT_EQ(settings_store::usage_hubs().size(), 2u);
  write([](Settings& s) { settings_store::remove_usage_hub(s, 1); });
  EXPECT_EQ(keys_of(settings_store::usage_hubs_with_keys()), (std::vector<std::string>{"two="}));
  EXPECT_TRUE(load_secrets().empty());
}

TEST_F(Keys, AnOlderSettingsFileHasItsKeysMoved) {
  write_file(R"({"usage_hubs": [{"name": "a", "kind": "cliproxy", "url": "http://a", "key": "old-a"},
                                {"name": "b", "kind": "cliproxy", "url": "http://b", "key": ""},
                                {"name": "c", "kind": "cliproxy", "url": "http://c", "key": "old-c"}]})");
  test::write_text(*secrets_path(), R"({"claude/TOKEN": "t", "usage_hubs/0": "stale"})");
  write(settings_store::move_usage_hub_keys_to_secrets);
  EXPECT_EQ(file_text().find("old-"), std::string::npos) << "settings.json was written without them";
  EXPECT_EQ(load_secrets(), (SecretsMap{{"claude/TOKEN", "t"}, {"usage_hubs/0", "old-a"}, {"usage_hubs/2", "old-c"}}));
  EXPECT_EQ(keys_of(settings_store::usage_hubs_with_keys()), (std::vector<std::string>{"a=old-a", "b=", "c=old-c"}));
}

TEST_F(Keys, AKeyStaysInTheRecordWhenTheSecretsCannotBeWritten) {
  write_file(R"({"usage_hubs": [{"name": "a", "url": "http://a", "key": "old-a"}]})");
  std::filesystem::create_directories(*secrets_path());  // a folder in its place: no write succeeds
  write(settings_store::move_usage_hub_keys_to_secrets);
  write([](Settings& s) { settings_store::add_usage_hub(s, "b", "http://b", "new-b"); });
  EXPECT_EQ(keys_of(settings_store::usage_hubs()), (std::vector<std::string>{"a=old-a", "b=new-b"})) << "nothing lost";
}

}  // namespace
}  // namespace qc
