#include "main/window_features.h"

#include <memory>

#include "ui/browser/browser_feature.h"
#include "ui/chat/view/chat_feature.h"
#include "ui/palette/palette_feature.h"
#include "ui/settings/settings_feature.h"
#include "ui/sidebar/sidebar_feature.h"
#include "ui/workspace_actions/workspace_actions.h"
#include "ui/device/devices_feature.h"
#include "ui/workspace/frame_model.h"
#include "ui/project_panel/project_panel_feature.h"
#include "ui/workspace/git_actions/git_actions_feature.h"
#include "ui/subagents/subagents_feature.h"
#include "ui/surfaces/surfaces_feature.h"
#include "ui/terminal/terminal_feature.h"

namespace qc {

void add_window_features(ui::FrameModel& frame, const WindowFeatureOptions& options) {
  sidebar::SidebarServices sidebar = options.sidebar ? *options.sidebar : sidebar::SidebarServices::defaults();
  if (options.toast) sidebar.toast = options.toast;
  frame.add_feature(std::make_unique<sidebar::SidebarFeature>(std::move(sidebar)));
  frame.add_feature(std::make_unique<chat::ChatFeature>());
  frame.add_feature(std::make_unique<ui::WorkspaceActions>());
  // The project panel is the right panel's fallback; surfaces stand in front of it.
  frame.add_feature(std::make_unique<ui::ProjectPanelFeature>());
  frame.add_feature(std::make_unique<ui::GitActionsFeature>());
  frame.add_feature(std::make_unique<ui::SubagentsFeature>());
  frame.add_feature(std::make_unique<ui::SurfacesFeature>());
  frame.add_feature(std::make_unique<ui::BrowserFeature>(ui::BrowserFeatureOptions{options.browser_watch, {}}));
  frame.add_feature(std::make_unique<ui::DevicesFeature>());
  frame.add_feature(std::make_unique<ui::TerminalFeature>());
  frame.add_feature(std::make_unique<ui::SettingsFeature>(options.settings_view));
  palette::PaletteServices palette = options.palette ? *options.palette : palette::PaletteServices::defaults();
  if (options.toast) palette.toast = options.toast;
  frame.add_feature(std::make_unique<palette::PaletteFeature>(std::move(palette)));
}

}  // namespace qc
