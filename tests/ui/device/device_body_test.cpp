// What a device panel's body shows for each state of its machine, the device sections and their
// order, and the notices over the body.
#include <gtest/gtest.h>

#include "device_samples.h"

#include "ui/device/panel_body.h"

namespace qc::ui {
namespace {

using test::ensure_app;

using device::HostStatus;
using device::Platform;


device::State state(HostStatus status, bool completed = true) {
  device::State s;
  s.enabled = status != HostStatus::Disabled;
  s.onboarding_completed = completed;
  s.host_status = status;
  device::HostSummary here;
  here.platforms = {{Platform::Ios, true, std::nullopt}, {Platform::Android, true, std::nullopt}};
  s.hosts = {here};
  return s;
}

TEST(DevicePanelBody, WhatTheEmptyTabShows) {
  struct Case {
    const char* what;
    device::State state;
    std::optional<device::DeviceSummary> opening;
    BodyKind kind;
    std::string headline, detail, status;
  };
  device::State with_devices = state(HostStatus::Disabled);
  with_devices.devices = {test::sample_device("a", "A", true, Platform::Ios, "17.2")};
  device::State installing = state(HostStatus::Installing);
  device::State installing_detail = state(HostStatus::Installing);
  installing_detail.host_detail = "Installing expo-device-hub 0.15.3…";
  const Case cases[] = {
      {"support off, devices still listed", with_devices, std::nullopt, BodyKind::Setup, "", "", ""},
      {"setup not completed", state(HostStatus::Ready, false), std::nullopt, BodyKind::Setup, "", "", ""},
      {"opening a stopped device", state(HostStatus::Ready), test::sample_device("a", "iPhone 15", false, Platform::Ios, "17.2"),
       BodyKind::Loading, "iPhone 15", "This machine · 17.2", "Starting device…"},
      {"opening a running device", state(HostStatus::Ready), test::sample_device("a", "iPhone 15", true, Platform::Ios, "17.2"),
       BodyKind::Loading, "iPhone 15", "This machine · 17.2", "Opening device…"},
      {"a device of an unknown host", state(HostStatus::Ready), test::sample_device("a", "Pixel", true, Platform::Android, "17.2", "gone"),
       BodyKind::Loading, "Pixel", "Device host · 17.2", "Opening device…"},
      {"installing without detail", installing, std::nullopt, BodyKind::Loading, "Devices", "",
       "Installing device support…"},
      {"installing with its detail", installing_detail, std::nullopt, BodyKind::Loading, "Devices", "",
       "Installing expo-device-hub 0.15.3…"},
      {"starting", state(HostStatus::Starting), std::nullopt, BodyKind::Loading, "Devices", "", "Finding devices…"},
      {"ready", state(HostStatus::Ready), std::nullopt, BodyKind::List, "", "", ""},
  };
  for (const Case& c : cases) {
    const PanelBody b = panel_body(c.state, false, false, c.opening);
    EXPECT_EQ(b.kind, c.kind) << c.what;
    EXPECT_EQ(b.loading.headline, c.headline) << c.what;
    EXPECT_EQ(b.loading.detail, c.detail) << c.what;
    EXPECT_EQ(b.loading.status, c.status) << c.what;
    EXPECT_FALSE(b.loading.failed) << c.what;
  }
  EXPECT_EQ(panel_body(state(HostStatus::Ready), true, false, std::nullopt).kind, BodyKind::View);
  EXPECT_EQ(panel_body(state(HostStatus::Disabled), true, true, std::nullopt).kind, BodyKind::Floating);
}

TEST(DevicePanelBody, TheListsMessagesHintAndRetry) {
  struct Case {
    const char* what;
    device::State state;
    bool sections_shown;
    std::string message;
    bool retry, hint;
  };
  device::State ready_empty = state(HostStatus::Ready);
  device::State no_android = ready_empty;
  no_android.hosts[0].platforms[1] = {Platform::Android, false, "Android SDK was not found."};
  device::State failed = state(HostStatus::Failed);
  device::State failed_detail = failed;
  failed_detail.host_detail = "starting device hub: node exited";
  device::State failed_listed = failed;
  failed_listed.devices = {test::sample_device("p", "Pixel", false, Platform::Android, "17.2")};
  device::State ready_ios = ready_empty;
  ready_ios.devices = {test::sample_device("i", "iPhone", false, Platform::Ios, "17.2")};
  device::State ready_android = ready_empty;
  ready_android.devices = {test::sample_device("p", "Pixel", false, Platform::Android, "17.2")};
  const Case cases[] = {
      {"ready, nothing", ready_empty, false, "No simulators or emulators were found on this machine.", false, true},
      {"ready, Android unavailable", no_android, false, "No simulators or emulators were found on this machine.",
       false, false},
      {"failed, nothing", failed, false, "The device hub failed to start.", true, false},
      {"failed with its detail", failed_detail, false, "starting device hub: node exited", true, false},
      {"failed with devices: no sections", failed_listed, false, "", false, false},
      {"an iOS device: the hint stays", ready_ios, true, "", false, true},
      {"an Android device: no hint", ready_android, true, "", false, false},
  };
  for (const Case& c : cases) {
    const PanelBody b = panel_body(c.state, false, false, std::nullopt);
    ASSERT_EQ(b.kind, BodyKind::List) << c.what;
    EXPECT_EQ(!b.list.sections.empty(), c.sections_shown) << c.what;
    EXPECT_EQ(b.list.message, c.message) << c.what;
    EXPECT_EQ(b.list.retry, c.retry) << c.what;
    EXPECT_EQ(b.list.android_hint, c.hint) << c.what;
  }
}

TEST(DevicePanelBody, SectionsAreIosFirstRunningFirstThenByBytes) {
  device::State s = state(HostStatus::Ready);
  s.devices = {test::sample_device("1", "zeta", false, Platform::Android, "17.2"), test::sample_device("2", "iPhone 15 Pro", false, Platform::Ios, "17.2"),
               test::sample_device("3", "iPhone 15", false, Platform::Ios, "17.2"),  test::sample_device("4", "iPad", true, Platform::Ios, "17.2"),
               test::sample_device("5", "apple", false, Platform::Ios, "17.2"),      test::sample_device("6", "Zebra", false, Platform::Ios, "17.2"),
               test::sample_device("7", "iPhone 15", false, Platform::Ios, "17.2")};
  const auto sections = device_sections(s);
  ASSERT_EQ(sections.size(), 2u);
  EXPECT_EQ(sections[0].platform, Platform::Ios);
  std::vector<std::string> ios;
  for (const auto& d : sections[0].devices) ios.push_back(d.id);
  // Running first; capitals before small letters; a prefix before the longer name; ties keep order.
  EXPECT_EQ(ios, (std::vector<std::string>{"4", "6", "5", "3", "7", "2"}));
  EXPECT_EQ(section_title(sections[1].platform), std::string("Android Emulators"));

  const auto rows = list_rows(s, panel_body(s, false, false, std::nullopt).list);
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_TRUE(rows[0].first_in_section);
  EXPECT_EQ(rows[0].section, "iOS Simulators");
  EXPECT_FALSE(rows[1].first_in_section);
  EXPECT_TRUE(rows[6].first_in_section);
  EXPECT_EQ(rows[0].detail, "This machine · 17.2 · Running");
  EXPECT_EQ(rows[1].detail, "This machine · 17.2 · Stopped");
  EXPECT_EQ(rows[0].value(Qt::UserRole + 4).toString(), "Open");
  EXPECT_EQ(rows[1].value(Qt::UserRole + 4).toString(), "Start");
}

TEST(DevicePanelBody, NoticesNameThisThreadsStartingDevices) {
  device::State s = state(HostStatus::Ready);
  s.host_detail = "adb: device offline";
  s.booting = {{test::sample_device("a", "Pixel 8", false, Platform::Android, "17.2"), "t1"},
               {test::sample_device("b", "Other", false, Platform::Android, "17.2"), "t2"},
               {test::sample_device("c", "Tablet", false, Platform::Android, "17.2"), "t1"}};
  EXPECT_EQ(panel_notices(s, false, "t1"),
            (std::vector<std::string>{"adb: device offline", "Starting Pixel 8, Tablet… This can take a minute."}));
  EXPECT_EQ(panel_notices(s, true, "t2"), (std::vector<std::string>{"Starting Other… This can take a minute."}))
      << "the host's detail goes once a device shows";
  s.host_status = HostStatus::Failed;
  EXPECT_TRUE(panel_notices(s, false, "t3").empty()) << "only a ready host's detail";
}

}  // namespace
}  // namespace qc::ui
