#pragma once
// The device rows' rules, without a page: the tools' version labels and menus, when the page is
// busy, what its status line says and when each device switch takes a click.
#include <QtCore/QString>

#include <optional>
#include <string>
#include <vector>

#include "device/device_watch.h"
#include "ui/settings/widgets/row_parts.h"

namespace qc::ui {

// "v" and the running version; else the required one when it is installed, or the last installed
// one; "Not installed" without any.
QString device_tool_label(const ToolVersion& tool);

struct DeviceToolMenu {
  std::vector<RowMenuEntry> entries;
  int check_versions = -1;  // the entries' index of "Check versions"
  int install = -1;         // of "Install <required>"; -1 when the required version is installed
};
// tool 0 the device hub ("Device hub"), 1 the agent device tools ("Agent device").
DeviceToolMenu device_tool_menu(const ToolVersion& tool, int tool_index, bool pending);

// Installing or starting, or a device action waiting for its answer.
bool devices_busy(HostStatus status, const std::optional<std::string>& pending);
// "Installing…", "Starting…", else "Updating…".
QString device_status_text(HostStatus status);
// The device hub switch takes a click with nothing pending, unless support is installing or starting.
bool device_hub_switch_allowed(HostStatus status, const std::optional<std::string>& pending);
// The agent access switch only with nothing pending and support ready, idle or failed.
bool agent_access_switch_allowed(HostStatus status, const std::optional<std::string>& pending);

}  // namespace qc::ui
