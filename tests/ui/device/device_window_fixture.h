#pragma once
// The window's frame over a real workspace with two threads of one project ("t1" active), the
// program's actions and keys bound, a settings service and this machine's device host, with the
// Device surface and the device panels' feature added to the frame.
#include <gtest/gtest.h>

#include "actions/actions.h"
#include "actions/key_bindings.h"
#include "device/device_watch.h"
#include "device/host/device_host.h"
#include "settings/settings_service.h"
#include "ui/device/devices_feature.h"
#include "ui/surfaces/surfaces_feature.h"
#include "ui/workspace/frame_scene.h"
#include "workspace/workspace_fixture.h"

namespace qc::ui::testing {

class DeviceWindowFixture : public qc::test::WorkspaceFixture {
 protected:
  std::filesystem::path project = root.path() / "app";
  std::unique_ptr<Workspace> ws;
  std::unique_ptr<settings::SettingsService> settings_service;
  toolkit::ActionRegistry registry;
  toolkit::KeyMap keys;
  std::unique_ptr<FrameScene> scene;
  DeviceWatch watch;
  DevicesFeature* feature = nullptr;
  // Its data in the test's folder; the tests publish the host's events through it.
  std::unique_ptr<device::DeviceHost> host;

  void SetUp() override {
    std::filesystem::create_directories(project);
    actions::register_actions(registry);
    ASSERT_FALSE(actions::bind_key_bindings(keys));
    write_thread(qc::test::thread_record("t1", project.string()));
    write_thread(qc::test::thread_record("t2", project.string()));
    ws = start(project.string());
    ws->focus_thread(0, ws->find_thread("t1"));
    ASSERT_TRUE(ws->active());
    settings_service = std::make_unique<settings::SettingsService>(jobs);
    device::HostServices services;
    services.data_dir = root.path() / "device-data";
    host = std::make_unique<device::DeviceHost>(services);
    scene = std::make_unique<FrameScene>(ws.get(), settings_service.get(), &jobs, keys, registry, [&](FrameModel& frame) {
      frame.add_feature(std::make_unique<SurfacesFeature>());
      DevicesOptions options;
      options.watch = &watch;
      options.host = host.get();
      auto f = std::make_unique<DevicesFeature>(options);
      feature = f.get();
      frame.add_feature(std::move(f));
    });
    ASSERT_TRUE(scene->ok()) << scene->error().toStdString();
  }
  void TearDown() override {
    scene.reset();
    jobs.wait_idle();
    host.reset();
  }
  FrameModel& frame() { return scene->frame(); }
};

}  // namespace qc::ui::testing
