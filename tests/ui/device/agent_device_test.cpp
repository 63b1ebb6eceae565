// A device an agent's tool opens or closes for a thread, as the device host announces it, in the
// window's frame: the thread's panel shows it (floating over the chat with "Auto-show floating
// preview" on, else in the right panel), once however often it is opened, and closes it again.
#include <gtest/gtest.h>

#include "device_samples.h"

#include "device_window_fixture.h"
#include "ui/device/floating_device.h"

namespace qc::ui {
namespace {

class AgentDevice : public testing::DeviceWindowFixture {
 protected:
  std::vector<std::string> shown_devices(const std::string& thread) {
    std::vector<std::string> out;
    if (DevicePanel* p = feature->floating().panel(thread))
      for (const auto& t : p->tab_list())
        if (t.view) out.push_back(t.view->device().id);
    return out;
  }
  // Until the announcement has reached the panel (the host's listeners are told on this thread).
  bool settle_until(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done() && std::chrono::steady_clock::now() < until) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      scene->settle();
    }
    return done();
  }
  void auto_float(bool on) {
    settings_service->update([on](Settings& s) { s.auto_float_preview = on; });
    jobs.wait_idle();
  }
};

TEST_F(AgentDevice, OpenedFloatsWithAutoFloatAndClosesAgain) {
  auto_float(true);
  const auto pixel = test::sample_device("emulator-5554", "Pixel 8", true);
  host->publish_device_opened("t1", pixel);
  ASSERT_TRUE(settle_until([&] { return shown_devices("t1").size() == 1; }));
  DevicePanel* panel = feature->floating().panel("t1");
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->floating());
  EXPECT_NE(panel->floating_view(), nullptr);
  EXPECT_TRUE(scene->shown(QStringLiteral("device-float")));
  EXPECT_EQ(frame().current_surface(), std::nullopt);

  // Opened again (a second device_open of it): still one tab.
  host->publish_device_opened("t1", pixel);
  host->publish_device_opened("t1", test::sample_device("emulator-5556", "Pixel 9", true));
  ASSERT_TRUE(settle_until([&] { return shown_devices("t1").size() == 2; }));
  EXPECT_EQ(shown_devices("t1"), (std::vector<std::string>{"emulator-5554", "emulator-5556"}));

  // Closed by id, then every device of the thread.
  host->publish_device_closed("t1", std::string("emulator-5554"));
  ASSERT_TRUE(settle_until([&] { return shown_devices("t1") == std::vector<std::string>{"emulator-5556"}; }));
  host->publish_device_closed("t1", std::nullopt);
  ASSERT_TRUE(settle_until([&] { return shown_devices("t1").empty(); }));
}

TEST_F(AgentDevice, WithoutAutoFloatTheThreadsRightPanelShowsIt) {
  auto_float(false);
  host->publish_device_opened("t1", test::sample_device("emulator-5554", "Pixel 8", true));
  ASSERT_TRUE(settle_until([&] { return shown_devices("t1").size() == 1; }));
  EXPECT_FALSE(feature->floating().panel("t1")->floating());
  EXPECT_EQ(frame().current_surface(), std::optional<std::string>("device-panel"));
  // Another thread's device goes to that thread's panel, not the active one's.
  host->publish_device_opened("t2", test::sample_device("emulator-5556", "Pixel 9", true));
  ASSERT_TRUE(settle_until([&] { return shown_devices("t2").size() == 1; }));
  EXPECT_EQ(shown_devices("t1"), std::vector<std::string>{"emulator-5554"});
  // A thread that is gone is left alone.
  host->publish_device_opened("nobody", test::sample_device("emulator-5558", "Pixel 7", true));
  host->publish_device_opened("t1", test::sample_device("emulator-5560", "Pixel 6", true));
  ASSERT_TRUE(settle_until([&] { return shown_devices("t1").size() == 2; }));
  EXPECT_EQ(feature->floating().panel("nobody"), nullptr);
}

}  // namespace
}  // namespace qc::ui
