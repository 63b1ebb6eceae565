// A thread's device panel: its tabs (ids never reused, the placeholder tab, one tab per device,
// floating), which views are shown, renames, the listing guard, and the one open at a time.
#include <gtest/gtest.h>

#include "device_samples.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <memory>

#include "device/device_watch.h"
#include "jobs/jobs.h"
#include "remote/remote_device_link.h"
#include "ui/device/device_panel.h"

namespace qc::ui {
namespace {

using test::ensure_app;



device::State ready_state() {
  device::State s;
  s.enabled = true;
  s.onboarding_completed = true;
  s.host_status = device::HostStatus::Ready;
  s.hosts = {device::HostSummary{}};
  return s;
}

struct PanelFixture : ::testing::Test {
  void SetUp() override {
    ensure_app();
    watch.set_local(ready_state());
  }
  DeviceWatch watch;
  jobs::Jobs jobs;
  std::unique_ptr<DevicePanel> make(DeviceBackend backend = {}) {
    DevicePanelServices services;
    services.watch = &watch;
    return std::make_unique<DevicePanel>("t1", std::move(backend), services);
  }
  static std::vector<std::uint64_t> ids(const DevicePanel& p) {
    std::vector<std::uint64_t> out;
    for (const auto& t : p.tab_list()) out.push_back(t.id);
    return out;
  }
  static PlainDeviceView* view(const DevicePanel& p, std::uint64_t id) {
    for (const auto& t : p.tab_list())
      if (t.id == id) return static_cast<PlainDeviceView*>(t.view);
    return nullptr;
  }
};

TEST_F(PanelFixture, ANewPanelHasOneEmptyTabAndIdsAreNeverReused) {
  auto p = make();
  EXPECT_EQ(ids(*p), std::vector<std::uint64_t>{1});
  EXPECT_EQ(p->active(), 1u);
  EXPECT_EQ(p->next_tab_id(), 2u);
  EXPECT_EQ(p->tab_title(1), "Device");
  EXPECT_EQ(p->tab_title(9), "");
  QSignalSpy events(p.get(), &DevicePanel::panelEvent);

  // Hidden: the last tab closed gives a fresh empty one and no event.
  p->close_tab(qulonglong(1));
  EXPECT_EQ(ids(*p), std::vector<std::uint64_t>{2});
  EXPECT_EQ(p->active(), 2u);
  EXPECT_EQ(events.count(), 0);
  // Shown: the same closes the panel.
  p->set_visible(true, false);
  p->close_tab(qulonglong(2));
  EXPECT_EQ(ids(*p), std::vector<std::uint64_t>{3});
  ASSERT_EQ(events.count(), 1);
  EXPECT_EQ(events[0][0].value<DevicePanelEvent>(), DevicePanelEvent::Close);
  // The strip's model follows in place.
  ASSERT_EQ(p->tab_rows().rows().size(), 1u);
  EXPECT_EQ(p->tab_rows().rows()[0].id, 3u);
  EXPECT_TRUE(p->tab_rows().rows()[0].active);
}

TEST_F(PanelFixture, ClosingPicksTheNextActiveTab) {
  struct Case {
    const char* what;
    std::uint64_t active;
    std::uint64_t closed;
    std::vector<std::uint64_t> left;
    std::uint64_t active_after;
  };
  // Tabs 1..4 (index 0..3).
  const Case cases[] = {
      {"the active tab at index 2 of 4: the one moved there", 3, 3, {1, 2, 4}, 4},
      {"the active last tab: the new last", 4, 4, {1, 2, 3}, 3},
      {"a tab that is not active: active kept", 2, 4, {1, 2, 3}, 2},
      {"no such tab: nothing", 2, 9, {1, 2, 3, 4}, 2},
  };
  for (const Case& c : cases) {
    auto p = make();
    for (int i = 0; i < 3; ++i) p->new_tab();
    p->select_tab(c.active);
    p->close_tab(qulonglong(c.closed));
    EXPECT_EQ(ids(*p), c.left) << c.what;
    EXPECT_EQ(p->active(), c.active_after) << c.what;
  }
}

TEST_F(PanelFixture, ShowingADeviceFillsTheEmptyTabAndReusesItsTab) {
  auto p = make();
  p->show_device(test::sample_device("emu-1", "Pixel 8"), false);
  EXPECT_EQ(ids(*p), std::vector<std::uint64_t>{1}) << "the empty active tab takes it";
  EXPECT_EQ(p->tab_title(1), "Pixel 8");
  p->show_device(test::sample_device("emu-2", "Pixel 9"), false);
  EXPECT_EQ(ids(*p), (std::vector<std::uint64_t>{1, 2}));
  EXPECT_EQ(p->active(), 2u);

  // The device shown again (an agent's second device_open): its tab, no second view or stream.
  PlainDeviceView* first = view(*p, 1);
  p->show_device(test::sample_device("emu-1", "Pixel 8", true), false);
  EXPECT_EQ(ids(*p), (std::vector<std::uint64_t>{1, 2}));
  EXPECT_EQ(view(*p, 1), first);
  EXPECT_TRUE(first->device().booted) << "the fresher record is kept";
  EXPECT_EQ(p->active(), 1u);

  // Floating: the active tab stays, the device's tab floats; shown docked again, it stops floating.
  p->show_device(test::sample_device("emu-3", "Tablet"), true);
  EXPECT_EQ(p->active(), 1u);
  ASSERT_TRUE(p->floating());
  EXPECT_EQ(*p->floating(), 3u);
  EXPECT_EQ(p->tab_rows().rows()[2].floating, true);
  p->show_device(test::sample_device("emu-3", "Tablet"), false);
  EXPECT_FALSE(p->floating());
  EXPECT_EQ(p->active(), 3u);

  // Closing the floating tab clears it.
  p->show_device(test::sample_device("emu-3", "Tablet"), true);
  p->close_tab(qulonglong(3));
  EXPECT_FALSE(p->floating());

  // Tabs of one device all close, whatever the host.
  auto q = make();
  q->show_device(test::sample_device("emu-1", "A"), false);
  auto other_host = test::sample_device("emu-1", "B");
  other_host.host_id = "mac";
  q->show_device(other_host, false);
  q->show_device(test::sample_device("emu-2", "C"), false);
  q->close_device_tabs("emu-1");
  EXPECT_EQ(ids(*q), std::vector<std::uint64_t>{3});
}

TEST_F(PanelFixture, AViewIsShownOnlyWhereItCanBeSeen) {
  struct Case {
    const char* what;
    bool visible, float_shown;
    bool floating_tab;  // tab 2 floats
    bool shown1, shown2;
  };
  // Tab 1 (active) and tab 2 both hold devices.
  const Case cases[] = {
      {"hidden panel, no float: nothing", false, false, false, false, false},
      {"visible: the active tab only", true, false, false, true, false},
      {"tab 2 floats, window hidden", true, false, true, true, false},
      {"tab 2 floats in its window while the panel is hidden", false, true, true, false, true},
      {"visible with the window shown", true, true, true, true, true},
  };
  for (const Case& c : cases) {
    auto p = make();
    p->show_device(test::sample_device("a", "A"), false);
    p->show_device(test::sample_device("b", "B"), c.floating_tab);
    p->select_tab(1);
    p->set_visible(c.visible, c.float_shown);
    EXPECT_EQ(view(*p, 1)->shown(), c.shown1) << c.what;
    EXPECT_EQ(view(*p, 2)->shown(), c.shown2) << c.what;
    EXPECT_EQ(view(*p, 2)->floating(), c.floating_tab) << c.what;
  }
}

TEST_F(PanelFixture, RenamesAreTrimmedAndBlankMeansAutomatic) {
  auto p = make();
  p->show_device(test::sample_device("a", "Pixel 8"), false);
  p->start_rename(1);
  EXPECT_EQ(p->rename_text(), "Pixel 8");
  EXPECT_TRUE(p->tab_rows().rows()[0].renaming);
  p->finish_rename(1, "  Work phone  ");
  EXPECT_EQ(p->tab_title(1), "Work phone");
  EXPECT_FALSE(p->renaming());
  p->start_rename(1);
  p->finish_rename(1, "   ");
  EXPECT_EQ(p->tab_title(1), "Pixel 8");
  // A rename of another tab replaces the open one, which then saves nothing.
  p->new_tab();
  p->start_rename(1);
  p->start_rename(2);
  p->finish_rename(1, "lost");
  EXPECT_EQ(p->tab_title(1), "Pixel 8");
  // The tab menu renames and closes its own tab.
  p->runTabMenu(2, 0);
  EXPECT_EQ(p->renaming(), std::optional<std::uint64_t>(2));
  p->runTabMenu(2, 1);
  EXPECT_EQ(ids(*p), std::vector<std::uint64_t>{1});
}

TEST_F(PanelFixture, ListingWaitsForACompletedSetup) {
  struct Case {
    const char* what;
    device::HostStatus status;
    bool completed;
    bool lists;
  };
  const Case cases[] = {
      {"ready", device::HostStatus::Ready, true, true},
      {"setup not completed", device::HostStatus::Ready, false, false},
      {"support disabled", device::HostStatus::Disabled, true, false},
      {"failed still lists", device::HostStatus::Failed, true, true},
  };
  for (const Case& c : cases) {
    device::State s = ready_state();
    s.host_status = c.status;
    s.onboarding_completed = c.completed;
    watch.set_local(s);
    auto p = make();
    p->set_visible(true, false);
    EXPECT_EQ(p->list_requested(), c.lists) << c.what;
  }
}

TEST_F(PanelFixture, OneOpenAtATimeAndItsFailureIsShown) {
  // A linked machine whose link is down answers at once with its didn't-answer text.
  auto linked = std::make_shared<LinkedDevices>();
  linked->host_id = "mac";
  linked->label = "Studio Mac";
  linked->link = std::make_shared<remote::RemoteDeviceLink>("Studio Mac", [](remote::ClientMessage) {});
  device::State s = ready_state();
  watch.set_remote("mac", s, "Studio Mac");
  auto p = make(DeviceBackend(linked, &jobs));
  p->open_device(test::sample_device("a", "Pixel 8"));
  p->open_device(test::sample_device("b", "Tablet"));
  ASSERT_TRUE(p->opening());
  EXPECT_EQ(p->opening()->id, "a") << "the second open is dropped";
  EXPECT_EQ(p->body_kind(), "loading");
  EXPECT_EQ(p->loading_status(), "Starting device…");
  jobs.wait_idle();
  EXPECT_FALSE(p->opening());
  EXPECT_EQ(p->error_text(),
            "Studio Mac didn't answer. Its Quorline Rido may be too old for devices, or the connection dropped.");
  EXPECT_EQ(ids(*p), std::vector<std::uint64_t>{1}) << "tabs unchanged";
  p->dismiss_error();
  EXPECT_EQ(p->error_text(), "");
}

TEST_F(PanelFixture, WatchChangesReachTheViewsAndTheWidthIsShared) {
  auto p = make();
  p->show_device(test::sample_device("a", "Pixel 8"), false);
  device::State s = ready_state();
  s.devices = {test::sample_device("a", "Pixel 8", true)};
  watch.set_local(s);
  EXPECT_TRUE(view(*p, 1)->device().booted);

  auto width = std::make_shared<DevicePanelWidth>();
  DevicePanelServices services;
  services.width = width;
  services.body_width = [] { return 1000.0; };
  DevicePanel a("t1", {}, services), b("t2", {}, services);
  EXPECT_DOUBLE_EQ(a.panel_width(), 420) << "42 % of the row";
  a.dragWidth(900, 700);
  EXPECT_DOUBLE_EQ(b.panel_width(), 380) << "never below 380, and shared";
  a.dragWidth(900, 300);
  EXPECT_DOUBLE_EQ(b.panel_width(), 600);
}

}  // namespace
}  // namespace qc::ui
