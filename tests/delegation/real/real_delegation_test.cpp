// Delegation end to end: a real claude thread of a headless workspace calls delegate_task
// through the MCP server (asked to by the stub model), the workspace starts a child thread that
// runs a real claude turn, and the child's answer comes back to the waiting parent.

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>

#include "delegation/delegated_tasks.h"
#include "delegation/delegation_module.h"
#include "jobs/jobs.h"
#include "mcp/mcp_services.h"
#include "modules/module_host.h"
#include "process/run_capture.h"
#include "support/event_pump.h"
#include "support/scoped_env.h"
#include "support/stub_agents.h"
#include "support/stub_model_server.h"
#include "support/temp_tree.h"
#include "support/test_peers.h"
#include "workspace/tool_router.h"
#include "workspace/workspace.h"

namespace qc {
namespace {

using agents::test::StubModelServer;
using agents::test::TempTree;
using json::Value;

std::string assistant_text(const Session& s) {
  std::string out;
  for (const auto& i : s.items)
    if (const auto* a = i.as<item::Assistant>()) out += a->text;
  return out;
}

std::string transcript(const Session& s) {
  std::string out;
  for (const auto& i : s.items) out += item_to_saved(i).serialize() + "\n";
  return out;
}

// Approves whatever a thread asks before running a tool, as the user would.
void approve_pending(Session& s) {
  for (std::size_t i = 0; i < s.items.size(); ++i)
    if (const auto* t = s.items[i].as<item::Tool>();
        t && t->permission && t->permission->permission == PermissionState::Pending)
      s.answer_permission(i, PermissionDecision::Allow);
}

TEST(RealDelegation, ClaudeDelegatesAndWaitsForItsChild) {
  qc::test::Peer peer = qc::test::claude_peer();
  REQUIRE_PEER(peer, "Claude Rido");
  test::ensure_app();
  TempTree tree;
  qc::test::ScopedEnv config("XDG_CONFIG_HOME", tree.dir("config").c_str());
  qc::test::ScopedEnv data("XDG_DATA_HOME", tree.dir("data").c_str());
  const std::string project = tree.dir("project");
  process::Command git;
  git.program = "/usr/bin/git";
  git.args = {"-C", project, "init", "-q"};
  git.env.set("PATH", "/usr/bin:/bin");
  process::run_capture(git, std::nullopt);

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

  const ProviderInstance claude = qc::test::stub_claude(tree, peer.program, stub.url());
  mcp::McpServices mcp(
      mcp::McpServices::Options{.data_dir = [&] { return std::optional<std::filesystem::path>(tree.dir("mcp")); }});
  jobs::Jobs jobs;
  // The delegation module as the program registers it, over the test's instance.
  modules::ModuleHost pool;
  pool.add_shared(mcp.tools());
  pool.add(std::make_unique<DelegationServices>(
      DelegationServices{[&] { return std::vector<ProviderInstance>{claude}; }, {}}));
  pool.add_module(std::make_unique<DelegationModule>());

  WorkspaceServices services;
  services.jobs = &jobs;
  services.modules = &pool;
  services.session_services = [&] {
    SessionServices s;
    s.jobs = &jobs;
    s.provider_instance = [claude](const std::string&, Provider) { return claude; };
    s.streaming = [] { return Streaming::Tokens; };
    s.limited_thread_handling = [] { return settings_store::LimitedThreadHandling{false, false}; };
    s.text_model_is_empty = [](const std::string&) { return true; };
    s.launch.environment = process::Environment();
    s.launch.environment.set("HOME", tree.dir("home"));
    s.launch.environment.set("PATH", "/usr/local/bin:/usr/bin:/bin");
    s.launch.environment.set("TMPDIR", tree.dir("tmp"));
    s.launch.environment.set("LANG", "C.UTF-8");
    s.launch.private_root = tree.dir("run");
    s.launch.secrets = qc::test::stub_secrets(claude.id);
    mcp.wire(s.launch);
    return s;
  };
  services.draft_setup = [&](const std::string& p, const Session*) {
    ThreadSetup setup;
    setup.instance = claude.id;
    setup.provider = Provider::Claude;
    setup.project = p;
    return setup;
  };
  services.continue_after_restart = [] { return false; };
  services.now = [] { return std::chrono::steady_clock::now(); };
  services.wall_ms = [] { return now_millis(); };
  services.window_active = [] { return true; };
  services.current_dir = [&] { return std::filesystem::path(project); };
  services.notice_tools = [] { return NoticeTools{}; };
  services.tick_interval_ms = 0;

  Workspace workspace(project, std::move(services));
  pool.add_shared(workspace);
  ToolRouter router(workspace, mcp.tools());
  mcp.tool_calls().set_handler([&router](mcp::ToolCallRequest request) {
    router.route(request.thread, request.name, std::move(request.arguments),
                 mcp::RouterReply(std::move(request.reply)));
  });
  workspace.start();
  ASSERT_TRUE(test::pump_until([&] { return workspace.is_ready(); }, 20000));
  Session* parent = workspace.active();
  ASSERT_NE(parent, nullptr);
  parent->submit("Delegate the count now.", {});

  Session* child = nullptr;
  const bool done = test::pump_until(
      [&] {
        for (Session* s : workspace.threads()) {
          approve_pending(*s);
          if (s->delegation) child = s;
        }
        return assistant_text(*parent).find("The child counted for me.") != std::string::npos &&
               parent->status != SessionStatus::Working;
      },
      180000);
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
