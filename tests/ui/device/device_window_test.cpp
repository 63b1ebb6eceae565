// The device panel in the window's frame, offscreen, driven by element id: the lists and rows,
// the tab strip and its menu, the setup dialog with "Continue" held until ready and "Saving…",
// and the panel's requests to close, float and dock as the right panel answers them.
// Screenshots in Graphite and Bone go to the build folder.
#include <gtest/gtest.h>

#include "device_samples.h"
#include "device_window_fixture.h"

#include <QtCore/QDir>
#include <QtGui/QAccessible>

#include "ui/device/view/device_view.h"
#include "remote/remote_device_link.h"
#include "support/theme_switch.h"
#include "ui/device/device_setup.h"
#include "ui/device/floating_device.h"
#include "ui/metal/theme.h"

namespace qc::ui {
namespace {

using test::ensure_app;


device::State listing() {
  device::State s;
  s.enabled = true;
  s.onboarding_completed = true;
  s.host_status = device::HostStatus::Ready;
  device::HostSummary h;
  h.platforms = {{device::Platform::Ios, true, std::nullopt}, {device::Platform::Android, true, std::nullopt}};
  s.hosts = {h};
  s.devices = {test::sample_device("SIM-1", "iPhone 15", true, device::Platform::Ios, device::Platform::Ios == device::Platform::Ios ? "17.2" : "14"),
               test::sample_device("emulator-5554", "Pixel 8", false, device::Platform::Android, device::Platform::Android == device::Platform::Ios ? "17.2" : "14")};
  return s;
}

class DeviceWindow : public testing::DeviceWindowFixture {
 protected:
  bool shown(const char* id) { return scene->shown(QString::fromLatin1(id)); }
  bool click(const char* id) { return scene->click(QString::fromLatin1(id)); }
  QQuickItem* item(const char* id) { return scene->item(QString::fromLatin1(id)); }
  DevicePanel* panel() { return feature->floating().panel(ws->active()->id); }
  void open_surface() {
    frame().set_surface(std::string("device-panel"));
    scene->settle();
  }
  void shoot(const QString& name) {
    const QString out = QStringLiteral(QC_UI_DEVICE_SHOTS);
    QDir().mkpath(out);
    metal::ThemeState& theme = metal::theme_of(&scene->engine());
    for (auto [id, dark] : {std::pair{"graphite", true}, std::pair{"bone", false}}) {
      test::set_theme(theme, id, dark);
      scene->settle();
      const QImage img = scene->grab();
      ASSERT_FALSE(img.isNull());
      ASSERT_TRUE(img.save(out + "/" + name + "-" + id + ".png"));
    }
    test::set_theme(theme, "graphite", true);
    scene->settle();
  }
};

TEST_F(DeviceWindow, ListsRowsTabsAndTheTabMenu) {
  watch.set_local(listing());
  // "d" in the surface picker opens the Device surface.
  frame().toggle_right_panel();
  scene->settle();
  scene->key(Qt::Key_D);
  EXPECT_EQ(frame().current_surface(), std::optional<std::string>("device-panel"));
  ASSERT_TRUE(shown("device-list"));
  EXPECT_TRUE(shown("device-row-SIM-1"));
  EXPECT_TRUE(shown("device-row-emulator-5554"));
  EXPECT_TRUE(shown("device-section-iOS Simulators"));
  EXPECT_TRUE(shown("device-refresh"));
  EXPECT_FALSE(shown("device-android-hint"));
  EXPECT_TRUE(shown("device-tabs"));
  EXPECT_TRUE(shown("device-tab-1"));
  shoot("device-list");

  ASSERT_TRUE(click("device-new-tab"));
  EXPECT_TRUE(shown("device-tab-2"));
  EXPECT_EQ(panel()->active(), 2u);
  // The secondary click opens the tab's menu; "Close" closes that tab only.
  QTest::mouseClick(scene->window(), Qt::RightButton, {}, scene->centre(QStringLiteral("device-tab-1")));
  scene->settle();
  ASSERT_TRUE(shown("device-tab-menu-close"));
  shoot("device-tabs-menu");
  ASSERT_TRUE(click("device-tab-menu-close"));
  EXPECT_FALSE(shown("device-tab-1"));
  EXPECT_TRUE(shown("device-tab-2"));

  // A device shown in the tab replaces the lists with its live view; no hub runs here, so the view
  // says how to start one.
  panel()->show_device(test::sample_device("SIM-1", "iPhone 15", true, device::Platform::Ios, device::Platform::Ios == device::Platform::Ios ? "17.2" : "14"), false);
  scene->settle();
  EXPECT_TRUE(shown("device-view"));
  EXPECT_FALSE(shown("device-list"));
  auto* live = qobject_cast<LiveDeviceView*>(panel()->active_view());
  ASSERT_TRUE(live);
  EXPECT_EQ(live->view()->status_text(), QString::fromLatin1(kHubNotRunning));
  shoot("device-no-hub");
  ASSERT_TRUE(click("device-panel-close"));
  EXPECT_EQ(frame().current_surface(), std::nullopt);
}

// What assistive technology (and so a journey) finds: the setup's switch as a named check box in
// the machine's position, its progress and platform lines as text, a device row as a button.
TEST_F(DeviceWindow, TheSetupAndTheRowsAreNamedForAssistiveTechnology) {
  auto spoken = [&](const char* id) -> QAccessibleInterface* {
    QQuickItem* i = item(id);
    return i ? QAccessible::queryAccessibleInterface(i) : nullptr;
  };
  device::State ready = listing();
  ready.onboarding_completed = false;
  watch.set_local(ready);
  // Never completed: showing the surface opens the setup by itself.
  open_surface();
  ASSERT_TRUE(QTest::qWaitFor([&] { return shown("device-setup-hub"); }, 60000));
  QAccessibleInterface* hub = spoken("device-setup-hub");
  ASSERT_TRUE(hub);
  EXPECT_EQ(hub->role(), QAccessible::CheckBox);
  EXPECT_EQ(hub->text(QAccessible::Name), "Enable the device hub");
  EXPECT_TRUE(hub->state().checkable);
  EXPECT_TRUE(hub->state().checked);
  ASSERT_TRUE(hub->actionInterface());
  EXPECT_TRUE(hub->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
  QAccessibleInterface* status = spoken("device-hub-status-text");
  ASSERT_TRUE(status);
  EXPECT_EQ(status->role(), QAccessible::StaticText);
  EXPECT_EQ(status->text(QAccessible::Name), "Device hub is ready.");
  ASSERT_TRUE(click("device-setup-continue"));
  QAccessibleInterface* android = spoken("device-setup-android-text");
  ASSERT_TRUE(android);
  EXPECT_EQ(android->text(QAccessible::Name), "The Android SDK and Emulator are available.");
  ASSERT_TRUE(click("device-setup-continue"));
  ASSERT_TRUE(spoken("device-setup-agent"));
  EXPECT_EQ(spoken("device-setup-agent")->text(QAccessible::Name), "Allow agent control");
  EXPECT_FALSE(spoken("device-setup-agent")->state().checked);
  ready.onboarding_completed = true;
  watch.set_local(ready);
  ASSERT_TRUE(click("frame-dialog-close"));
  scene->settle();
  QAccessibleInterface* row = spoken("device-row-emulator-5554");
  ASSERT_TRUE(row);
  EXPECT_EQ(row->role(), QAccessible::Button);
  EXPECT_EQ(row->text(QAccessible::Name), "Pixel 8");
  EXPECT_TRUE(row->text(QAccessible::Description).endsWith(" · Start")) << row->text(QAccessible::Description).toStdString();
}

TEST_F(DeviceWindow, TheSetupHoldsContinueUntilReadyAndSaves) {
  device::State off;
  watch.set_local(off);
  // Support off: showing the surface opens the setup by itself.
  open_surface();
  ASSERT_TRUE(QTest::qWaitFor([&] { return shown("device-setup-hub"); }, 60000));
  QQuickItem* next = item("device-setup-continue");
  ASSERT_TRUE(next);
  EXPECT_TRUE(next->property("disabled").toBool());
  EXPECT_TRUE(shown("device-setup-cancel"));
  shoot("device-setup-off");

  device::State ready = listing();
  ready.onboarding_completed = false;
  watch.set_local(ready);
  scene->settle();
  EXPECT_FALSE(next->property("disabled").toBool());
  EXPECT_TRUE(shown("device-hub-status"));
  ASSERT_TRUE(click("device-setup-continue"));
  EXPECT_TRUE(shown("device-setup-android"));
  ASSERT_TRUE(click("device-setup-continue"));
  ASSERT_TRUE(shown("device-setup-done"));
  ASSERT_TRUE(click("device-setup-done"));
  jobs.wait_idle();
  scene->settle();
  EXPECT_FALSE(shown("device-setup-done")) << "saved: the dialog closed";
  EXPECT_TRUE(settings_service->snapshot().device_onboarding_completed);

  // A linked machine that stays silent: "Saving…" while the call waits, then "Done" again and the
  // dialog stays.
  auto linked = std::make_shared<LinkedDevices>();
  linked->host_id = "mac";
  linked->label = "Studio Mac";
  linked->link = std::make_shared<remote::RemoteDeviceLink>("Studio Mac", [](remote::ClientMessage) {},
                                                            std::chrono::milliseconds(1500));
  linked->link->set_welcomed(true);
  device::State mac = listing();
  watch.set_remote("mac", mac, "Studio Mac");
  open_device_setup_dialog(frame(), DeviceBackend(linked, &jobs), &watch);
  scene->settle();
  ASSERT_TRUE(click("device-setup-continue"));
  ASSERT_TRUE(click("device-setup-continue"));
  ASSERT_TRUE(click("device-setup-done"));
  EXPECT_EQ(item("device-setup-done")->property("label").toString(), "Saving…");
  EXPECT_TRUE(item("device-setup-done")->property("disabled").toBool());
  EXPECT_TRUE(item("device-setup-back")->property("disabled").toBool());
  shoot("device-setup-saving");
  jobs.wait_idle();
  scene->settle();
  ASSERT_TRUE(shown("device-setup-done"));
  EXPECT_EQ(item("device-setup-done")->property("label").toString(), "Done");
}

TEST_F(DeviceWindow, ClosingTheSetupGivesTheSurfaceBackOnlyWhenTheMachineIsNotReady) {
  struct Case {
    const char* what;
    device::HostStatus status;
    bool completed;
    bool handler_runs;
  };
  const Case cases[] = {
      {"completed with support on", device::HostStatus::Ready, true, false},
      {"not completed", device::HostStatus::Ready, false, true},
      {"support disabled", device::HostStatus::Disabled, true, true},
  };
  for (const Case& c : cases) {
    device::State s = listing();
    s.host_status = c.status;
    s.onboarding_completed = c.completed;
    watch.set_local(s);
    int ran = 0;
    open_device_setup_dialog(frame(), DeviceBackend(), &watch, [&ran] { ++ran; });
    scene->settle();
    ASSERT_TRUE(click("device-setup-cancel")) << c.what;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown("device-setup-cancel"); }, 60000)) << c.what;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ran, c.handler_runs ? 1 : 0) << c.what;
  }
}

TEST_F(DeviceWindow, TheSurfaceOpensTheSetupOnceAndTheButtonAgain) {
  auto title = [&] { return item("frame-dialog-title") ? item("frame-dialog-title")->property("text").toString() : ""; };
  // Never completed: the setup opens over the surface; cancelled unfinished, the surface goes.
  device::State unfinished = listing();
  unfinished.onboarding_completed = false;
  watch.set_local(unfinished);
  open_surface();
  ASSERT_TRUE(QTest::qWaitFor([&] { return shown("device-setup-cancel"); }, 60000));
  EXPECT_EQ(title(), "Set up devices");
  shoot("device-setup-opened");
  ASSERT_TRUE(click("device-setup-cancel"));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        scene->settle();
        return frame().current_surface() == std::nullopt;
      },
      60000));
  EXPECT_FALSE(shown("device-setup-cancel"));
  EXPECT_FALSE(shown("device-open-setup"));

  // Set up: the surface shows its lists and nothing opens. Support switched off while it shows:
  // the panel offers the setup, which opens only from its button, and closing that one keeps
  // the surface.
  watch.set_local(listing());
  open_surface();
  EXPECT_TRUE(shown("device-list"));
  EXPECT_FALSE(shown("frame-dialog"));
  device::State off = listing();
  off.host_status = device::HostStatus::Disabled;
  watch.set_local(off);
  scene->settle();
  EXPECT_FALSE(shown("frame-dialog"));
  ASSERT_TRUE(click("device-open-setup"));
  ASSERT_TRUE(shown("device-setup-cancel"));
  EXPECT_EQ(title(), "Set up devices");
  ASSERT_TRUE(click("device-setup-cancel"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !shown("device-setup-cancel"); }, 60000));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  scene->settle();
  EXPECT_EQ(frame().current_surface(), std::optional<std::string>("device-panel"));
  EXPECT_TRUE(shown("device-open-setup"));
}

TEST_F(DeviceWindow, ADeviceAnAgentOpenedShowsInItsThreadsPanel) {
  watch.set_local(listing());
  const auto pixel = test::sample_device("emulator-5554", "Pixel 8", true);
  // With the floating preview off the thread's right panel shows the device.
  settings_service->update([](Settings& s) { s.auto_float_preview = false; });
  // Opened twice (a second device_open): one tab, one view.
  host->publish_device_opened("t1", pixel);
  host->publish_device_opened("t1", pixel);
  ASSERT_TRUE(QTest::qWaitFor([&] { return panel() && panel()->active_view(); }, 60000));
  scene->settle();
  EXPECT_EQ(frame().current_surface(), std::optional<std::string>("device-panel"));
  EXPECT_TRUE(shown("device-view"));
  EXPECT_EQ(panel()->tab_list().size(), 1u);
  // Closed by the agent: the tab goes.
  host->publish_device_closed("t1", std::string("emulator-5554"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return panel()->active_view() == nullptr; }, 60000));

  // With the preview on it floats over the chat and the Device surface goes.
  settings_service->update([](Settings& s) { s.auto_float_preview = true; });
  host->publish_device_opened("t1", pixel);
  ASSERT_TRUE(QTest::qWaitFor([&] { return panel()->floating().has_value(); }, 60000));
  scene->settle();
  EXPECT_EQ(frame().current_surface(), std::nullopt);
  EXPECT_TRUE(shown("device-float"));
  shoot("device-floating");
}

TEST_F(DeviceWindow, FloatDockAndCloseAsTheRightPanelAnswers) {
  watch.set_local(listing());
  open_surface();
  DevicePanel* p = panel();
  ASSERT_TRUE(p);
  p->show_device(test::sample_device("SIM-1", "iPhone 15", true, device::Platform::Ios, device::Platform::Ios == device::Platform::Ios ? "17.2" : "14"), false);
  scene->settle();
  // The view asks to float: the surface goes, the window shows it.
  p->handle_view_event(p->active_view(), DeviceViewEvent::FloatOverChat);
  scene->settle();
  EXPECT_EQ(frame().current_surface(), std::nullopt);
  EXPECT_TRUE(shown("device-float"));
  // Assistive technology meets the window as a pane named for its device.
  QAccessibleInterface* pane = QAccessible::queryAccessibleInterface(item("device-float"));
  ASSERT_TRUE(pane);
  EXPECT_EQ(pane->role(), QAccessible::Pane);
  EXPECT_EQ(pane->text(QAccessible::Name), "iPhone 15");
  // Back in the right panel by the window's dock button.
  ASSERT_TRUE(click("device-float-dock"));
  EXPECT_EQ(frame().current_surface(), std::optional<std::string>("device-panel"));
  EXPECT_FALSE(shown("device-float"));
  EXPECT_TRUE(shown("device-screen"));

  // Another thread's panel docking marks that thread's surface without touching the active one.
  Session* other = ws->find_thread("t2");
  ASSERT_TRUE(other && other != ws->active());
  DevicePanel* q = feature->device_panel_for(other->id);
  frame().set_surface_of(*other, std::nullopt);
  q->dock_here();
  scene->settle();
  EXPECT_EQ(frame().surface_of(*other), std::optional<std::string>("device-panel"));
}

}  // namespace
}  // namespace qc::ui
