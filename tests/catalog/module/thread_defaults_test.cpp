// New threads start with the project's default model, reasoning and access, on top of the active
// thread's choice, as the program's workspace is wired; and a real Claude Rido thread made with
// the "bypassPermissions" default runs its tool without asking.
#include <gtest/gtest.h>

#include "catalog/catalog.h"
#include "catalog/module/thread_defaults.h"
#include "settings/settings_service.h"
#include "store/settings_store.h"
#include "support/event_pump.h"
#include "support/stub_agents.h"
#include "support/stub_model_server.h"
#include "support/temp_tree.h"
#include "support/test_peers.h"
#include "workspace/workspace_fixture.h"

namespace qc {
namespace {

class ThreadDefaults : public test::WorkspaceFixture {
 protected:
  std::filesystem::path project = root.path() / "project";

  void SetUp() override {
    settings_store::reset_for_tests();
    std::filesystem::create_directories(project);
  }
  void TearDown() override {
    workspace.reset();
    catalog.reset();
    service.reset();
    jobs.wait_idle();
    settings_store::reset_for_tests();
  }

  // settings.json, then the services as the program makes them, then the workspace.
  void start_with(const std::string& settings_json, const std::vector<ProviderInstance>& extra = {}) {
    test::write_text(root.path() / "config" / "quorline-code" / "settings.json", settings_json);
    service = std::make_unique<settings::SettingsService>(jobs);
    std::vector<ProviderInstance> providers = service->snapshot().providers;
    providers.insert(providers.end(), extra.begin(), extra.end());
    catalog = std::make_unique<catalog::Catalog>(catalog::CatalogServices{}, providers, std::vector<std::string>{});
    WorkspaceServices s = services();
    s.draft_setup = new_thread_setups([this] { return catalog.get(); }, *service);
    customise(s);
    workspace = std::make_unique<Workspace>(project.string(), std::move(s));
    workspace->start();
    jobs.wait_idle();
    ASSERT_TRUE(workspace->is_ready());
    ASSERT_NE(workspace->active(), nullptr);
  }
  virtual void customise(WorkspaceServices&) {}

  std::unique_ptr<settings::SettingsService> service;
  std::unique_ptr<catalog::Catalog> catalog;
  std::unique_ptr<Workspace> workspace;
};

struct DefaultsCase {
  const char* name;
  std::string settings;  // settings.json; "{project}" stands for the project's folder
  std::string instance;
  Provider kind;
  std::optional<std::string> model;
  PermissionMode access;
  ReasoningChoice reasoning;
};

TEST_F(ThreadDefaults, TheStartUpThreadTakesTheProjectsDefaults) {
  const DefaultsCase cases[] = {
      {"nothing set", "{}", "claude", Provider::Claude, std::nullopt, PermissionMode::Default,
       ReasoningChoice::default_choice()},
      {"full access", R"({"default_access": "bypassPermissions"})", "claude", Provider::Claude, std::nullopt,
       PermissionMode::BypassPermissions, ReasoningChoice::default_choice()},
      {"a misspelt access is ignored", R"({"default_access": "Plan"})", "claude", Provider::Claude, std::nullopt,
       PermissionMode::Default, ReasoningChoice::default_choice()},
      {"a model not probed yet, with a level", R"({"default_model": "pi:stub-model", "default_reasoning": "high"})",
       "pi", Provider::Pi, "stub-model", PermissionMode::Default, ReasoningChoice::of_level(ReasoningLevel::High)},
      {"ultrathink is Claude's only", R"({"default_model": "pi:stub-model", "default_reasoning": "ultrathink"})", "pi",
       Provider::Pi, "stub-model", PermissionMode::Default, ReasoningChoice::default_choice()},
      {"the project's override wins",
       R"({"default_access": "acceptEdits", "project_overrides": {"{project}": {"default_access": "plan"}}})",
       "claude", Provider::Claude, std::nullopt, PermissionMode::Plan, ReasoningChoice::default_choice()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = c.settings;
    if (auto at = text.find("{project}"); at != std::string::npos) text.replace(at, 9, project.string());
    start_with(text);
    const Session* s = workspace->active();
    EXPECT_EQ(s->instance, c.instance);
    EXPECT_EQ(s->provider, c.kind);
    EXPECT_EQ(s->model, c.model);
    EXPECT_EQ(s->permission_mode, c.access);
    EXPECT_EQ(s->reasoning, c.reasoning);
    TearDown();
    SetUp();
  }
}

TEST_F(ThreadDefaults, ANewThreadStartsFromTheActiveOneWithTheDefaultsAsTheyAreNow) {
  start_with("{}");
  Session* first = workspace->active();
  first->set_model("opus");
  first->set_permission_mode(PermissionMode::AcceptEdits);
  first->send_message("keep me", {});  // a thread with a message stays when the focus moves

  Session* second = workspace->new_thread(0);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->instance, "claude");
  EXPECT_EQ(second->model, "opus");
  EXPECT_EQ(second->permission_mode, PermissionMode::AcceptEdits);

  // The setting changed after start: the next thread takes it.
  service->update([](Settings& s) { s.default_access = "bypassPermissions"; });
  second->send_message("keep me too", {});
  Session* third = workspace->new_thread(0);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->model, "opus");
  EXPECT_EQ(third->permission_mode, PermissionMode::BypassPermissions);
}

// The same wiring over a real Claude Rido that talks to the stub model.
class RealThreadDefaults : public ThreadDefaults {
 protected:
  agents::test::TempTree tree;
  test::Peer peer = test::claude_peer();
  std::unique_ptr<agents::test::StubModelServer> stub;
  ProviderInstance claude;

  void customise(WorkspaceServices& s) override {
    s.session_services = [this] {
      SessionServices ss = session_services();
      ss.provider_instance = [this](const std::string&, Provider) { return claude; };
      ss.launch.environment = process::Environment();
      ss.launch.environment.set("HOME", tree.dir("home"));
      ss.launch.environment.set("PATH", "/usr/local/bin:/usr/bin:/bin");
      ss.launch.environment.set("TMPDIR", tree.dir("tmp"));
      ss.launch.environment.set("LANG", "C.UTF-8");
      ss.launch.private_root = tree.dir("run");
      ss.launch.secrets = test::stub_secrets(claude.id);
      return ss;
    };
  }
};

TEST_F(RealThreadDefaults, AThreadMadeAfterFullAccessIsSetRunsAToolWithoutACard) {
  REQUIRE_PEER(peer, "Claude Rido");
  const json::Value script = {
      {"rules", json::Value::array({{{"marker", "run the command"},
                                     {"steps", json::Value::array(
                                                   {{{"tool_use", json::Value::array({{{"name", "Bash"},
                                                                                       {"input",
                                                                                        {{"command", "touch made-by-tool.txt"},
                                                                                         {"description", "Make a file"}}}}})}},
                                                    {{"text", "Ran it."}}})}}})}};
  tree.file("script.json", 0600, json::write_compact(script));
  stub = std::make_unique<agents::test::StubModelServer>(tree.path("requests.jsonl"), tree.path("script.json"));
  ASSERT_NE(stub->port(), 0) << stub->errors();
  claude = test::stub_claude(tree, peer.program, stub->url());
  start_with("{}");
  ASSERT_EQ(workspace->active()->permission_mode, PermissionMode::Default);

  service->update([](Settings& s) { s.default_access = "bypassPermissions"; });
  Session* s = workspace->new_thread(0);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->permission_mode, PermissionMode::BypassPermissions);
  s->submit("Please run the command.", {});

  bool asked = false;
  auto said = [&] {
    for (const auto& i : s->items)
      if (const auto* a = i.as<item::Assistant>(); a && a->text.view().find("Ran it.") != std::string::npos) return true;
    return false;
  };
  const bool done = test::pump_until(
      [&] {
        for (const auto& i : s->items)
          if (const auto* t = i.as<item::Tool>(); t && t->permission) asked = true;
        return asked || (said() && s->status != SessionStatus::Working);
      },
      120000);
  std::string transcript;
  for (const auto& i : s->items) transcript += item_to_saved(i).serialize() + "\n";
  ASSERT_TRUE(done) << transcript;
  EXPECT_FALSE(asked) << "the tool asked for approval:\n" << transcript;
  EXPECT_TRUE(std::filesystem::exists(project / "made-by-tool.txt")) << transcript;
  workspace->quit();
}

}  // namespace
}  // namespace qc
