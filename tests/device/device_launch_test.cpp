#include <gtest/gtest.h>

#include "device/device_module.h"

namespace qc {
namespace {

// A project that allows device tools gets the device group and the tools' folder first on PATH;
// another gets neither.
TEST(DeviceLaunch, AnAllowedProjectGetsTheGroupAndTheFolderFirst) {
  const auto launch =
      device_launch([](const std::string& project) { return project == "/allowed"; }, std::string("/data/device/bin"));
  struct Case {
    std::string project;
    std::optional<std::string> group;
    std::string path;
  };
  const Case cases[] = {
      {"/allowed", std::string("devices"), "/data/device/bin:/usr/bin"},
      {"/other", std::nullopt, "/usr/bin"},
  };
  for (const auto& c : cases) {
    agents::LaunchFacts facts;
    facts.project = c.project;
    EXPECT_EQ(launch.tool_group(facts), c.group) << c.project;
    const agents::LaunchAddition addition = launch.prepare(facts);
    process::Environment env;
    env.set("PATH", "/usr/bin");
    if (addition.environment) addition.environment(env);
    EXPECT_EQ(env.get("PATH"), c.path) << c.project;
    EXPECT_FALSE(addition.paragraph) << c.project;
  }
  // Without a data folder there is no folder to put first; the group is still offered.
  const auto without = device_launch([](const std::string&) { return true; }, std::nullopt);
  EXPECT_FALSE(without.prepare(agents::LaunchFacts{}).environment);
  EXPECT_EQ(without.tool_group(agents::LaunchFacts{}), std::string("devices"));
}

}  // namespace
}  // namespace qc
