#include "ui/settings/integrations/device_controls_view.h"

#include <algorithm>

namespace qc::ui {

namespace {
QString dev_text(const std::string& s) { return QString::fromStdString(s); }
bool tool_installed(const ToolVersion& tool) {
  return std::find(tool.installed.begin(), tool.installed.end(), tool.required) != tool.installed.end();
}
}  // namespace

QString device_tool_label(const ToolVersion& tool) {
  if (tool.running) return QStringLiteral("v") + dev_text(*tool.running);
  if (tool.installed.empty()) return QStringLiteral("Not installed");
  return QStringLiteral("v") + dev_text(tool_installed(tool) ? tool.required : tool.installed.back());
}

DeviceToolMenu device_tool_menu(const ToolVersion& tool, int tool_index, bool pending) {
  using Kind = RowMenuEntry::Kind;
  DeviceToolMenu menu;
  auto add = [&menu](Kind kind, QString label, bool disabled = false) {
    menu.entries.push_back({kind, std::move(label), disabled, false});
    return int(menu.entries.size()) - 1;
  };
  add(Kind::Heading, tool_index == 0 ? QStringLiteral("Device hub") : QStringLiteral("Agent device"));
  add(Kind::Info, QStringLiteral("Running: ") + (tool.running ? dev_text(*tool.running) : QStringLiteral("Not running")));
  add(Kind::Info, QStringLiteral("Required: ") + dev_text(tool.required));
  QString installed;
  for (const std::string& v : tool.installed) installed += (installed.isEmpty() ? QString() : QStringLiteral(", ")) + dev_text(v);
  add(Kind::Info, QStringLiteral("Installed: ") + (installed.isEmpty() ? QStringLiteral("None") : installed));
  add(Kind::Separator, {});
  menu.check_versions = add(Kind::Item, QStringLiteral("Check versions"), pending);
  if (!tool_installed(tool)) menu.install = add(Kind::Item, QStringLiteral("Install ") + dev_text(tool.required), pending);
  add(Kind::Separator, {});
  add(Kind::Info, QStringLiteral("Tools update automatically on this machine when needed."));
  return menu;
}

bool devices_busy(HostStatus status, const std::optional<std::string>& pending) {
  return status == HostStatus::Installing || status == HostStatus::Starting || pending.has_value();
}

QString device_status_text(HostStatus status) {
  switch (status) {
    case HostStatus::Installing: return QStringLiteral("Installing\u2026");
    case HostStatus::Starting: return QStringLiteral("Starting\u2026");
    default: return QStringLiteral("Updating\u2026");
  }
}

bool device_hub_switch_allowed(HostStatus status, const std::optional<std::string>& pending) {
  return !pending && status != HostStatus::Installing && status != HostStatus::Starting;
}

bool agent_access_switch_allowed(HostStatus status, const std::optional<std::string>& pending) {
  return !pending && (status == HostStatus::Ready || status == HostStatus::Idle || status == HostStatus::Failed);
}

}  // namespace qc::ui
