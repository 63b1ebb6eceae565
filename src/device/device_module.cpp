#include "device/device_module.h"

#include "agents/core/agent_program.h"
#include "device/device_quit.h"
#include "device/device_tools.h"
#include "device/device_watch.h"
#include "device/host/agent_daemon.h"
#include "device/host/machine_services.h"
#include "device/host_controls.h"
#include "device/launcher/agent_launcher.h"
#include "device/mod/hub/device_sessions.h"
#include "device/mod/hub/device_support.h"
#include "jobs/jobs.h"
#include "mcp/tool_registry.h"
#include "session/queue_helpers.h"
#include "session/session.h"
#include "settings/settings_service.h"
#include "store/settings_store.h"
#include "workspace/module_hooks.h"

namespace qc {

agents::LaunchContribution device_launch(std::function<bool(const std::string& project)> allowed,
                                         std::optional<std::string> bin_dir) {
  agents::LaunchContribution launch;
  launch.tool_group = [allowed](const agents::LaunchFacts& facts) -> std::optional<std::string> {
    if (!allowed || !allowed(facts.project)) return std::nullopt;
    return std::string(kDeviceGroup);
  };
  launch.prepare = [allowed, bin_dir](const agents::LaunchFacts& facts) {
    agents::LaunchAddition addition;
    if (bin_dir && allowed && allowed(facts.project))
      addition.environment = [dir = *bin_dir](process::Environment& env) { agents::prepend_device_bin_to_path(env, dir); };
    return addition;
  };
  return launch;
}

namespace {

// Each call on a long job of its own (a hub, an install or a boot may take minutes); the answer
// goes back through the router on the UI thread.
mcp::ToolHandler device_tool_handler(device::DeviceHost& host, jobs::Jobs* jobs, QObject* receiver,
                                     device::DeviceToolPlace place) {
  return [&host, jobs, receiver, place](mcp::ToolCall call) {
    const auto tool = device::device_tool_by_name(call.name);
    if (!tool || !jobs) {
      call.reply.send(mcp::unavailable_tool(call.name));
      return;
    }
    auto reply = std::make_shared<mcp::RouterReply>(std::move(call.reply));
    jobs->run_long(
        "device-tool", receiver,
        [&host, place, thread = std::move(call.thread), tool = *tool, arguments = std::move(call.arguments)] {
          return device::run_device_tool(host, place, thread, tool, arguments);
        },
        [reply](Result<json::Value> answer) { reply->send(std::move(answer)); });
  };
}

}  // namespace

void DeviceModule::attach(modules::ModuleHost& host) {
  const auto* given = host.find<DeviceModuleServices>();
  DeviceModuleServices services = given ? *given : DeviceModuleServices{};
  if (!services.host)
    services.host = device::machine_host_services([] {
      const auto s = settings_store::device_settings();
      return device::DeviceFlags{s.enable_device_support, s.enable_agent_device_access, s.device_onboarding_completed};
    });
  if (!services.agent_access_for)
    services.agent_access_for = [](const std::string& project) { return settings_store::agent_device_access_for(project); };

  auto& device_host = host.emplace<device::DeviceHost>(std::move(*services.host));
  auto watch = std::make_unique<DeviceWatch>();
  watch->setObjectName(QStringLiteral("device-watch"));
  DeviceWatch& watch_ref = host.add(std::move(watch));
  watch_ref.install(device_host);
  auto* jobs = host.find<jobs::Jobs>();
  if (jobs)
    host.add<DeviceControls>(std::make_unique<HostControls>(device_host, *jobs, host.find<settings::SettingsService>()));

  if (auto* tools = host.find<mcp::ToolRegistry>())
    add_device_tools(*tools, device_tool_handler(device_host, jobs, &watch_ref, services.place));

  // A project allows the tools when device support and agent access are on for it and this
  // machine can run a platform.
  DeviceToolChecks checks{[access = services.agent_access_for](const std::filesystem::path& project) {
                            return access(project.string());
                          },
                          [&device_host] { return device_host.any_platform_available(); }};
  const auto bin = device::agent_bin_dir(device_host.services());
  host.emplace<agents::LaunchContribution>(
      device_launch([checks](const std::string& project) { return device_tools_offered(project, checks); },
                    bin ? std::optional<std::string>(bin->string()) : std::nullopt));

  // A removed thread's devices are released, not shut down.
  if (jobs) {
    ThreadHooks hooks;
    hooks.removed = [&device_host, jobs](Workspace&, Session& thread) {
      jobs->run_long("device-release", [&device_host, id = thread.id] {
        (void)device::close_device_local(device_host, id, std::nullopt, false);
      });
    };
    host.emplace<ThreadHooks>(std::move(hooks));
  }

  // A quit after a start stops the hub, hub.json and the agent daemon; otherwise it only clears
  // what an earlier run left.
  host.emplace<QuitHook>(QuitHook{[&device_host] { quit_device_host(device_host); }});
}

}  // namespace qc
