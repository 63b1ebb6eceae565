// The tools' bookkeeping as tables, and installs through npm from the loopback registry.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "device/host/tool_install.h"
#include "device/stand_in_hub/stand_in.h"

namespace qc::device {
namespace {

namespace fs = std::filesystem;
using test::read_file;
using test::write_file;

// A version folder as an install leaves it: the entry script and the marker.
void fake_version(const fs::path& tool_folder, DeviceTool tool, const std::string& name, const std::string& marker) {
  const fs::path entry = tool_entry_in(tool_folder / name, tool);
  fs::create_directories(entry.parent_path());
  write_file(entry, "// entry\n");
  write_file(tool_folder / name / ".install-complete", marker);
}

TEST(DeviceTools, VersionsCompareByTheirNumbers) {
  struct Case {
    const char* a;
    const char* b;
    int order;
  } cases[] = {
      {"0.15.3", "0.15.10", -1}, {"1.2", "1.2.0", -1},  {"1.2-beta", "1.2.0", 0},  {"1.2.3", "1.2.3-0", -1},
      {"1.10.0", "1.9.9", 1},    {"abc", "0", 0},       {"+3.1", "3.1", 0},        {"99999999999999999999", "0", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(compare_versions(c.a, c.b), c.order) << c.a << " vs " << c.b;
}

TEST(DeviceTools, ListsCompleteVersionsInOrderAndPrunesAllButTheRequired) {
  test::TempDir dir;
  const ToolPlace place{dir.path(), {}};
  const fs::path hub = *tool_dir(place, DeviceTool::DeviceHub);
  for (const char* v : {"0.15.3", "0.9.1", "0.15.10"}) fake_version(hub, DeviceTool::DeviceHub, v, std::string(v) + "\n");
  fake_version(hub, DeviceTool::DeviceHub, "0.15.2", "0.15.1\n");  // its marker names another version
  fake_version(hub, DeviceTool::DeviceHub, "latest", "latest\n");
  fs::create_directories(hub / ".staging-abc");

  EXPECT_EQ(tool_version(place, DeviceTool::DeviceHub, "0.15.3").installed,
            (std::vector<std::string>{"0.9.1", "0.15.3", "0.15.10"}));
  EXPECT_TRUE(required_version_installed(place, DeviceTool::DeviceHub));
  prune_tool_versions(place, DeviceTool::DeviceHub);
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(hub)) left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{".staging-abc", "0.15.3"}));
}

TEST(DeviceTools, MarkersAndNotices) {
  test::TempDir dir;
  const ToolPlace place{dir.path(), {}};
  const fs::path agent = *tool_dir(place, DeviceTool::AgentTools);
  EXPECT_EQ(tool_update_notice(place, DeviceTool::AgentTools), "Installing agent tools 0.21.36\u2026");
  fake_version(agent, DeviceTool::AgentTools, "0.21.36", "0.21.36  \n\n");
  EXPECT_TRUE(is_tool_installed(agent / "0.21.36", DeviceTool::AgentTools, "0.21.36"));
  EXPECT_FALSE(is_tool_installed(agent / "0.21.36", DeviceTool::AgentTools, "0.21.3"));

  const fs::path hub = *tool_dir(place, DeviceTool::DeviceHub);
  EXPECT_EQ(tool_update_notice(place, DeviceTool::DeviceHub), "Installing device hub 0.15.3\u2026");
  fake_version(hub, DeviceTool::DeviceHub, "0.14.2", "0.14.2\n");
  EXPECT_EQ(tool_update_notice(place, DeviceTool::DeviceHub), "Updating device hub from 0.14.2 to 0.15.3\u2026");
  EXPECT_FALSE(tool_dir(ToolPlace{std::nullopt, {}}, DeviceTool::DeviceHub));
  EXPECT_FALSE(install_tool(ToolPlace{std::nullopt, {}}, DeviceTool::DeviceHub).has_value());
}

// No staging folder is left beside the versions.
bool no_staging(const fs::path& tool_folder) {
  for (const auto& e : fs::directory_iterator(tool_folder))
    if (e.path().filename().string().starts_with(".staging-")) return false;
  return true;
}

TEST(DeviceTools, InstallsThroughNpmIntoPlaceWithItsMarker) {
  test::StandIn stand_in;
  ASSERT_NE(stand_in.registry.port(), 0);
  const ToolPlace place{stand_in.data_dir(), stand_in.env()};
  const fs::path hub = *tool_dir(place, DeviceTool::DeviceHub);
  // A damaged copy of the required version: its marker names another one.
  fake_version(hub, DeviceTool::DeviceHub, "0.15.3", "0.15.2\n");

  auto entry = install_tool(place, DeviceTool::DeviceHub);
  ASSERT_TRUE(entry) << entry.error().text();
  EXPECT_EQ(*entry, hub / "0.15.3" / "node_modules" / "expo-device-hub" / "dist" / "server" / "cli.mjs");
  EXPECT_NE(read_file(*entry).find("stand-in device hub"), std::string::npos);
  EXPECT_EQ(read_file(hub / "0.15.3" / ".install-complete"), "0.15.3\n");
  EXPECT_TRUE(no_staging(hub));
  // Installed: the next call runs no npm (a registry gone would fail it otherwise).
  auto again = install_tool(ToolPlace{stand_in.data_dir(), process::Environment()}, DeviceTool::DeviceHub);
  ASSERT_TRUE(again);
  EXPECT_EQ(*again, *entry);
}

TEST(DeviceTools, NpmFailuresAreToldWithTheirLastSixLines) {
  test::TempDir dir;
  const fs::path bin = dir / "bin";
  fs::create_directories(bin);
  // An npm that fails as a refused install does, with ten lines of complaint.
  write_file(bin / "npm", "#!/bin/sh\nfor i in 1 2 3 4 5 6 7 8 9 10; do echo \"npm error line $i\r\" >&2; done\nexit 1\n");
  ::chmod((bin / "npm").c_str(), 0755);
  process::Environment env;
  env.set("PATH", bin.string());
  const ToolPlace place{dir / "data", env};
  auto failed = install_tool(place, DeviceTool::AgentTools);
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().text(),
            "npm install agent-device@0.21.36 failed (exit status: 1): npm error line 5\nnpm error line 6\n"
            "npm error line 7\nnpm error line 8\nnpm error line 9\nnpm error line 10");
  EXPECT_TRUE(no_staging(*tool_dir(place, DeviceTool::AgentTools)));

  env.set("PATH", (dir / "nothing").string());
  auto no_npm = install_tool(ToolPlace{dir / "data", env}, DeviceTool::AgentTools);
  ASSERT_FALSE(no_npm);
  EXPECT_EQ(no_npm.error().text(), "npm was not found. Install Node.js 22 or newer.");
  EXPECT_TRUE(no_staging(*tool_dir(place, DeviceTool::AgentTools)));
}

}  // namespace
}  // namespace qc::device
