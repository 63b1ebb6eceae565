// The registry the modules add their tools to: what it takes, what it finds by name, and what a
// thread of some groups is offered.

#include <gtest/gtest.h>

#include "mcp/tool_registry.h"

namespace qc::mcp {
namespace {

json::Value definition(const std::string& name) { return json::Value::object({{"name", name}}); }

TEST(ToolRegistry, TakesNamedToolsOfKnownGroupsUntilSealed) {
  ToolRegistry tools;
  EXPECT_TRUE(tools.add_group({"a", "About a.", true}));
  EXPECT_FALSE(tools.add_group({"a", "Again.", false})) << "a group's name is taken once";
  EXPECT_TRUE(tools.add_group({"b", "", false}));
  struct Case {
    const char* what;
    Tool tool;
    bool taken;
  };
  const Case cases[] = {
      {"a tool of a group", {"a", definition("one"), {}}, true},
      {"a group never added", {"c", definition("two"), {}}, false},
      {"no name", {"a", json::Value::object({{"title", "x"}}), {}}, false},
      {"an empty name", {"a", definition(""), {}}, false},
      {"no object", {"a", json::Value::array(), {}}, false},
      {"a name taken", {"b", definition("one"), {}}, false},
      {"a name taken, behind a prefix", {"b", definition("mcp__quorline-code__one"), {}}, false},
      {"another group's tool", {"b", definition("three"), {}}, true},
  };
  for (const auto& c : cases) EXPECT_EQ(tools.add(c.tool), c.taken) << c.what;
  tools.seal();
  EXPECT_FALSE(tools.add({"a", definition("late"), {}}));
  EXPECT_FALSE(tools.add_group({"late", "", false}));
  EXPECT_EQ(tools.names(), (std::vector<std::string>{"one", "three"}));
}

TEST(ToolRegistry, FindsByNameBareOrBehindOnePrefixAndOffersTheGroupsInTheirOrder) {
  ToolRegistry tools;
  tools.add_group({"late", "Late tools.", false});
  tools.add_group({"early", "Early tools.", true});
  tools.add_group({"quiet", "", true});
  tools.add({"early", definition("first"), {}});
  tools.add({"late", definition("second"), {}});
  tools.add({"early", definition("third"), {}});
  tools.add({"quiet", definition("fourth"), {}});

  EXPECT_EQ(tools.find("second")->group, "late");
  EXPECT_EQ(tools.find("mcp__quorline-code__first")->group, "early");
  EXPECT_EQ(tools.find("mcp__quorline_code__third")->group, "early");
  EXPECT_EQ(tools.find("mcp__quorline-code__mcp__quorline-code__first"), nullptr);
  EXPECT_EQ(tools.find("mcp__other__first"), nullptr);
  EXPECT_EQ(tools.find("First"), nullptr);

  EXPECT_EQ(json::write_compact(tools.definitions({"early", "late"})),
            R"([{"name":"first"},{"name":"second"},{"name":"third"}])");
  EXPECT_EQ(json::write_compact(tools.definitions({"nothing"})), "[]");
  // Groups in the order they were added, whatever the thread's order; one without a text adds none.
  EXPECT_EQ(tools.instructions({"quiet", "early", "late"}), "Late tools.\n\nEarly tools.");
  EXPECT_EQ(tools.instructions({}), "");
  EXPECT_EQ(tools.default_groups(), (ToolGroups{"early", "quiet"}));
}

}  // namespace
}  // namespace qc::mcp
