// A real Claude Rido thread against the stub model server drives the thread's browser with
// "agent-browser open …" through its Bash tool: it was launched with the browser paragraph after
// "--append-system-prompt", its environment names the thread's session and has the tool's folder
// on PATH, and the thread's panel shows the page and the agent's light.

#include <gtest/gtest.h>

#include <fstream>

#include "browser/agent_env.h"
#include "browser/browser_launch.h"
#include "browser/browser_command.h"
#include "browser/browser_tool.h"
#include "support/stub_agents.h"
#include "support/stub_model_server.h"
#include "ui/browser/browser_fixture.h"
#include "ui/browser/real_browser.h"

namespace qc::ui {
namespace {

using qc::test::pump_until;

std::vector<std::string> proc_strings(pid_t pid, const char* what) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/" + what, std::ios::binary);
  std::string all(std::istreambuf_iterator<char>(f), {});
  std::vector<std::string> out;
  std::size_t at = 0;
  while (at < all.size()) {
    const std::size_t end = all.find('\0', at);
    out.push_back(all.substr(at, end - at));
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return out;
}

class RealAgentBrowser : public test::BrowserWindow {
 protected:
  test::RealBrowserEnv env;
  std::string pages = env.tree.dir("pages");
  std::unique_ptr<test::PageServer> server;
  std::unique_ptr<agents::test::StubModelServer> stub;
  std::string env_file = env.tree.path("agent-env.txt");
  // Made once the panel is live: the agent's reload waits for it, so the panel sees it.
  std::string live_file = env.tree.path("panel-live");
  std::string session;

  // The agent's shell may still run its last browser command, which would start the daemon again
  // after a close: the window and the agent go first, then the session.
  void TearDown() override {
    test::BrowserWindow::TearDown();
    if (!session.empty()) browser::close_browser_session(session);
  }
};

TEST_F(RealAgentBrowser, ClaudeOpensAPageInTheThreadsBrowser) {
  auto claude = qc::test::claude_peer();
  REQUIRE_PEER(claude, "Claude Rido");
  if (!env.ready()) {
    REQUIRE_PEER(env.peer, "agent-browser");
    GTEST_SKIP() << "chromium is not installed";
  }
  std::ofstream(pages + "/hello.html") << "<title>hello</title><h1 style='font-size:80px'>Hello, agent</h1>";
  server = std::make_unique<test::PageServer>(pages);
  const std::string url = server->url("/hello.html");
  // The agent opens the page, notes what its shell saw, then, once the panel (which connects
  // when the daemon is up) is live, reloads it: the panel sees the agent drive the page.
  const std::string command = "agent-browser open " + url + " && printf '%s\\n%s\\n' \"$AGENT_BROWSER_SESSION\" "
                              "\"$PATH\" > " + env_file + " && while [ ! -e " + live_file +
                              " ]; do sleep 0.1; done && agent-browser reload";
  json::Value script = {
      {"rules", json::Value::array({{{"marker", "Open the test page"},
                                     {"steps", json::Value::array({{{"tool_use", json::Value::array({{{"name", "Bash"},
                                                                      {"input", {{"command", command},
                                                                                 {"description", "Open the page"}}}}})}},
                                                                   {{"text", "The page is open."}}})}}})}};
  std::ofstream(env.tree.path("script.json")) << json::write_compact(script);
  stub = std::make_unique<agents::test::StubModelServer>(env.tree.path("requests.jsonl"), env.tree.path("script.json"));
  ASSERT_NE(stub->port(), 0) << stub->errors();
  const ProviderInstance instance = qc::test::stub_claude(env.tree, claude.program, stub->url());

  adjust = [&](WorkspaceServices& s) {
    s.session_services = [this, instance] {
      SessionServices ss = session_services();
      // The browser module's launch contribution, for a project that allows the browser.
      browser::BrowserLaunchServices launch = browser::BrowserLaunchServices::defaults();
      launch.allowed = [](const std::string&) { return true; };
      ss.launch_contributions.push_back(browser::browser_launch(launch));
      ss.provider_instance = [instance](const std::string&, Provider) { return instance; };
      // The tool's variables; a PATH without the tool, which the launch adds.
      ss.launch.environment = process::Environment::current();
      ss.launch.environment.set("PATH", "/usr/local/bin:/usr/bin:/bin");
      ss.launch.environment.set("HOME", env.tree.dir("agent-home"));
      ss.launch.secrets = qc::test::stub_secrets(instance.id);
      ss.launch.private_root = env.tree.dir("run");
      return ss;
    };
    s.draft_setup = [instance](const std::string& project, const Session*) {
      ThreadSetup setup;
      setup.instance = instance.id;
      setup.provider = Provider::Claude;
      setup.project = project;
      setup.model = "claude-stub-model";
      setup.permission_mode = PermissionMode::BypassPermissions;
      return setup;
    };
  };
  real_tool = true;  // the panels find the tool in this process's environment
  open();
  Session* thread = first;
  scene->frame().set_surface(std::string(kBrowserSurface));
  scene->settle();
  auto* panel = qobject_cast<BrowserPanel*>(scene->frame().panel_model(kBrowserSurface));
  ASSERT_TRUE(panel);
  ASSERT_TRUE(pump_until([&] { return thread->agent_pid().has_value(); }, 120000));

  // Launched with the paragraph and the session.
  session = browser::session_name(thread->id);
  const auto args = proc_strings(*thread->agent_pid(), "cmdline");
  const auto flag = std::find(args.begin(), args.end(), "--append-system-prompt");
  ASSERT_NE(flag, args.end());
  ASSERT_NE(flag + 1, args.end());
  EXPECT_EQ(*(flag + 1), browser::browser_prompt_paragraph(session));
  const auto environ = proc_strings(*thread->agent_pid(), "environ");
  EXPECT_NE(std::find(environ.begin(), environ.end(), "AGENT_BROWSER_SESSION=" + session), environ.end());

  thread->send_message("Open the test page, please.", {});
  ASSERT_TRUE(pump_until([&] { return std::filesystem::exists(env_file); }, 120000));
  ASSERT_TRUE(pump_until([&] { return panel->status() == BrowserStatus::Live; }, 120000))
      << "status " << int(panel->status());
  std::ofstream(live_file) << "live";
  ASSERT_TRUE(pump_until([&] { return panel->has_frame() && panel->agent_lit(); }, 120000))
      << "status " << int(panel->status());
  scene->settle();
  EXPECT_TRUE(shown("browser-agent"));
  ASSERT_TRUE(pump_until([&] { return panel->address().toStdString() == url; }, 120000));
  shot("agent-opened-page");

  std::ifstream seen(env_file);
  std::string seen_session, seen_path;
  std::getline(seen, seen_session);
  std::getline(seen, seen_path);
  EXPECT_EQ(seen_session, session);
  EXPECT_NE((":" + seen_path + ":").find(":" + test::folder_of(env.peer.program) + ":"), std::string::npos) << seen_path;
  for (const auto& r : stub->requests()) EXPECT_FALSE(r.contains("unexpected")) << r.dump();
  // The command's reload ends with the turn; a browser command after the close would start the
  // daemon again.
  EXPECT_TRUE(pump_until([&] { return thread->status == SessionStatus::Idle; }, 120000));
}

}  // namespace
}  // namespace qc::ui
