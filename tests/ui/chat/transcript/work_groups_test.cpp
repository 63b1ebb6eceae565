// Which tool calls form a group and what its header says.
#include <gtest/gtest.h>

#include "json/json.h"
#include "ui/chat/transcript/work_groups.h"

namespace qc::transcript {
namespace {

TimelineItem tool_item(std::string name, std::string input = "{}", ToolState state = ToolState::Done) {
  item::Tool t;
  t.name = std::move(name);
  t.input = *json::read(input).value;
  t.state = state;
  return TimelineItem{t};
}

TimelineItem text(std::string s) { return TimelineItem{item::Assistant{std::move(s), 0, {}}}; }

TimelineItem question_call() {
  TimelineItem i = tool_item("AskUserQuestion");
  i.as<item::Tool>()->questions = QuestionSet{};
  return i;
}

TEST(WorkGroups, Spans) {
  const Items items{text("a"), tool_item("Read"), tool_item("TodoWrite"), tool_item("Bash"), tool_item("ExitPlanMode"), tool_item("Read"),
                    question_call(), tool_item("Grep"), text("b"), tool_item("Grep")};
  EXPECT_EQ(work_group_span(items, 3), (std::vector<std::size_t>{1, 3}));  // a todo update does not break a run
  EXPECT_EQ(work_group_span(items, 1), (std::vector<std::size_t>{1, 3}));
  EXPECT_EQ(work_group_span(items, 5), (std::vector<std::size_t>{5}));  // a plan and a question split
  EXPECT_EQ(work_group_span(items, 7), (std::vector<std::size_t>{7}));
  EXPECT_EQ(work_group_span(items, 9), (std::vector<std::size_t>{9}));
  EXPECT_TRUE(work_group_span(items, 10).empty());
}

TEST(WorkGroups, CountedTitlesAndIcons) {
  struct Case {
    std::vector<std::string> names;
    std::string title;
    std::string icon;
  } cases[] = {
      {{"Read", "Bash", "Read", "Grep", "Bash", "Skill"}, "Ran 2 commands, read 2 files, and performed 2 other actions",
       "icons/terminal.svg"},
      {{"Read", "Grep", "Grep"}, "Read 1 file and searched code 2 times", "icons/search.svg"},
      {{"Edit", "Bash"}, "Changed 1 file and ran 1 command", "icons/square-pen.svg"},
      {{"WebFetch"}, "Searched the web 1 time", "icons/globe.svg"},
      {{"Skill", "Skill", "Read", "WebSearch", "Grep"},
       "Read 1 file, searched the web 1 time, and performed 3 other actions", "icons/eye.svg"},
  };
  for (const auto& c : cases) {
    Items items;
    std::vector<std::size_t> members;
    for (const auto& n : c.names) {
      members.push_back(items.size());
      items.push_back(tool_item(n));
    }
    items.push_back(text("done"));
    const auto header = work_group_header(items, members, "/w", true);
    EXPECT_EQ(header.title, c.title);
    EXPECT_EQ(header.icon, c.icon);
    EXPECT_FALSE(header.live);  // an assistant text followed
  }
}

TEST(WorkGroups, LiveHeaderFollowsTheCurrentCall) {
  Items items{tool_item("Read"), tool_item("Bash", R"({"command":"FOO=1 sudo /usr/bin/npm test"})", ToolState::Running),
              tool_item("TodoWrite")};
  auto header = work_group_header(items, {0, 1}, "/w", true);
  EXPECT_TRUE(header.live);
  EXPECT_TRUE(header.running);
  EXPECT_EQ(header.title, "Running npm");
  EXPECT_EQ(header.icon, "icons/terminal.svg");

  items[1].as<item::Tool>()->state = ToolState::Error;
  header = work_group_header(items, {0, 1}, "/w", true);
  EXPECT_EQ(header.title, "Failed npm");
  EXPECT_FALSE(header.running);
  EXPECT_TRUE(header.faded_red_icon());

  // Pi names it "bash": the member's summary, not a program name.
  items[1] = tool_item("bash", R"({"command":"npm test"})", ToolState::Running);
  EXPECT_EQ(work_group_header(items, {0, 1}, "/w", true).title, "npm test");
  // The turn ended: the counted summary.
  EXPECT_EQ(work_group_header(items, {0, 1}, "/w", false).title, "Ran 1 command and read 1 file");
}

TEST(WorkGroups, CommandLabels) {
  EXPECT_EQ(command_label("A=1 B=2 sudo /usr/bin/make -j4"), "make");
  EXPECT_EQ(command_label("cd app && make"), "app");
  EXPECT_EQ(command_label("  time env ls"), "ls");
  EXPECT_FALSE(command_label("cd sudo X=1"));
  EXPECT_FALSE(command_label(""));
}

}  // namespace
}  // namespace qc::transcript
