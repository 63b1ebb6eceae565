// The tool definitions, the catalogue of a thread's groups and its jcode form, and the prompt
// sections, byte for byte against golden files written from the definitions' tables; and the
// registry's names.

#include <gtest/gtest.h>

#include "json/json.h"
#include "mcp/mcp_test_support.h"
#include "mcp/program_tools.h"
#include "mcp/tool_catalogue.h"

namespace qc::mcp {
namespace {

using qc::test::read_text;
using test::golden_path;

TEST(ToolDefinitions, EachMatchesItsGoldenFileByteForByte) {
  json::Value all = json::Value::array();
  for (auto& t : delegation_tool_definitions()) all.push_back(t);
  for (auto& t : device_tool_definitions()) all.push_back(t);
  ASSERT_EQ(all.size(), 8u);
  for (const auto& tool : all) {
    const std::string name = tool["name"].get<std::string>();
    const std::string golden = read_text(golden_path(name + ".json"));
    ASSERT_FALSE(golden.empty()) << name;
    EXPECT_EQ(json::write_indented(tool), golden) << name;
  }
  // What goes on the wire is the compact form of the same members in the same order.
  auto reread = json::read(read_text(golden_path("delegate_task.json")));
  ASSERT_TRUE(reread);
  EXPECT_EQ(json::write_compact(delegation_tool_definitions()[0]), json::write_compact(*reread.value));
}

TEST(ToolCatalogue, FlagsChooseTheGroupsDelegationFirst) {
  EXPECT_EQ(json::write_indented(test::catalogue(true, true)), read_text(golden_path("tool_catalogue.json")));
  struct Case {
    bool delegation, devices;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {false, false, {}},
      {true, false, {"delegate_task", "task_status", "task_cancel", "orchestrator_capabilities"}},
      {false, true, {"device_list", "device_open", "device_screenshot", "device_close"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> names;
    for (const auto& n : tool_names(test::catalogue(c.delegation, c.devices))) names.push_back(n.get<std::string>());
    EXPECT_EQ(names, c.names) << c.delegation << c.devices;
  }
}

TEST(ToolCatalogue, JcodeConfigurationCarriesTheCatalogueAsCustomTools) {
  EXPECT_EQ(json::write_indented(jcode_tool_config(test::program_tools(), test::groups(true, true))),
            read_text(golden_path("jcode_tool_config.json")));
  EXPECT_EQ(json::write_compact(jcode_tool_config(test::program_tools(), test::groups(false, false))),
            R"({"disabled":["swarm","schedule"],"custom":[]})");
  // A definition missing members gives nulls rather than dropping keys.
  json::Value partial = json::Value::array({json::Value::object({{"title", "x"}})});
  EXPECT_EQ(json::write_compact(custom_tool_definitions(partial)),
            R"([{"name":null,"description":null,"parameters":null}])");
  EXPECT_EQ(json::write_compact(tool_names(partial)), "[null]");
}

TEST(ToolCatalogue, NamesAreRecognisedBareOrBehindEitherPrefix) {
  struct Case {
    const char* name;
    std::optional<std::string_view> delegation, device;
  };
  const Case cases[] = {
      {"task_status", "task_status", std::nullopt},
      {"mcp__quorline-code__task_status", "task_status", std::nullopt},
      {"mcp__quorline_code__task_status", "task_status", std::nullopt},
      {"Task_status", std::nullopt, std::nullopt},
      {"mcp__quorline-code__", std::nullopt, std::nullopt},
      {"mcp__quorline-code__mcp__quorline-code__task_status", std::nullopt, std::nullopt},
      {"mcp__other__task_status", std::nullopt, std::nullopt},
      {"device_list", std::nullopt, "device_list"},
      {"mcp__quorline_code__device_close", std::nullopt, "device_close"},
      {"", std::nullopt, std::nullopt},
  };
  // The registered tool of the name, when it is in that group.
  const auto in_group = [](std::string_view name, std::string_view group) -> std::optional<std::string_view> {
    const Tool* tool = test::program_tools().find(name);
    if (!tool || tool->group != group) return std::nullopt;
    return tool->definition["name"].get_ref<const std::string&>();
  };
  for (const auto& c : cases) {
    EXPECT_EQ(in_group(c.name, kDelegationGroup), c.delegation) << c.name;
    EXPECT_EQ(in_group(c.name, kDeviceGroup), c.device) << c.name;
  }
}

TEST(PromptSections, SectionsMatchTheirGoldenTextsAndJoinWithABlankLine) {
  const std::string subagents = read_text(golden_path("subagents_section.md"));
  const std::string devices = read_text(golden_path("devices_section.md"));
  ASSERT_FALSE(subagents.empty());
  ASSERT_FALSE(devices.empty());
  EXPECT_EQ(test::sections(true, false), subagents);
  EXPECT_EQ(test::sections(false, true), devices);
  EXPECT_EQ(test::sections(true, true), subagents + "\n\n" + devices);
  EXPECT_EQ(test::sections(false, false), "");
}

}  // namespace
}  // namespace qc::mcp
