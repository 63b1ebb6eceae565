#include "device/host/agent_daemon.h"

#include "device/host/hub_process.h"
#include "device/host/tool_install.h"
#include "http/http_client.h"
#include "process/run_capture.h"

namespace qc::device {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Runs the tools' command to its end or `limit`, then kills it; output and status unused. The
// daemon it brings up is not in its process group's reach: the group is left alone.
void run_agent_command(process::Command command, std::chrono::milliseconds limit) {
  process::SpawnOptions options;
  options.stdin_mode = process::Stdio::Null;
  options.stdout_mode = process::Stdio::Null;
  options.stderr_mode = process::Stdio::Null;
  options.thread_prefix = "agent-device";
  options.end_group_with_leader = false;
  options.kill_on_drop = false;
  options.parent_death_signal = 0;
  auto child = process::ChildProcess::spawn(command, options, {});
  if (!child) return;
  if (!child.value()->wait_for(limit)) {
    child.value()->signal(SIGKILL);
    child.value()->wait();
  }
}

}  // namespace

process::Command agent_device_command(const HostServices& services, const fs::path& node, const fs::path& entry,
                                      const fs::path& state_dir) {
  process::Command command{node.string(), {entry.string()}, services.env, {}};
  command.env.set("AGENT_DEVICE_STATE_DIR", state_dir.string());
  command.env.set("AGENT_DEVICE_DAEMON_SERVER_MODE", "http");
  command.env.set("AGENT_DEVICE_DAEMON_IDLE_TIMEOUT_MS", "0");
  command.env.set("AGENT_DEVICE_NO_UPDATE_NOTIFIER", "1");
  if (services.tool_environment) services.tool_environment(command.env);
  return command;
}

Result<std::optional<AgentTools>> ensure_agent_tools(DeviceHost& host) {
  const HostServices& services = host.services();
  const DeviceFlags flags = services.settings ? services.settings() : DeviceFlags{};
  if (!(flags.device_support && flags.agent_access) || !host.any_platform_available())
    return std::optional<AgentTools>();
  std::lock_guard operation(host.operation_lock());
  auto fail = [&](const Failure& failure) -> Result<std::optional<AgentTools>> {
    host.set_host_status(HostStatus::Failed, failure.text());
    return Failure(failure.text());
  };
  AgentTools tools;
  {
    std::unique_lock start(host.start_lock());
    auto hub = ensure_hub(host, [&](HostStatus s, std::optional<std::string> t) { host.set_host_status(s, std::move(t)); });
    if (!hub) {
      start.unlock();
      return fail(hub.error());
    }
    tools.hub = *hub;
    std::optional<AgentDaemon> known;
    {
      std::lock_guard lock(host.hub_slot()->lock);
      known = host.hub_slot()->agent_daemon;
    }
    if (known) {
      tools.daemon = *known;
    } else {
      const ToolPlace place{services.data_dir, services.env};
      Result<fs::path> entry = Failure("no data folder");
      if (!required_version_installed(place, DeviceTool::AgentTools))
        host.set_host_status(HostStatus::Installing, tool_update_notice(place, DeviceTool::AgentTools));
      entry = install_tool(place, DeviceTool::AgentTools);
      if (!entry) {
        Failure failure = entry.error();
        failure.chain.insert(failure.chain.begin(), "installing agent tools");
        start.unlock();
        return fail(failure);
      }
      host.set_host_status(HostStatus::Starting, std::nullopt);
      const auto state_dir = host.state_dir();
      if (!state_dir) {
        start.unlock();
        return fail(Failure("no data folder"));
      }
      std::error_code ec;
      fs::create_directories(*state_dir, ec);
      if (ec) {
        start.unlock();
        return fail(Failure(ec.message()));
      }
      std::optional<AgentDaemon> daemon;
      if (auto file = read_daemon_file(state_dir)) {
        const std::string base = "http://127.0.0.1:" + std::to_string(file->http_port);
        auto health = http::send(http::loopback_get(base + "/health", 2s));
        if (health && health->status == 200) {
          daemon = AgentDaemon{base, file->token};
        } else {
          fs::remove(*state_dir / "daemon.json", ec);
        }
      }
      if (!daemon) {
        host.mark_started();
        auto command = agent_device_command(services, tools.hub.node, *entry, *state_dir);
        command.args.push_back("devices");
        command.args.push_back("--json");
        run_agent_command(std::move(command), 30s);
        const auto deadline = services.clock->now() + 30s;
        for (;;) {
          if (auto file = read_daemon_file(state_dir)) {
            daemon = AgentDaemon{"http://127.0.0.1:" + std::to_string(file->http_port), file->token};
            break;
          }
          if (services.clock->now() > deadline) break;
          services.clock->sleep_for(100ms);
        }
        if (!daemon) {
          start.unlock();
          return fail(Failure("Agent tools did not start within 30000 ms."));
        }
      }
      prune_tool_versions(place, DeviceTool::AgentTools);
      {
        std::lock_guard lock(host.hub_slot()->lock);
        host.hub_slot()->agent_daemon = daemon;
      }
      tools.daemon = *daemon;
    }
  }
  HostSummary summary = host.local_host_summary();
  host.edit_state([&](State& s) {
    s.hosts = {std::move(summary)};
    s.host_status = HostStatus::Ready;
  });
  return std::optional<AgentTools>(std::move(tools));
}

void stop_agent_daemon(const HostServices& services, const std::optional<fs::path>& node) {
  const auto state_dir = device_state_dir(services.data_dir);
  const auto entry = tool_entry(ToolPlace{services.data_dir, services.env}, DeviceTool::AgentTools);
  if (!node || !state_dir || !entry) return;
  std::error_code ec;
  if (!fs::is_regular_file(*entry, ec) || !read_daemon_file(state_dir)) return;
  auto command = agent_device_command(services, *node, *entry, *state_dir);
  for (const char* arg : {"daemon", "stop", "--state-dir"}) command.args.push_back(arg);
  command.args.push_back(state_dir->string());
  run_agent_command(std::move(command), 10s);
}

void stop_device_host(DeviceHost& host) {
  std::lock_guard start(host.start_lock());
  std::optional<RunningHub> hub;
  std::optional<fs::path> node;
  {
    std::lock_guard lock(host.hub_slot()->lock);
    host.hub_slot()->agent_daemon.reset();
    hub = std::move(host.hub_slot()->hub);
    host.hub_slot()->hub.reset();
    node = host.hub_slot()->node;
  }
  if (hub) stop_hub_child(hub->child, hub->pid);
  if (const auto state_dir = host.state_dir()) {
    std::error_code ec;
    fs::remove(*state_dir / "hub.json", ec);
  }
  stop_agent_daemon(host.services(), node);
}

}  // namespace qc::device
