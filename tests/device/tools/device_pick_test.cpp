#include <gtest/gtest.h>

#include "device/tools/device_pick.h"
#include "device/tools/tool_arguments.h"
#include "json/json.h"

namespace qc::device {
namespace {

DeviceSummary dev(std::string id, Platform p, bool booted) {
  return DeviceSummary{"local", std::move(id), p, "n", "v", booted, false};
}

TEST(PickDevice, ByIdThenByPlatformPreferringABootedOne) {
  const auto ios_a = dev("A", Platform::Ios, false);
  const auto ios_b = dev("B", Platform::Ios, true);
  const auto ios_c = dev("C", Platform::Ios, false);
  const auto droid = dev("E", Platform::Android, false);
  const auto droid_on = dev("F", Platform::Android, true);
  using Devices = std::vector<DeviceSummary>;
  struct Case {
    std::string name;
    Devices devices;
    std::optional<std::string> id;
    std::optional<Platform> platform;
    std::string picked;  // empty: the error below
    std::string error;
  } cases[] = {
      {"the id wins over a disagreeing platform", {ios_a, droid}, "E", Platform::Ios, "E", ""},
      {"an unknown id", {ios_a}, "Z", std::nullopt, "",
       "No device Z on host local. Call device_list for current ids."},
      {"the booted one of the platform", {ios_a, ios_b, ios_c, droid}, std::nullopt, Platform::Ios, "B", ""},
      {"else the first of the platform", {droid, ios_a, ios_c}, std::nullopt, Platform::Ios, "A", ""},
      {"one platform without asking", {droid, droid_on}, std::nullopt, std::nullopt, "F", ""},
      {"both platforms without asking", {ios_a, droid}, std::nullopt, std::nullopt, "",
       "Both iOS and Android devices are available; pass platform or deviceId."},
      {"nothing at all", {}, std::nullopt, std::nullopt, "",
       "No simulators or emulators were found. Call device_list to see why."},
      {"none of the platform", {ios_a}, std::nullopt, Platform::Android, "",
       "No android devices were found on host local. Call device_list to see why."},
      {"an id on an empty list", {}, "A", std::nullopt, "", "No device A on host local. Call device_list for current ids."},
  };
  for (const auto& c : cases) {
    auto got = pick_device(c.devices, c.id, c.platform);
    if (c.picked.empty()) {
      ASSERT_FALSE(got) << c.name;
      EXPECT_EQ(got.error().text(), c.error) << c.name;
    } else {
      ASSERT_TRUE(got) << c.name << ": " << got.error().text();
      EXPECT_EQ(got->id, c.picked) << c.name;
    }
  }
}

TEST(ToolArguments, TextsFlagsAndPlatforms) {
  const json::Value args = {{"a", "  local\u3000"}, {"blank", " \t "}, {"n", 3}, {"null", nullptr}, {"iOS", "iOS"},
                            {"t", true}, {"s", "true"}};
  EXPECT_EQ(string_arg(args, "a"), "local");  // an ideographic space is white space too
  EXPECT_EQ(string_arg(args, "blank"), std::nullopt);
  EXPECT_EQ(string_arg(args, "n"), std::nullopt);
  EXPECT_EQ(string_arg(args, "null"), std::nullopt);
  EXPECT_EQ(string_arg(args, "missing"), std::nullopt);
  EXPECT_EQ(string_arg(json::Value::array({"a"}), "a"), std::nullopt);
  EXPECT_TRUE(flag_arg(args, "t"));
  EXPECT_FALSE(flag_arg(args, "s"));  // a string is no flag
  EXPECT_FALSE(flag_arg(args, "missing"));
  const std::pair<json::Value, std::optional<Platform>> platforms[] = {
      {{{"platform", " ios "}}, Platform::Ios},
      {{{"platform", "android"}}, Platform::Android},
      {{{"platform", "iOS"}}, std::nullopt},
      {{{"platform", "tv"}}, std::nullopt},
      {{{"platform", 1}}, std::nullopt},
  };
  for (const auto& [value, platform] : platforms) EXPECT_EQ(platform_arg(value), platform) << value.dump();
}

}  // namespace
}  // namespace qc::device
