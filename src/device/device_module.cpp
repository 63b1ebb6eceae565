#include "device/device_module.h"

#include "agents/core/agent_program.h"
#include "device/device_quit.h"
#include "device/device_tools.h"
#include "device/device_watch.h"
#include "device/host/agent_daemon.h"
#include "device/host/device_host.h"
#include "device/host/machine_services.h"
#include "device/host_controls.h"
#include "jobs/jobs.h"
#include "settings/settings_service.h"
#include "store/settings_store.h"
#include "mcp/tool_registry.h"
#include "store/dirs.h"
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

void DeviceModule::attach(modules::ModuleHost& host) {
  auto& device_host = host.emplace<device::DeviceHost>(device::machine_host_services([] {
    const auto s = settings_store::device_settings();
    return device::DeviceFlags{s.enable_device_support, s.enable_agent_device_access, s.device_onboarding_completed};
  }));
  auto watch = std::make_unique<DeviceWatch>();
  watch->setObjectName(QStringLiteral("device-watch"));
  host.add(std::move(watch)).install(device_host);
  if (auto* jobs = host.find<jobs::Jobs>())
    host.add<DeviceControls>(std::make_unique<HostControls>(device_host, *jobs, host.find<settings::SettingsService>()));

  // The agents' device tools are not answered here yet: they are answered like tools the app lacks.
  if (auto* tools = host.find<mcp::ToolRegistry>())
    add_device_tools(*tools, [](mcp::ToolCall call) { call.reply.send(mcp::unavailable_tool(call.name)); });
  // Nor does any project allow them yet.
  host.emplace<agents::LaunchContribution>(
      device_launch([](const std::string&) { return false; }, agents::default_device_bin_dir()));

  // A quit after a start stops the hub, hub.json and the agent daemon; otherwise it only clears
  // what an earlier run left.
  host.emplace<QuitHook>(QuitHook{[&device_host] { quit_device_host(device_host); }});
}

}  // namespace qc
