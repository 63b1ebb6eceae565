#pragma once
// The program's main window in an offscreen window: the frame with every feature the program
// registers, over the test's workspace, settings service and key table.
#include <memory>

#include "actions/bound_keys.h"
#include "browser/browser_watch.h"
#include "modules/module_host.h"
#include "program/program_modules.h"
#include "settings/settings_service.h"
#include "ui/chat/view/chat_pane.h"
#include "ui/chat/view/chat_view.h"
#include "ui/palette/palette_feature.h"
#include "ui/palette/palette_overlay.h"
#include "ui/settings/settings_feature.h"
#include "ui/settings/settings_view.h"
#include "ui/sidebar/sidebar_feature.h"
#include "ui/sidebar/sidebar_model.h"
#include "ui/workspace/chat_header_model.h"
#include "ui/workspace/frame_scene.h"
#include "ui/workspace/window_actions.h"
#include "ui/workspace/window_feature.h"

namespace qc::test {

// What a test changes of the program's modules.
struct ProgramWindowOptions {
  // The sidebar's and palette's toasts; the workspace's without.
  std::function<void(WorkspaceToast)> toast;
  browser::BrowserWatch* browser_watch = nullptr;
  // The sidebar's and the palette's own services (clocks, settings reads); the defaults without.
  std::optional<sidebar::SidebarServices> sidebar;
  std::optional<palette::PaletteServices> palette;
  // The program's settings view; none: the feature makes its own.
  ui::SettingsView* settings_view = nullptr;
};

class ProgramWindow {
 public:
  // The settings service writes the test's config folder (the fixture's XDG_CONFIG_HOME).
  // `more` registers a test's own features after the program's; `prepare_engine` sees the
  // window's engine before any QML is loaded.
  ProgramWindow(Workspace& ws, jobs::Jobs& jobs, const BoundKeys& keys, ProgramWindowOptions options = {},
                int width = 1200, int height = 800, std::function<void(ui::FrameModel&)> more = {},
                std::function<void(QQmlEngine&)> prepare_engine = {})
      : settings_(std::make_unique<settings::SettingsService>(jobs)) {
    // The views over the workspace follow the settings through its relay, as in the program.
    QObject::connect(settings_.get(), &settings::SettingsService::changed, &ws,
                     [w = &ws](const QStringList& changed) { w->settings_changed(changed); });
    if (options.sidebar || options.toast) {
      auto& sidebar = modules_.add(std::make_unique<sidebar::SidebarServices>(
          options.sidebar ? *options.sidebar : sidebar::SidebarServices::defaults()));
      if (options.toast) sidebar.toast = options.toast;
    }
    if (options.palette || options.toast) {
      auto& palette = modules_.add(std::make_unique<palette::PaletteServices>(
          options.palette ? *options.palette : palette::PaletteServices::defaults()));
      if (options.toast) palette.toast = options.toast;
    }
    // The core services the program's pool holds (the settings pages find them there).
    modules_.add_shared(jobs);
    modules_.add_shared(const_cast<toolkit::KeyMap&>(keys.map));
    modules_.add_shared(*settings_);
    if (options.browser_watch) modules_.add_shared(*options.browser_watch);
    if (options.settings_view) modules_.add_shared(*options.settings_view);
    add_program_modules(modules_);
    scene_ = std::make_unique<ui::testing::FrameScene>(
        &ws, settings_.get(), &jobs, keys.map, keys.registry,
        [this, &more](ui::FrameModel& frame) {
          ui::add_window_features(frame, modules_);
          if (more) more(frame);
        }, width, height, prepare_engine);
  }
  ~ProgramWindow() { scene_.reset(); }

  bool ok() const { return scene_->ok(); }
  QString error() const { return scene_->error(); }
  ui::testing::FrameScene& scene() { return *scene_; }
  ui::FrameModel& frame() { return scene_->frame(); }
  ui::ChatHeaderModel& header() { return frame().header(); }
  settings::SettingsService& settings() { return *settings_; }
  modules::ModuleHost& modules() { return modules_; }

  template <typename T>
  T* panel(const char* id, Session* thread = nullptr) {
    return qobject_cast<T*>(frame().panel_model(id, thread));
  }
  sidebar::SidebarModel* sidebar() { return panel<sidebar::SidebarModel>("sidebar"); }
  sidebar::SidebarFeature* sidebar_feature() { return frame().feature<sidebar::SidebarFeature>(); }
  // The custom snooze dialog's form while it is open.
  sidebar::CustomSnoozeModel* snooze_form() { return sidebar_feature()->snooze_dialog().form(); }
  palette::PaletteOverlay* palette() { return frame().feature<palette::PaletteFeature>()->overlay(); }
  ui::SettingsView* settings_window() { return &frame().feature<ui::SettingsFeature>()->view(); }
  // The chat of the active thread (or of `thread`), once it was shown.
  chat::ChatPane* chat(Session* thread = nullptr) { return panel<chat::ChatPane>("chat-view", thread); }

 private:
  std::unique_ptr<settings::SettingsService> settings_;
  modules::ModuleHost modules_;
  std::unique_ptr<ui::testing::FrameScene> scene_;
};

}  // namespace qc::test
