#pragma once
// The features of the main window, registered with its frame in the order they stack.
#include <functional>
#include <optional>
#include <string>

#include "ui/palette/palette_services.h"
#include "ui/sidebar/sidebar_model.h"
#include "workspace/workspace_services.h"

namespace qc {
namespace browser {
class BrowserWatch;
}
namespace ui {
class FrameModel;
class SettingsView;
}

struct WindowFeatureOptions {
  // The sidebar's and palette's toasts (the window's own in the program).
  std::function<void(WorkspaceToast)> toast;
  // Which threads' browsers are live (lights the header while another panel shows); none: no thread's.
  browser::BrowserWatch* browser_watch = nullptr;
  // The sidebar's and the palette's own services (clocks, settings reads); the defaults without.
  std::optional<sidebar::SidebarServices> sidebar;
  std::optional<palette::PaletteServices> palette;
  // The program's settings view, which outlives the window; none: the feature makes its own.
  ui::SettingsView* settings_view = nullptr;
};

void add_window_features(ui::FrameModel& frame, const WindowFeatureOptions& options = {});

}  // namespace qc
