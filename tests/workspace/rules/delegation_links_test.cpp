#include "workspace/delegation_links.h"

#include <gtest/gtest.h>

namespace qc {
namespace {

SubagentMember member(std::string id) {
  SubagentMember m;
  m.id = std::move(id);
  return m;
}

TimelineItem delegate_call(std::string name, std::optional<std::string> task, bool with_member = false) {
  item::Tool t;
  t.name = std::move(name);
  t.input = json::Value::object();
  if (task) t.input["task"] = *task;
  t.subagent.emplace();
  if (with_member) t.subagent->members.push_back(member("old"));
  return {std::move(t)};
}

json::Value args(std::optional<std::string> task) {
  json::Value v = json::Value::object();
  if (task) v["task"] = *task;
  return v;
}

std::size_t members_of(const Items& items, std::size_t i) {
  return items[i].as<item::Tool>()->subagent->members.size();
}

TEST(DelegationLinks, TakeThreadId) {
  EXPECT_EQ(take_thread_id("ab-12,rest"), "ab-12");
  EXPECT_EQ(take_thread_id("\"quoted"), "");
  EXPECT_EQ(child_thread_id_in_result(R"({"childThreadId": "c-42", "status": "running"})"), "c-42");
  EXPECT_EQ(child_thread_id_in_result(R"({\"childThreadId\":\"c-7\"})"), "c-7");
  EXPECT_EQ(child_thread_id_in_result("no marker"), std::nullopt);
  EXPECT_EQ(child_thread_id_in_result(R"({"childThreadId": ""})"), std::nullopt);
}

TEST(DelegationLinks, AttachMatchesTheTaskFirst) {
  Items items = {delegate_call("mcp__quorline_code__delegate_task", "A"), delegate_call("delegate_task", "B")};
  EXPECT_EQ(attach_delegate_member(items, args("A"), member("a")), 0u);  // A even though B is newer
  // The call for A is no longer pending: a second child for A goes to the newest other one.
  EXPECT_EQ(attach_delegate_member(items, args("A"), member("a2")), 1u);
  EXPECT_EQ(attach_delegate_member(items, args("A"), member("a3")), std::nullopt);
  EXPECT_EQ(members_of(items, 0), 1u);
  EXPECT_EQ(members_of(items, 1), 1u);
}

TEST(DelegationLinks, AttachFallsBackToTheNewestPendingCall) {
  Items items = {delegate_call("mcp__quorline-code__delegate_task", "A"), delegate_call("delegate_task", "B"),
                 delegate_call("delegate_task", "C", true), delegate_call("report_task", "X")};
  EXPECT_EQ(attach_delegate_member(items, args("Z"), member("z")), 1u);
  // No task text: a call without a task text first, else the newest pending.
  Items untitled = {delegate_call("delegate_task", std::nullopt), delegate_call("delegate_task", "B")};
  EXPECT_EQ(attach_delegate_member(untitled, args(std::nullopt), member("n")), 0u);
  Items none;
  EXPECT_EQ(attach_delegate_member(none, args("A"), member("x")), std::nullopt);
}

TEST(DelegationLinks, RestoreMemberOncePerId) {
  item::Tool plain;
  plain.name = "delegate_task";
  Items items = {{plain}, {item::Notice{"n", false}}};
  EXPECT_TRUE(restore_subagent_member(items, 0, member("c1")));
  EXPECT_FALSE(restore_subagent_member(items, 0, member("c1")));
  EXPECT_TRUE(restore_subagent_member(items, 0, member("c2")));
  EXPECT_EQ(members_of(items, 0), 2u);
  EXPECT_FALSE(restore_subagent_member(items, 1, member("c3")));  // not a tool call
  EXPECT_FALSE(restore_subagent_member(items, 5, member("c3")));
}

}  // namespace
}  // namespace qc
