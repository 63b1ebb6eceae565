#include "device/device_module.h"

#include "agents/core/agent_program.h"
#include "device/device_quit.h"
#include "device/device_tools.h"
#include "device/device_watch.h"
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
  auto watch = std::make_unique<DeviceWatch>();
  watch->setObjectName(QStringLiteral("device-watch"));
  host.add(std::move(watch));
  // Every request answers that device support is not in this build.
  host.add<DeviceControls>(std::make_unique<StandInDeviceControls>());

  // No device host runs in this build: the tools are answered like tools the app lacks.
  if (auto* tools = host.find<mcp::ToolRegistry>())
    add_device_tools(*tools, [](mcp::ToolCall call) { call.reply.send(mcp::unavailable_tool(call.name)); });
  // Nor does any project allow them yet.
  host.emplace<agents::LaunchContribution>(
      device_launch([](const std::string&) { return false; }, agents::default_device_bin_dir()));

  // The quit only clears what an earlier run left.
  host.emplace<QuitHook>(QuitHook{[] { stop_device_support_at_quit(false, device_state_dir(data_dir())); }});
}

}  // namespace qc
