#include "program/program_modules.h"

#include <memory>

#include "catalog/module/catalog_module.h"
#include "delegation/delegation_module.h"
#include "device/device_module.h"
#include "device/link/device_link_module.h"
#include "remote/module/link_module.h"
#include "remote/workspace/remote_workspace_module.h"
#include "ui/browser/browser_module.h"
#include "ui/chat/view/chat_module.h"
#include "ui/device/devices_module.h"
#include "ui/palette/palette_module.h"
#include "ui/settings/connections/connections_module.h"
#include "ui/project_panel/project_panel_module.h"
#include "ui/settings/settings_module.h"
#include "ui/sidebar/sidebar_module.h"
#include "ui/subagents/subagents_module.h"
#include "ui/surfaces/surfaces_module.h"
#include "ui/terminal/terminal_module.h"
#include "ui/usage/usage_module.h"
#include "ui/workspace/git_actions/git_actions_module.h"
#include "ui/workspace_actions/workspace_actions_module.h"

namespace qc {

void add_program_modules(modules::ModuleHost& host) {
  // The usage module's bar reads the catalog; the delegation tools and their section come before
  // the devices'.
  host.add_module(std::make_unique<catalog::CatalogModule>());
  host.add_module(std::make_unique<DelegationModule>());
  host.add_module(std::make_unique<DeviceModule>());
  host.add_module(std::make_unique<sidebar::SidebarModule>());
  host.add_module(std::make_unique<chat::ChatModule>());
  host.add_module(std::make_unique<ui::WorkspaceActionsModule>());
  // The project panel is the right panel's fallback; surfaces stand in front of it.
  host.add_module(std::make_unique<ui::ProjectPanelModule>());
  host.add_module(std::make_unique<ui::GitActionsModule>());
  host.add_module(std::make_unique<ui::SubagentsModule>());
  host.add_module(std::make_unique<ui::SurfacesModule>());
  host.add_module(std::make_unique<ui::BrowserModule>());
  host.add_module(std::make_unique<ui::DevicesModule>());
  // The link's services and the mirror threads' terminals, which the terminal feature looks up.
  host.add_module(std::make_unique<remote::LinkModule>());
  host.add_module(std::make_unique<ui::TerminalModule>());
  // The workspace's side of the link, over the link's services and the mirror terminals.
  host.add_module(std::make_unique<remote::RemoteWorkspaceModule>());
  // This machine's devices for the linked clients, over the device host and the link's host side.
  host.add_module(std::make_unique<device::DeviceLinkModule>());
  host.add_module(std::make_unique<ui::SettingsModule>());
  host.add_module(std::make_unique<ui::connections::ConnectionsModule>());
  host.add_module(std::make_unique<ui::usage::UsageModule>());
  host.add_module(std::make_unique<palette::PaletteModule>());
}

}  // namespace qc
