#pragma once
// The device module: this machine's device host, the app-wide device watch it feeds, what the
// settings window asks of device support (carried out by the host), the device tools (answered as
// tools the app lacks), the device folder and tools for a project that allows them, and the stop
// of device support at quit.

#include <functional>
#include <optional>
#include <string>

#include "agents/core/launch_contribution.h"
#include "modules/module_host.h"

namespace qc {

class DeviceModule : public modules::Module {
 public:
  std::string_view name() const override { return "device"; }
  void attach(modules::ModuleHost& host) override;
};

// The launch of a thread whose project allows device tools (`allowed`): the device tools' folder
// first on its PATH (when there is one) and the device tools' group.
agents::LaunchContribution device_launch(std::function<bool(const std::string& project)> allowed,
                                         std::optional<std::string> bin_dir);

}  // namespace qc
