// Subagent tool names, and Pi's subagent results read into progress members.

#include <gtest/gtest.h>

#include "agents/core/subagent_progress_reader.h"

namespace qc {
namespace {

json::Value value_of(const char* text) { return json::Value::parse(text); }

TEST(SubagentToolNames, Table) {
  const std::pair<const char*, bool> rows[] = {
      {"Task", true},
      {"Agent", true},
      {"swarm", true},
      {"subagent", true},
      {"delegate_task", true},
      {"mcp__quorline-code__delegate_task", true},
      {"mcp__quorline_code__delegate_task", true},
      {"task", false},
      {"Swarm", false},
      {"", false},
      {"task_status", false},
      {"mcp__quorline-code__task_status", false},
      {"mcp__other__delegate_task", false},
      {"mcp__quorline-code__", false},
      {"mcp__quorline-code__mcp__quorline-code__delegate_task", false},
      {"Delegate_task", false},
  };
  for (auto [name, expected] : rows) EXPECT_EQ(is_subagent_tool_name(name), expected) << name;
}

TEST(SubagentResults, StatusFromExitCodeAndStopReason) {
  struct Row {
    const char* result;
    const char* status;
    bool finished;
  };
  const Row rows[] = {
      {R"({"exitCode":0,"stopReason":"error"})", "failed", true},
      {R"({"exitCode":0,"stopReason":"aborted"})", "stopped", true},
      {R"({"exitCode":0,"stopReason":"stop"})", "completed", true},
      {R"({"exitCode":0})", "completed", true},
      {R"({"exitCode":3})", "failed", true},
      {R"({"exitCode":0,"stopReason":"error "})", "completed", true},
      {R"({"exitCode":-1,"stopReason":"error"})", "running", false},
      {R"({"exitCode":0.5})", "running", false},
      {R"({"exitCode":9223372036854775808})", "running", false},
      {R"({"stopReason":"aborted"})", "running", false},
      {R"("not an object")", "running", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.result);
    std::optional<SubagentProgress> progress = SubagentProgress{};
    const json::Value details = json::Value::object({{"results", json::Value::array({value_of(row.result)})}});
    apply_subagent_results(progress, &details, 1000);
    ASSERT_EQ(progress->members.size(), 1u);
    EXPECT_EQ(progress->members[0].status, row.status);
    EXPECT_EQ(progress->members[0].finished.has_value(), row.finished);
  }
}

TEST(SubagentResults, MembersAreKeptAndUpdatedByIndex) {
  std::optional<SubagentProgress> progress = SubagentProgress{};
  const json::Value three = value_of(R"({"results":[
      {"task":"\n  \n  Write the parser  \nthen more","agent":" scout ","exitCode":0},
      {"task":"   ","agent":"   ","usage":{"input":10,"output":5,"cacheRead":2.5,"cacheWrite":-3}},
      {"task":"third","usage":{"input":0,"output":0}}]})");
  apply_subagent_results(progress, &three, 1000);
  ASSERT_EQ(progress->members.size(), 3u);
  const SubagentMember& first = progress->members[0];
  EXPECT_EQ(first.id, "0");
  EXPECT_EQ(first.label, "Write the parser");
  EXPECT_EQ(first.kind, " scout ");
  EXPECT_EQ(first.status, "completed");
  EXPECT_EQ(first.started, 1000u);
  EXPECT_EQ(first.finished, 1000u);
  EXPECT_EQ(progress->members[1].label, "Subagent");
  EXPECT_EQ(progress->members[1].kind, std::nullopt);
  EXPECT_EQ(progress->members[1].tokens, 15u);
  EXPECT_EQ(progress->members[2].tokens, std::nullopt);

  // Fewer results later: the third member stays as it was; the first keeps its start and first stamp.
  const json::Value two = value_of(R"({"results":[{"task":"Write the parser","exitCode":1},{"task":"second"}]})");
  apply_subagent_results(progress, &two, 5000);
  ASSERT_EQ(progress->members.size(), 3u);
  EXPECT_EQ(progress->members[0].status, "failed");
  EXPECT_EQ(progress->members[0].started, 1000u);
  EXPECT_EQ(progress->members[0].finished, 1000u);
  EXPECT_EQ(progress->members[0].kind, std::nullopt) << "a value missing from a later update disappears";
  EXPECT_EQ(progress->members[1].label, "second");
  EXPECT_EQ(progress->members[1].tokens, std::nullopt);
  EXPECT_EQ(progress->members[2].label, "third");

  // Reported running again: the finish stamp goes.
  const json::Value running = value_of(R"({"results":[{"task":"Write the parser"}]})");
  apply_subagent_results(progress, &running, 9000);
  EXPECT_EQ(progress->members[0].status, "running");
  EXPECT_EQ(progress->members[0].finished, std::nullopt);
}

TEST(SubagentResults, ToolUsesLastToolAndSummary) {
  std::optional<SubagentProgress> progress = SubagentProgress{};
  const json::Value details = value_of(R"({"results":[{"task":"t","messages":[
      {"role":"assistant","content":[{"type":"text","text":"Looking around."},
                                     {"type":"toolCall","name":"read","arguments":{"path":"a.rs"}}]},
      {"role":"user","content":[{"type":"toolCall","name":"ignored-role-but-counted"}]},
      {"role":"assistant","content":[{"type":"toolCall","name":"grep","arguments":{"pattern":"fn main\nmore","n":3}},
                                     {"type":"toolCall","arguments":[1,2]}]},
      {"role":"assistant","content":"   \n"},
      {"role":"Assistant","content":"not this"}
  ]}]})");
  apply_subagent_results(progress, &details, 1);
  const SubagentMember& m = progress->members.at(0);
  EXPECT_EQ(m.tool_uses, 4u);
  ASSERT_TRUE(m.tool);
  EXPECT_EQ(m.tool->first, "tool");
  EXPECT_TRUE(m.tool->second.is_null());
  EXPECT_EQ(m.summary, "Looking around.") << "blank assistant messages are passed over";

  const json::Value named = value_of(R"({"results":[{"messages":[
      {"role":"assistant","content":[{"type":"toolCall","name":"","arguments":{"cmd":"ls\r\nx","flag":true}}]}]}]})");
  apply_subagent_results(progress, &named, 2);
  EXPECT_EQ(progress->members[0].tool->first, "");
  EXPECT_EQ(json::write_compact(progress->members[0].tool->second), R"({"cmd":"ls"})");
  EXPECT_EQ(progress->members[0].summary, std::nullopt);
  EXPECT_EQ(progress->members[0].tool_uses, 1u);
}

TEST(SubagentResults, NothingWithoutUsableResults) {
  std::optional<SubagentProgress> none;
  const json::Value details = value_of(R"({"results":[{"task":"x"}]})");
  apply_subagent_results(none, &details);
  EXPECT_FALSE(none);

  std::optional<SubagentProgress> progress = SubagentProgress{};
  for (const char* text : {R"({})", R"({"results":[]})", R"({"results":{"0":{}}})", R"([1])"}) {
    const json::Value bad = value_of(text);
    apply_subagent_results(progress, &bad);
  }
  apply_subagent_results(progress, nullptr);
  EXPECT_TRUE(progress->members.empty());
}

TEST(SubagentResults, LabelsAndSummariesAreCutByCharacters) {
  std::string long_task;
  for (int i = 0; i < 300; ++i) long_task += "\xC3\xA9";
  std::optional<SubagentProgress> progress = SubagentProgress{};
  json::Value details = json::Value::object(
      {{"results", json::Value::array({json::Value::object(
                       {{"task", long_task},
                        {"messages", json::Value::array({json::Value::object(
                                         {{"role", "assistant"},
                                          {"content", json::Value::array({json::Value::object(
                                                          {{"type", "text"}, {"text", long_task}})})}})})}})})}});
  apply_subagent_results(progress, &details, 1);
  EXPECT_EQ(progress->members[0].label, long_task.substr(0, 400));
  EXPECT_EQ(progress->members[0].summary, long_task.substr(0, 400));
}

TEST(SummarizeToolArguments, KeepsFirstLinesOfStrings) {
  EXPECT_EQ(json::write_compact(summarize_tool_arguments(
                value_of(R"({"z":"two\nlines","n":1,"o":{"a":"b"},"e":"","nl":"\nafter","l":[1],"b":false,"u":null})"))),
            R"({"z":"two","e":"","nl":""})");
  EXPECT_EQ(summarize_tool_arguments(json::Value::object({{"s", std::string(250, 'q')}}))["s"], std::string(200, 'q'));
  EXPECT_TRUE(summarize_tool_arguments(value_of("[1]")).empty());
}

}  // namespace
}  // namespace qc
