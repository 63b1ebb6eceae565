#pragma once
// The program's main window in an offscreen window: the frame with every feature the program
// registers, over the test's workspace, settings service and key table.
#include <memory>

#include "actions/bound_keys.h"
#include "main/window_features.h"
#include "settings/settings_service.h"
#include "ui/chat/view/chat_pane.h"
#include "ui/chat/view/chat_view.h"
#include "ui/palette/palette_feature.h"
#include "ui/palette/palette_overlay.h"
#include "ui/settings/settings_feature.h"
#include "ui/settings/settings_view.h"
#include "ui/sidebar/sidebar_model.h"
#include "ui/workspace/chat_header_model.h"
#include "ui/workspace/frame_scene.h"

namespace qc::test {

class ProgramWindow {
 public:
  // The settings service writes the test's config folder (the fixture's XDG_CONFIG_HOME).
  // `more` registers a test's own features after the program's; `prepare_engine` sees the
  // window's engine before any QML is loaded.
  ProgramWindow(Workspace& ws, jobs::Jobs& jobs, const BoundKeys& keys, WindowFeatureOptions options = {},
                int width = 1200, int height = 800, std::function<void(ui::FrameModel&)> more = {},
                std::function<void(QQmlEngine&)> prepare_engine = {})
      : settings_(std::make_unique<settings::SettingsService>(jobs)) {
    // The views over the workspace follow the settings through its relay, as in the program.
    QObject::connect(settings_.get(), &settings::SettingsService::changed, &ws,
                     [w = &ws](const QStringList& changed) { w->settings_changed(changed); });
    scene_ = std::make_unique<ui::testing::FrameScene>(
        &ws, settings_.get(), &jobs, keys.map, keys.registry,
        [&options, &more](ui::FrameModel& frame) {
          add_window_features(frame, options);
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

  template <typename T>
  T* panel(const char* id, Session* thread = nullptr) {
    return qobject_cast<T*>(frame().panel_model(id, thread));
  }
  sidebar::SidebarModel* sidebar() { return panel<sidebar::SidebarModel>("sidebar"); }
  palette::PaletteOverlay* palette() { return frame().feature<palette::PaletteFeature>()->overlay(); }
  ui::SettingsView* settings_window() { return &frame().feature<ui::SettingsFeature>()->view(); }
  // The chat of the active thread (or of `thread`), once it was shown.
  chat::ChatPane* chat(Session* thread = nullptr) { return panel<chat::ChatPane>("chat-view", thread); }

 private:
  std::unique_ptr<settings::SettingsService> settings_;
  std::unique_ptr<ui::testing::FrameScene> scene_;
};

}  // namespace qc::test
