// The header and the detail sections of one tool call's row.
#include <gtest/gtest.h>

#include "json/json.h"
#include "ui/chat/transcript/tool_entry.h"

namespace qc::transcript {
namespace {

item::Tool tool(std::string name, std::string_view input, ToolState state = ToolState::Done) {
  item::Tool t;
  t.name = std::move(name);
  t.input = *json::read(input).value;
  t.state = state;
  return t;
}

std::vector<std::string> labels(const std::vector<DetailSection>& sections) {
  std::vector<std::string> out;
  for (const auto& s : sections) out.push_back(s.label);
  return out;
}

TEST(ToolEntry, HeaderBadgesAndLight) {
  item::Tool bash = tool("Bash", R"({"command":"make"})", ToolState::Running);
  auto h = tool_entry_header(bash, "/w");
  EXPECT_TRUE(h.active);
  EXPECT_FALSE(h.approval);
  bash.permission = PermissionRequest{"r1", {}, {}, PermissionState::Pending};
  h = tool_entry_header(bash, "/w");
  EXPECT_FALSE(h.active);
  EXPECT_EQ(h.approval, (ApprovalBadge{"Awaiting approval", BadgeColor::Gold}));
  bash.permission->permission = PermissionState::Denied;
  EXPECT_EQ(tool_entry_header(bash, "/w").approval, (ApprovalBadge{"Declined", BadgeColor::Danger}));
  bash.permission->permission = PermissionState::Cancelled;
  EXPECT_EQ(tool_entry_header(bash, "/w").approval, (ApprovalBadge{"Cancelled", BadgeColor::Muted}));
  bash.permission->permission = PermissionState::Allowed;
  EXPECT_FALSE(tool_entry_header(bash, "/w").approval);

  bash.subagent_tool_count = 1;
  EXPECT_EQ(tool_entry_header(bash, "/w").tool_uses, "1 tool uses");

  // Background: button, then pill with stop while it runs, then a caption.
  using Kind = BackgroundElement::Kind;
  bash.permission.reset();
  bash.background_task_id = "task-1";
  EXPECT_EQ(tool_entry_header(bash, "/w").background.kind, Kind::BackgroundButton);
  bash.background = TaskStatus::Running;
  EXPECT_EQ(tool_entry_header(bash, "/w").background.kind, Kind::PillWithStop);
  bash.state = ToolState::Done;
  EXPECT_TRUE(tool_entry_header(bash, "/w").active);  // its task still runs
  bash.background = TaskStatus::Completed;
  EXPECT_EQ(tool_entry_header(bash, "/w").background, (BackgroundElement{Kind::Caption, "Ran in background"}));
  bash.background = TaskStatus::Failed;
  h = tool_entry_header(bash, "/w");
  EXPECT_EQ(h.background.caption, "Failed in background");
  EXPECT_TRUE(h.failed);
}

TEST(ToolEntry, DetailSectionsByTool) {
  auto edit = tool("Edit", R"({"file_path":"/w/a","old_string":"x","new_string":"y"})");
  edit.result = "ok";
  EXPECT_EQ(labels(tool_detail_sections(edit)), (std::vector<std::string>{"File", "Replace", "With", "Output"}));
  auto bare_edit = tool("Edit", R"({"file_path":"/w/a"})");
  EXPECT_EQ(tool_detail_sections(bare_edit)[0].text, "{\n  \"file_path\": \"/w/a\"\n}");
  auto write = tool("Write", R"({"path":"/w/b"})");
  EXPECT_EQ(tool_detail_sections(write), (std::vector<DetailSection>{{"File", "/w/b"}, {"Content", ""}}));
  auto bash = tool("Bash", R"({"command":"ls","description":"List"})", ToolState::Error);
  bash.result = "boom";
  EXPECT_EQ(labels(tool_detail_sections(bash)), (std::vector<std::string>{"Description", "Command", "Error"}));
  auto plan = tool("ExitPlanMode", R"({"plan":"# Plan"})");
  EXPECT_TRUE(tool_detail_sections(plan).empty());
  EXPECT_EQ(tool_plan(plan), "# Plan");
  // Still streaming its input: the raw text so far.
  auto streaming = tool("Skill", "null", ToolState::Running);
  streaming.partial_input = R"({"sk)";
  EXPECT_EQ(tool_detail_sections(streaming), (std::vector<DetailSection>{{"Input", R"({"sk)"}}));
}

TEST(ToolEntry, LongSectionsAreCut) {
  auto t = tool("Write", "{}");
  t.result = std::string(6000, 'a');
  EXPECT_EQ(tool_detail_sections(t).back().text, std::string(6000, 'a'));
  t.result = std::string(6001, 'a');
  EXPECT_EQ(tool_detail_sections(t).back().text, std::string(6000, 'a') + "\n… (truncated)");
  // A multi-megabyte write is cut like the output.
  t.input = json::Value::object();
  t.input["content"] = std::string(3 << 20, 'c');
  const auto sections = tool_detail_sections(t);
  EXPECT_EQ(sections[1].label, "Content");
  EXPECT_LT(sections[1].text.size(), 6100u);
  // Characters, not bytes.
  EXPECT_EQ(truncate_with_note("ééé", 2), "éé\n… (truncated)");
}

}  // namespace
}  // namespace qc::transcript
