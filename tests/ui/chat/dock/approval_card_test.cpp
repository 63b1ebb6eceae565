// The approval card's texts, and what it tells before "always allow" is chosen.
#include <gtest/gtest.h>

#include "json/json.h"
#include "ui/chat/dock/approval_card.h"

namespace qc::dock {
namespace {

item::Tool tool_call(std::string name, std::string_view input) {
  item::Tool t;
  t.name = std::move(name);
  t.input = *json::read(input).value;
  return t;
}

PermissionRequest request(std::string_view suggestions) {
  PermissionRequest r;
  const json::Value list = *json::read(suggestions).value;
  for (const auto& s : list) r.suggestions.push_back(s);
  return r;
}

TEST(ApprovalCard, TitlesDetailsAndLabels) {
  EXPECT_EQ(approval_title("Bash"), "Command approval");
  EXPECT_EQ(approval_title("Grep"), "File read approval");
  EXPECT_EQ(approval_title("MultiEdit"), "File change approval");
  EXPECT_EQ(approval_title("mcp__files__read_dir"), "App permission approval");
  EXPECT_EQ(approval_title("WebFetch"), "App access approval");
  EXPECT_EQ(approval_title("bash"), "App access approval");  // exact names only

  EXPECT_EQ(approval_detail(tool_call("Bash", R"({"description":"x","command":"rm -rf build"})")), "rm -rf build");
  EXPECT_EQ(approval_detail(tool_call("WebFetch", R"({"url":"https://x.test"})")), "https://x.test");
  EXPECT_EQ(approval_detail(tool_call("Skill", "{}")), "Skill");
  EXPECT_EQ(approval_detail(tool_call("mcp__files__read_dir", R"({"depth":2})")), "{\n  \"depth\": 2\n}");
  EXPECT_EQ(mcp_label("mcp__files__read_dir"), "files · read_dir");
  EXPECT_FALSE(mcp_label("Bash"));
  EXPECT_EQ(approval_counter(3), "1/3");
  EXPECT_FALSE(approval_counter(1));
}

TEST(ApprovalCard, WhatAlwaysAllowWouldAdd) {
  const auto rules = request(R"([{"type":"addRules","rules":[{"toolName":"Bash","ruleContent":"npm test"},
                                  {"toolName":"Read"}],"behavior":"allow","destination":"session"},
                                 {"type":"setMode","mode":"acceptEdits","destination":"session"}])");
  EXPECT_TRUE(has_permission_suggestion(rules));
  EXPECT_EQ(always_allow_grants(rules),
            (std::vector<std::string>{"Allow Bash(npm test)", "Allow Read", "Accept file edits without asking"}));
  const auto plan_only = request(R"([{"type":"setMode","mode":"plan"}])");
  EXPECT_FALSE(has_permission_suggestion(plan_only));
  EXPECT_TRUE(always_allow_grants(plan_only).empty());
  EXPECT_FALSE(has_permission_suggestion(PermissionRequest{}));
}

TEST(ApprovalCard, TheWholeInputCanBeRead) {
  auto write = tool_call("Write", "{}");
  write.input["file_path"] = "/w/a";
  write.input["content"] = std::string(10000, 'x');
  const std::string full = approval_full_input(write);
  EXPECT_NE(full.find("\"file_path\": \"/w/a\""), std::string::npos);
  EXPECT_TRUE(full.ends_with("\n… (truncated)"));
  EXPECT_EQ(approval_detail(write), "/w/a");  // the card's line stays short
}

}  // namespace
}  // namespace qc::dock
