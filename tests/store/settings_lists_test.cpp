#include "store/settings_lists.h"

#include <gtest/gtest.h>

#include "json/json.h"
#include "store/settings.h"

namespace qc {
namespace {

json::Value parse(const std::string& text) {
  auto read = json::read(text, json::ReadOptions{json::Duplicates::last_wins, 127});
  EXPECT_TRUE(read) << text;
  return read ? *read.value : json::Value();
}

TEST(SettingsLists, AbsentKeysTakeTheRecordDefaults) {
  const auto instance = ProviderInstance::from_json(parse("{}"));
  ASSERT_TRUE(instance);
  EXPECT_EQ(instance->id, "claude");
  EXPECT_EQ(instance->kind, Provider::Claude);
  EXPECT_TRUE(instance->enabled);
  EXPECT_TRUE(*instance == ProviderInstance{});

  const auto remote = RemoteHost::from_json(parse(R"({"id": "r"})"));
  ASSERT_TRUE(remote);
  EXPECT_EQ(remote->id, "r");
  EXPECT_FALSE(remote->enabled);
  EXPECT_FALSE(remote->settings_offered);

  // Unknown members are skipped and gone after the next write.
  const auto hub = UsageHub::from_json(parse(R"({"name": "x", "extra": {"deep": [1]}})"));
  ASSERT_TRUE(hub);
  EXPECT_TRUE(*hub == (UsageHub{"x", "", "", ""}));
  EXPECT_EQ(json::write_compact(hub->to_json_value()), R"({"name":"x","kind":"","url":"","key":""})");

  const auto var = EnvVar::from_json(parse(R"({"key": "A", "key": "B"})"));
  ASSERT_TRUE(var);
  EXPECT_EQ(var->key, "B");
}

TEST(SettingsLists, PositionalArrays) {
  const auto instance = ProviderInstance::from_json(parse(R"(["work", "pi"])"));
  ASSERT_TRUE(instance);
  EXPECT_EQ(instance->id, "work");
  EXPECT_EQ(instance->kind, Provider::Pi);
  EXPECT_TRUE(instance->enabled);
  EXPECT_TRUE(instance->name.empty());
  // Eleven keys: a twelfth element fails.
  EXPECT_FALSE(ProviderInstance::from_json(parse(R"(["a","pi","",true,"","","",[],"","",[],"x"])")));
  EXPECT_TRUE(ProviderInstance::from_json(parse(R"(["a","pi","",true,"","","",[],"","",[]])")));
  EXPECT_FALSE(CustomModel::from_json(parse(R"(["a","b","c"])")));
}

TEST(SettingsLists, WrongKindsFailTheRecord) {
  for (const char* text :
       {R"({"kind": "Claude"})", R"({"kind": "codex"})", R"({"args": ["a"]})", R"({"auto_compact": 300000})",
        R"({"enabled": null})", R"({"env": {}})", R"({"env": [{"sensitive": 1}]})",
        R"({"custom_models": [{"slug": null}]})", "null", "\"x\"", "1", "true"}) {
    EXPECT_FALSE(ProviderInstance::from_json(parse(text))) << text;
  }
  EXPECT_FALSE(RemoteHost::from_json(parse("\"remote-1\"")));
  EXPECT_FALSE(UsageHub::from_json(parse(R"({"key": 5})")));
}

TEST(SettingsLists, WrittenWithEveryKeyInOrder) {
  ProviderInstance p;
  EXPECT_EQ(json::write_compact(p.to_json_value()),
            R"({"id":"claude","kind":"claude","name":"","enabled":true,"binary":"","home":"","args":"","env":[],)"
            R"("accent":"","auto_compact":"","custom_models":[]})");
  p.env = {EnvVar{"A", "1", false}};
  p.custom_models = {CustomModel{"s", "n"}};
  EXPECT_EQ(json::write_compact(p.to_json_value()["env"]), R"([{"key":"A","value":"1","sensitive":false}])");
  EXPECT_EQ(json::write_compact(p.to_json_value()["custom_models"]), R"([{"slug":"s","name":"n"}])");
  EXPECT_EQ(json::write_compact(RemoteHost{}.to_json_value()),
            R"({"id":"","name":"","address":"","key":"","enabled":false,"settings_offered":false})");
}

TEST(SettingsLists, DuplicateIdsAreKeptBoth) {
  auto s = Settings::from_json(parse(R"({"providers": [{"id": "x", "name": "one"}, {"id": "x", "name": "two"}]})"));
  ASSERT_TRUE(s);
  ASSERT_EQ(s->providers.size(), 2u);
  EXPECT_NE(s->serialize().find("\"two\""), std::string::npos);
}

TEST(SettingsLists, AutoCompactThreshold) {
  const struct {
    const char* text;
    std::optional<unsigned> tokens;
  } cases[] = {
      {"300,000", 300000u},      {"300 000", 300000u},
      {"1,000,000", 1000000u},   {"100000", 100000u},
      {"+250_000", 250000u},     {"99999", std::nullopt},
      {"1000001", std::nullopt}, {"3e5", std::nullopt},
      {"-300000", std::nullopt}, {"", std::nullopt},
      {"+", std::nullopt},       {"00000000100000", 100000u},
      {" 400 000 ", 400000u},    {"99999999999999999999999", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(auto_compact_tokens(c.text), c.tokens) << c.text;
}

}  // namespace
}  // namespace qc
