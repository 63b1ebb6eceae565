// A headless workspace whose threads run the real Claude Rido against the tests' stub model, wired
// as the program wires it: the agent in a private home with the stub's key, the MCP server's tool
// calls routed to the workspace, the delegation module in the module pool, new threads in a git
// project. A test adds the modules it needs to `pool` before `start`, then drives the threads.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "delegation/delegated_tasks.h"
#include "delegation/delegation_module.h"
#include "jobs/jobs.h"
#include "mcp/mcp_services.h"
#include "modules/module_host.h"
#include "process/run_capture.h"
#include "support/event_pump.h"
#include "support/stub_agents.h"
#include "support/temp_tree.h"
#include "workspace/tool_router.h"
#include "workspace/workspace.h"

namespace qc::test {

inline std::string assistant_text(const Session& s) {
  std::string out;
  for (const auto& i : s.items)
    if (const auto* a = i.as<item::Assistant>()) out += a->text;
  return out;
}

inline std::string transcript(const Session& s) {
  std::string out;
  for (const auto& i : s.items) out += item_to_saved(i).serialize() + "\n";
  return out;
}

// Approves whatever a thread asks before running a tool, as the user would.
inline void approve_pending(Session& s) {
  for (std::size_t i = 0; i < s.items.size(); ++i)
    if (const auto* t = s.items[i].as<item::Tool>();
        t && t->permission && t->permission->permission == PermissionState::Pending)
      s.answer_permission(i, PermissionDecision::Allow);
}

// The tree's folder "project", made a git repository.
inline std::string git_project(agents::test::TempTree& tree) {
  const std::string project = tree.dir("project");
  process::Command git;
  git.program = "/usr/bin/git";
  git.args = {"-C", project, "init", "-q"};
  git.env.set("PATH", "/usr/bin:/bin");
  process::run_capture(git, std::nullopt);
  return project;
}

class RealClaudeWorkspace {
 public:
  // `claude`: the instance pointed at the stub (`stub_claude`); every folder goes into `tree`.
  RealClaudeWorkspace(agents::test::TempTree& tree, ProviderInstance claude)
      : claude(std::move(claude)),
        mcp(mcp::McpServices::Options{.data_dir = [&tree] { return std::optional<std::filesystem::path>(tree.dir("mcp")); }}),
        tree_(tree) {
    pool.add_shared(mcp.tools());
    pool.add_shared(jobs);
    pool.add(std::make_unique<DelegationServices>(
        DelegationServices{[instance = this->claude] { return std::vector<ProviderInstance>{instance}; }, {}}));
    pool.add_module(std::make_unique<DelegationModule>());
  }

  // Makes the workspace over the project with the pool's modules and starts it; false when it was
  // not ready within 20 seconds.
  bool start(const std::string& project) {
    workspace_ = std::make_unique<Workspace>(project, services(project));
    pool.add_shared(*workspace_);
    router_ = std::make_unique<ToolRouter>(*workspace_, mcp.tools());
    mcp.tool_calls().set_handler([router = router_.get()](mcp::ToolCallRequest request) {
      router->route(request.thread, request.name, std::move(request.arguments),
                    mcp::RouterReply(std::move(request.reply)));
    });
    workspace_->start();
    return pump_until([&] { return workspace_->is_ready(); }, 20000);
  }
  Workspace& workspace() { return *workspace_; }

  // Sends `prompt` in the active thread and runs every thread, approving what each asks, until
  // the active thread has stopped working with `reply` in its answer; false after `ms`. `child`
  // gets the delegated thread, when one was made.
  bool run_until_reply(const std::string& prompt, const std::string& reply, int ms, Session*& child) {
    Session* parent = workspace_->active();
    if (!parent) return false;
    parent->submit(prompt, {});
    return pump_until(
        [&] {
          for (Session* s : workspace_->threads()) {
            approve_pending(*s);
            if (s->delegation) child = s;
          }
          return assistant_text(*parent).find(reply) != std::string::npos && parent->status != SessionStatus::Working;
        },
        ms);
  }

  const ProviderInstance claude;
  mcp::McpServices mcp;
  jobs::Jobs jobs;
  modules::ModuleHost pool;

 private:
  WorkspaceServices services(const std::string& project) {
    WorkspaceServices services;
    services.jobs = &jobs;
    services.modules = &pool;
    services.session_services = [this] {
      SessionServices s;
      s.jobs = &jobs;
      s.provider_instance = [instance = claude](const std::string&, Provider) { return instance; };
      s.streaming = [] { return Streaming::Tokens; };
      s.limited_thread_handling = [] { return settings_store::LimitedThreadHandling{false, false}; };
      s.text_model_is_empty = [](const std::string&) { return true; };
      s.launch.environment = process::Environment();
      s.launch.environment.set("HOME", tree_.dir("home"));
      s.launch.environment.set("PATH", "/usr/local/bin:/usr/bin:/bin");
      s.launch.environment.set("TMPDIR", tree_.dir("tmp"));
      s.launch.environment.set("LANG", "C.UTF-8");
      s.launch.private_root = tree_.dir("run");
      s.launch.secrets = stub_secrets(claude.id);
      mcp.wire(s.launch);
      return s;
    };
    services.draft_setup = [id = claude.id](const std::string& p, const Session*) {
      ThreadSetup setup;
      setup.instance = id;
      setup.provider = Provider::Claude;
      setup.project = p;
      return setup;
    };
    services.continue_after_restart = [] { return false; };
    services.now = [] { return std::chrono::steady_clock::now(); };
    services.wall_ms = [] { return now_millis(); };
    services.window_active = [] { return true; };
    services.current_dir = [project] { return std::filesystem::path(project); };
    services.notice_tools = [] { return NoticeTools{}; };
    services.tick_interval_ms = 0;
    return services;
  }

  agents::test::TempTree& tree_;
  std::unique_ptr<Workspace> workspace_;
  std::unique_ptr<ToolRouter> router_;
};

}  // namespace qc::test
