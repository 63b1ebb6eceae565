#pragma once
// The browser feature in the real frame, in an offscreen window over a real workspace with one
// project and two threads; the tool and the socket folder are the test's.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "actions/actions.h"
#include "actions/key_bindings.h"
#include "settings/settings_service.h"
#include "support/event_pump.h"
#include "browser/browser_watch.h"
#include "ui/browser/browser_feature.h"
#include "ui/surfaces/surfaces_feature.h"
#include "ui/workspace/frame_scene.h"
#include "workspace/workspace_fixture.h"

namespace qc::ui::test {

class BrowserWindow : public qc::test::WorkspaceFixture {
 protected:
  std::filesystem::path project = root.path() / "app";
  std::filesystem::path socket_dir = root.path() / "sock";
  std::unique_ptr<Workspace> ws;
  std::unique_ptr<settings::SettingsService> settings_service;
  toolkit::ActionRegistry registry;
  toolkit::KeyMap keys;
  std::unique_ptr<testing::FrameScene> scene;
  BrowserFeature* feature = nullptr;
  Session* first = nullptr;
  Session* second = nullptr;
  // The tool the panels find; none: not installed.
  std::optional<std::string> tool = std::string("/bin/true");
  // The tool and socket folder of this process's environment instead.
  bool real_tool = false;
  std::vector<QString> copied;
  // The app's watch of live sessions, when the test has one.
  browser::BrowserWatch* watch = nullptr;
  // The test's own changes to the workspace's services (real agents).
  std::function<void(WorkspaceServices&)> adjust;

  std::unique_ptr<Workspace> start_workspace() {
    WorkspaceServices s = services();
    if (adjust) adjust(s);
    auto w = std::make_unique<Workspace>(project.string(), std::move(s));
    w->start();
    jobs.wait_idle();
    EXPECT_TRUE(w->is_ready());
    return w;
  }

  void open(int width = 1400, int height = 900) {
    std::filesystem::create_directories(project);
    std::filesystem::create_directories(socket_dir);
    actions::register_actions(registry);
    ASSERT_FALSE(actions::bind_key_bindings(keys));
    ws = start_workspace();
    first = ws->active();
    second = ws->new_thread(0);
    ASSERT_TRUE(first && second && first != second);
    ws->focus_thread(0, first);
    settings_service = std::make_unique<settings::SettingsService>(jobs);
    BrowserFeatureOptions options;
    options.watch = watch;
    options.panel.stream_config = [this] {
      if (real_tool) return browser::StreamConfig::from_environment();
      browser::StreamConfig c;
      c.tool = tool;
      c.socket_dir = socket_dir.string();
      return c;
    };
    options.panel.copy_text = [this](const QString& text) { copied.push_back(text); };
    scene = std::make_unique<testing::FrameScene>(
        ws.get(), settings_service.get(), &jobs, keys, registry,
        [this, options](FrameModel& frame) {
          frame.add_feature(std::make_unique<SurfacesFeature>());
          auto f = std::make_unique<BrowserFeature>(options);
          feature = f.get();
          frame.add_feature(std::move(f));
        },
        width, height);
    ASSERT_TRUE(scene->ok()) << scene->error().toStdString();
  }

  void TearDown() override {
    scene.reset();
    ws.reset();
    jobs.wait_idle();
  }

  // Shows the active thread's browser and returns its panel.
  BrowserPanel* show_browser() {
    scene->frame().set_surface(std::string(kBrowserSurface));
    scene->settle();
    return qobject_cast<BrowserPanel*>(scene->frame().panel_model(kBrowserSurface));
  }
  QQuickItem* item(const char* name) { return scene->item(QString::fromLatin1(name)); }
  bool shown(const char* name) { return scene->shown(QString::fromLatin1(name)); }
  bool enabled_button(const char* name) {
    QQuickItem* i = item(name);
    return i && !i->property("disabled").toBool();
  }
  void shot(const char* name) {
    std::filesystem::create_directories(QC_UI_BROWSER_SHOTS);
    scene->grab().save(QString::fromLatin1(QC_UI_BROWSER_SHOTS "/%1.png").arg(QString::fromLatin1(name)));
  }
};

}  // namespace qc::ui::test
