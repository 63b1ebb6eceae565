// Delegation end to end: a real claude thread of a headless workspace calls delegate_task
// through the MCP server (asked to by the stub model), the workspace starts a child thread that
// runs a real claude turn, and the child's answer comes back to the waiting parent.

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>

#include "support/event_pump.h"
#include "support/real_claude_workspace.h"
#include "support/scoped_env.h"
#include "support/stub_agents.h"
#include "support/stub_model_server.h"
#include "support/temp_tree.h"
#include "support/test_peers.h"

namespace qc {
namespace {

using agents::test::StubModelServer;
using agents::test::TempTree;
using json::Value;
using test::approve_pending;
using test::assistant_text;
using test::transcript;

TEST(RealDelegation, ClaudeDelegatesAndWaitsForItsChild) {
  qc::test::Peer peer = qc::test::claude_peer();
  REQUIRE_PEER(peer, "Claude Rido");
  test::ensure_app();
  TempTree tree;
  qc::test::ScopedEnv config("XDG_CONFIG_HOME", tree.dir("config").c_str());
  qc::test::ScopedEnv data("XDG_DATA_HOME", tree.dir("data").c_str());
  const std::string project = qc::test::git_project(tree);

  const Value delegate = {{"name", "mcp__quorline-code__delegate_task"},
                          {"input",
                           {{"task", "Count to three please."},
                            {"title", "Counting"},
                            {"mode", "wait"},
                            {"timeoutMs", 120000}}}};
  const Value script = {
      {"rules", Value::array({{{"marker", "Delegate the count"},
                               {"steps", Value::array({{{"tool_use", Value::array({delegate})}},
                                                       {{"text", "The child counted for me."}}})}},
                              {{"marker", "Count to three please"},
                               {"steps", Value::array({{{"text", "One, two, three."}}})}}})}};
  tree.file("script.json", 0600, json::write_compact(script));
  StubModelServer stub(tree.path("requests.jsonl"), tree.path("script.json"));
  ASSERT_NE(stub.port(), 0) << stub.errors();

  // The delegation module as the program registers it, over the test's instance.
  qc::test::RealClaudeWorkspace rig(tree, qc::test::stub_claude(tree, peer.program, stub.url()));
  ASSERT_TRUE(rig.start(project));
  Workspace& workspace = rig.workspace();
  Session* parent = workspace.active();
  ASSERT_NE(parent, nullptr);
  Session* child = nullptr;
  const bool done = rig.run_until_reply("Delegate the count now.", "The child counted for me.", 180000, child);
  ASSERT_TRUE(done) << "parent:\n" << transcript(*parent) << (child ? "child:\n" + transcript(*child) : "no child");
  ASSERT_NE(child, nullptr);

  EXPECT_EQ(child->title, "Counting");
  EXPECT_EQ(child->delegation->parent, parent->id);
  EXPECT_TRUE(child->delegation->delivered);
  EXPECT_NE(assistant_text(*child).find("One, two, three."), std::string::npos) << transcript(*child);

  // The waiting call got the child's answer; the parent was sent no report besides it.
  bool answered = false;
  for (const auto& r : stub.requests())
    if (r.contains("tool_results"))
      for (const auto& t : r["tool_results"]) {
        const std::string text = t["text"].get<std::string>();
        if (text.find("One, two, three.") == std::string::npos) continue;
        answered = true;
        EXPECT_NE(text.find("\"completed\""), std::string::npos) << text;
        EXPECT_NE(text.find("\"waitTimedOut\":false"), std::string::npos) << text;
        EXPECT_FALSE(t["is_error"].get<bool>());
      }
  EXPECT_TRUE(answered) << "the stub never saw the child's answer";
  for (const auto& i : parent->items) {
    if (const auto* u = i.as<item::User>()) {
      EXPECT_EQ(u->text.find("[Quorline Rido] Delegated task"), std::string::npos);
    }
  }

  // The parent's card shows the child as done.
  bool member_done = false;
  for (const auto& i : parent->items)
    if (const auto* t = i.as<item::Tool>(); t && t->subagent)
      for (const auto& m : t->subagent->members) member_done = member_done || (m.id == child->id && m.status == "completed");
  EXPECT_TRUE(member_done) << transcript(*parent);
  for (const auto& r : stub.requests()) EXPECT_FALSE(r.contains("unexpected")) << r.dump();

  workspace.quit();
}

}  // namespace
}  // namespace qc
