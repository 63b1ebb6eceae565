// The workspace's own opening of the device setup, without a window: once per showing of the
// Device surface for a machine not set up (support off or the steps never completed), after the
// frame's change; and the dialog's close handler, which takes the Device surface away from the
// active thread (or the window without one) and nothing else.
#include <gtest/gtest.h>

#include "device_samples.h"

#include <QCoreApplication>
#include <QTest>

#include "device/device_watch.h"
#include "jobs/jobs.h"
#include "remote/remote_device_link.h"
#include "ui/device/device_panel.h"
#include "ui/device/device_setup.h"
#include "ui/device/devices_feature.h"
#include "ui/device/setup_opener.h"
#include "ui/workspace/frame_model.h"
#include "workspace/workspace_fixture.h"

namespace qc::ui {
namespace {

using device::HostStatus;

constexpr const char* kDevice = "device-panel";

device::State machine(HostStatus status, bool completed) {
  device::State s;
  s.enabled = status != HostStatus::Disabled;
  s.host_status = status;
  s.onboarding_completed = completed;
  return s;
}

// A second surface of the right panel, to tell the Device surface from another one.
class OtherSurface : public Feature {
 public:
  void attach(FeatureHost& host) override {
    Panel panel;
    panel.id = "other-panel";
    panel.slot = Slot::RightPanel;
    panel.surface = SurfaceEntry{"Other", "O", "bot", false};
    panel.make = [](Session*) { return new QObject; };
    host.add_panel(std::move(panel));
  }
};

// Runs what was queued (the deferred opening) and what was deleted later (a closed dialog's
// content, whose going runs the close guard, which queues the close handler).
void run_deferred() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }
}

class SetupOpening : public test::WorkspaceFixture {
 protected:
  std::filesystem::path project = root.path() / "app";
  std::unique_ptr<Workspace> ws;
  std::unique_ptr<FrameModel> frame;
  DeviceWatch watch;

  void SetUp() override {
    test::ensure_app();
    std::filesystem::create_directories(project);
    write_thread(test::thread_record("t1", project.string()));
    write_thread(test::thread_record("t2", project.string()));
    ws = start(project.string());
    ws->focus_thread(0, ws->find_thread("t1"));
    ASSERT_TRUE(ws->active());
    frame = make_frame(ws.get());
  }
  void TearDown() override {
    frame.reset();
    jobs.wait_idle();
  }
  std::unique_ptr<FrameModel> make_frame(Workspace* workspace) {
    WindowServices services;
    services.workspace = workspace;
    services.jobs = &jobs;
    auto f = std::make_unique<FrameModel>(std::move(services));
    DevicesOptions options;
    options.watch = &watch;
    f->add_feature(std::make_unique<DevicesFeature>(options));
    f->add_feature(std::make_unique<OtherSurface>());
    return f;
  }
  FrameDialogModel& dialog() { return *frame->frame_dialog_model(); }
  // Whether the setup dialog opened since the last look; it is dismissed for the next one.
  bool opened() {
    run_deferred();
    const bool open = dialog().is_open() && qobject_cast<DeviceSetup*>(dialog().content());
    dialog().dismiss();
    run_deferred();
    return open;
  }
};

TEST_F(SetupOpening, OncePerShowingOfTheSurfaceForAMachineNotSetUp) {
  SetupOpener opener(*frame, &watch, kDevice);
  DevicePanel panel("t1", DeviceBackend(), DevicePanelServices{});
  struct Step {
    const char* what;
    device::State state;
    bool with_panel;  // false: no active thread
    bool device_surface;
    bool page_shown;
    bool opens;
  };
  const device::State unfinished = machine(HostStatus::Ready, false);
  const device::State off = machine(HostStatus::Disabled, true);
  const device::State ready = machine(HostStatus::Ready, true);
  const Step steps[] = {
      {"first showing, steps never completed", unfinished, true, true, false, true},
      {"the same showing again", unfinished, true, true, false, false},
      {"no active thread keeps the showing", unfinished, false, true, false, false},
      {"a thread again, still the same showing", unfinished, true, true, false, false},
      {"a page over the surface", unfinished, true, true, true, false},
      {"the page gone: a new showing", unfinished, true, true, false, true},
      {"another surface", unfinished, true, false, false, false},
      {"shown again for a machine set up", ready, true, true, false, false},
      {"another surface", ready, true, false, false, false},
      {"shown again with support off", off, true, true, false, true},
      {"left, and support off and not completed", machine(HostStatus::Disabled, false), true, false, false, false},
      {"shown again", machine(HostStatus::Disabled, false), true, true, false, true},
  };
  for (const Step& s : steps) {
    watch.set_local(s.state);
    opener.frame_changed(s.with_panel ? &panel : nullptr, s.device_surface, s.page_shown);
    // Never inside the frame's change itself.
    EXPECT_FALSE(dialog().is_open()) << s.what;
    EXPECT_EQ(opened(), s.opens) << s.what;
  }
}

TEST_F(SetupOpening, TheDialogIsTitledForThePanelsMachine) {
  SetupOpener opener(*frame, &watch, kDevice);
  DevicePanel local("t1", DeviceBackend(), DevicePanelServices{});
  watch.set_local(machine(HostStatus::Disabled, false));
  opener.frame_changed(&local, true, false);
  run_deferred();
  ASSERT_TRUE(dialog().is_open());
  EXPECT_EQ(dialog().title(), "Set up devices");
  EXPECT_EQ(dialog().width(), 560);
  dialog().dismiss();
  run_deferred();

  // A linked machine's state is the one read, and its label names the dialog.
  auto linked = std::make_shared<LinkedDevices>();
  linked->host_id = "mac";
  linked->label = "Studio Mac";
  linked->link = std::make_shared<remote::RemoteDeviceLink>("Studio Mac", [](remote::ClientMessage) {});
  DevicePanel remote("t1", DeviceBackend(linked, &jobs), DevicePanelServices{});
  opener.frame_changed(&remote, false, false);
  watch.set_remote("mac", machine(HostStatus::Ready, true), "Studio Mac");
  opener.frame_changed(&remote, true, false);
  EXPECT_FALSE(opened()) << "the linked machine is set up, whatever this machine says";
  opener.frame_changed(&remote, false, false);
  watch.set_remote("mac", machine(HostStatus::Ready, false), "Studio Mac");
  opener.frame_changed(&remote, true, false);
  run_deferred();
  ASSERT_TRUE(dialog().is_open());
  EXPECT_EQ(dialog().title(), "Set up devices on Studio Mac");
}

TEST_F(SetupOpening, ClosingTheDeviceSurfaceTouchesOnlyTheDeviceSurfaceInFront) {
  Session* t1 = ws->find_thread("t1");
  Session* t2 = ws->find_thread("t2");
  struct Case {
    const char* what;
    std::optional<std::string> active_before;  // t1's, the active thread
    std::optional<std::string> other_before;   // t2's
    std::optional<std::string> active_after;
  };
  const Case cases[] = {
      {"the Device surface in front", kDevice, std::nullopt, std::nullopt},
      {"another surface in front", "other-panel", kDevice, "other-panel"},
      {"no surface, another thread's Device surface", std::nullopt, kDevice, std::nullopt},
  };
  for (const Case& c : cases) {
    frame->set_surface_of(*t1, c.active_before);
    frame->set_surface_of(*t2, c.other_before);
    close_device_panel(*frame, kDevice);
    EXPECT_EQ(frame->current_surface(), c.active_after) << c.what;
    EXPECT_EQ(frame->surface_of(*t2), c.other_before) << c.what << ": another thread's surface stays";
  }

  // Without an active thread the window's own surface is the one.
  auto bare = make_frame(nullptr);
  for (const auto& [before, after] : {std::pair<std::optional<std::string>, std::optional<std::string>>{kDevice, {}},
                                      {"other-panel", "other-panel"}}) {
    bare->set_surface(before);
    ASSERT_EQ(bare->current_surface(), before);
    close_device_panel(*bare, kDevice);
    EXPECT_EQ(bare->current_surface(), after);
  }
}

TEST_F(SetupOpening, TheFramesDeviceSurfaceOpensTheSetupAndAnUnfinishedCloseTakesItAway) {
  struct Case {
    const char* what;
    device::State state;
    bool opens;
    bool surface_stays;  // after the dialog closed unfinished
  };
  const Case cases[] = {
      {"steps never completed", machine(HostStatus::Ready, false), true, false},
      {"support off", machine(HostStatus::Disabled, true), true, false},
      {"set up", machine(HostStatus::Ready, true), false, true},
  };
  for (const Case& c : cases) {
    watch.set_local(c.state);
    frame->set_surface(std::string(kDevice));
    run_deferred();
    ASSERT_EQ(dialog().is_open(), c.opens) << c.what;
    if (c.opens) {
      EXPECT_EQ(dialog().title(), "Set up devices") << c.what;
    }
    dialog().dismiss();
    // The close handler runs after the dialog has gone, as a deferred update of the frame.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          run_deferred();
          return (frame->current_surface() == std::optional<std::string>(kDevice)) == c.surface_stays;
        },
        60000))
        << c.what;
    frame->set_surface(std::nullopt);
    run_deferred();
  }

  // A frame that goes while the dialog is open leaves nothing to run.
  watch.set_local(machine(HostStatus::Ready, false));
  frame->set_surface(std::string(kDevice));
  run_deferred();
  ASSERT_TRUE(dialog().is_open());
  frame.reset();
  run_deferred();
}

}  // namespace
}  // namespace qc::ui
