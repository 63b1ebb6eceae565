// This machine's devices as a linked client uses them: the watch answered with the device host's
// state, the other calls carried out on the host over the stand-in hub, a configure call's flags
// stored on the UI thread before its job, and each change of the state pushed to the watchers; on
// the client, each linked host's state kept in the device watch under the host's id.
#include <gtest/gtest.h>

#include <thread>

#include "device/device_watch.h"
#include "device/host/agent_daemon.h"
#include "device/link/device_news_push.h"
#include "device/link/device_state_push.h"
#include "device/link/linked_device_states.h"
#include "device/link/machine_devices.h"
#include "device/stand_in_hub/stand_in.h"
#include "remote/host/host_fixture.h"

namespace qc::test {
namespace {

using namespace remote;

constexpr const char* kScript =
    R"({"devices":{"simulators":[],"emulators":[)"
    R"({"id":"emulator-5554","name":"Pixel 8","version":"14","platform":"android","booted":true}]}})";

struct Stored {
  std::optional<bool> enabled, agent_access, onboarding;
  std::thread::id on;
};

class LinkHost : public HostFixture {
 protected:
  StandIn stand_in;
  std::unique_ptr<device::DeviceHost> device_host;
  DeviceWatch watch;
  std::unique_ptr<device::DeviceStatePush> push;
  std::unique_ptr<device::DeviceNewsPush> news;
  std::vector<Stored> stored;
  std::vector<ServerMessage> seen;  // what client 1 was sent, gathered while pumping

  void SetUp() override {
    HostFixture::SetUp();
    stand_in.set_flags({true, false, true});  // the hub alone: no agent daemon
    write_file(stand_in.script(), kScript);
    device_host = std::make_unique<device::DeviceHost>(stand_in.services());
    watch.install(*device_host);
    auto machine = std::make_shared<device::MachineDevices>(
        *device_host, device::DeviceCallServices{},
        [this](std::optional<bool> enabled, std::optional<bool> agent, std::optional<bool> onboarding) {
          stored.push_back({enabled, agent, onboarding, std::this_thread::get_id()});
          device::DeviceFlags f = stand_in.services().settings();
          if (enabled) f.device_support = *enabled;
          if (agent) f.agent_access = *agent;
          if (onboarding) f.onboarding_completed = *onboarding;
          stand_in.set_flags(f);
        });
    host.reset();
    host = std::make_unique<remote::RemoteHost>(*ws, jobs, link, machine, RemoteHostServices{});
    host->client_connected(1);
    host->client_connected(2);
    push = std::make_unique<device::DeviceStatePush>(watch, [this](const json::Value& s) { host->device_state_changed(s); });
    device::DeviceNews n;
    n.opened = [this](const std::string& t, const json::Value& d) { host->device_opened(t, d); };
    n.closed = [this](const std::string& t, const std::optional<std::string>& d) { host->device_closed(t, d); };
    news = std::make_unique<device::DeviceNewsPush>(*device_host, std::move(n));
  }
  void TearDown() override {
    news.reset();
    push.reset();
    HostFixture::TearDown();
    device::stop_device_host(*device_host);
  }

  void gather() {
    for (auto& m : link.take(1)) seen.push_back(std::move(m));
  }
  // Replies to client 1 by request number, once the jobs are done.
  std::map<std::uint64_t, ServerDeviceReply> replies() {
    settle();
    gather();
    std::map<std::uint64_t, ServerDeviceReply> out;
    for (auto& r : of<ServerDeviceReply>(seen)) out[r.request] = r;
    return out;
  }
  bool pushed_now() {
    gather();
    const auto states = of<ServerDeviceState>(seen);
    return !states.empty() && states.back().state == device_host->snapshot().serialize();
  }
};

TEST_F(LinkHost, TheWatchGetsTheHostsStateAndChangesArePushedToWatchersOnly) {
  handle(1, ClientDevice{1, {DeviceCallWatch{}}});
  gather();
  auto states = of<ServerDeviceState>(seen);
  ASSERT_EQ(states.size(), 1u);
  EXPECT_EQ(states[0].state, device_host->snapshot().serialize());
  auto read = device::State::deserialize(states[0].state);
  ASSERT_TRUE(read) << read.error().text();
  EXPECT_TRUE(read->devices.empty());
  seen.clear();

  // Listing fetches the devices from the hub: the reply carries them and the watcher is told.
  handle(1, ClientDevice{2, {DeviceCallList{}}});
  auto r = replies();
  ASSERT_TRUE(r.count(2));
  ASSERT_TRUE(r[2].ok) << r[2].error.value_or("");
  EXPECT_EQ((*r[2].ok)["host_status"], "ready");
  EXPECT_EQ((*r[2].ok)["devices"][0]["id"], "emulator-5554");
  ASSERT_TRUE(pump_until([&] { return pushed_now(); }, 60000));
  auto pushed = device::State::deserialize(of<ServerDeviceState>(seen).back().state);
  ASSERT_TRUE(pushed) << pushed.error().text();
  ASSERT_EQ(pushed->devices.size(), 1u);
  EXPECT_EQ(pushed->devices[0].name, "Pixel 8");
  EXPECT_TRUE(of<ServerDeviceState>(link.take(2)).empty());  // client 2 never asked

  // A linked machine's report changes the watch, not this machine's state: nothing is pushed.
  seen.clear();
  watch.set_remote("remote-1", device::State::awaiting_link(), "Studio");
  QCoreApplication::processEvents();
  gather();
  EXPECT_TRUE(of<ServerDeviceState>(seen).empty());
}

TEST_F(LinkHost, ConfigureStoresItsFlagsOnTheUiThreadAndOtherCallsAnswerWithTheHostsTexts) {
  const std::thread::id ui = std::this_thread::get_id();
  handle(1, ClientDevice{1, {DeviceCallList{}}});
  ASSERT_TRUE(replies().at(1).ok);
  EXPECT_TRUE(stored.empty());  // only a configure stores anything

  struct Case {
    std::uint64_t request;
    DeviceCall::Kind call;
    std::optional<std::string> error;
  } cases[] = {
      {2, DeviceCallScreenshot{"nope"}, "Device nope was not found on host local."},
      {3, DeviceCallOpen{"t1", "nope", false}, "Device nope was not found on host local."},
      {4, DeviceCallOpen{"t1", "emulator-5554", false}, std::nullopt},
  };
  for (auto& c : cases) handle(1, ClientDevice{c.request, {c.call}});
  auto r = replies();
  for (auto& c : cases) {
    ASSERT_TRUE(r.count(c.request)) << c.request;
    EXPECT_EQ(r[c.request].error, c.error) << c.request;
  }
  EXPECT_EQ((*r[4].ok)["deviceId"], "emulator-5554");

  handle(1, ClientDevice{5, {DeviceCallConfigure{false, std::nullopt, std::nullopt}}});
  ASSERT_EQ(stored.size(), 1u);  // before the job ran
  EXPECT_EQ(stored[0].enabled, false);
  EXPECT_EQ(stored[0].agent_access, std::nullopt);
  EXPECT_EQ(stored[0].on, ui);
  auto off = replies().at(5);
  ASSERT_TRUE(off.ok) << off.error.value_or("");
  EXPECT_EQ((*off.ok)["host_status"], "disabled");
  EXPECT_EQ((*off.ok)["sessions"].size(), 0u);
  EXPECT_FALSE(device_host->running_hub());
}


TEST_F(LinkHost, DevicesOpenedAndClosedForAThreadAreBroadcastToEveryClient) {
  const device::DeviceSummary pixel{"local", "emulator-5554", device::Platform::Android, "Pixel 8", "14", true, false};
  device_host->publish_device_opened("t1", pixel);
  device_host->publish_device_closed("t1", std::nullopt);
  std::vector<ServerMessage> broadcasts;
  ASSERT_TRUE(pump_until([&] {
    for (const auto& text : link.take_broadcasts()) {
      auto m = parse_server_message(text);
      EXPECT_TRUE(m) << text;
      if (m) broadcasts.push_back(std::move(*m.value));
    }
    return broadcasts.size() >= 2;
  }, 60000));
  const auto opened = of<ServerDeviceOpened>(broadcasts);
  const auto closed = of<ServerDeviceClosed>(broadcasts);
  ASSERT_EQ(opened.size(), 1u);
  ASSERT_EQ(closed.size(), 1u);
  EXPECT_EQ(opened[0].thread, "t1");
  auto device = device::DeviceSummary::deserialize(opened[0].device);
  ASSERT_TRUE(device) << device.error().text();
  EXPECT_EQ(*device, pixel);
  EXPECT_EQ(closed[0].thread, "t1");
  EXPECT_EQ(closed[0].device, std::nullopt);
}

TEST(LinkedDeviceStates, EachHostsReadableStateIsKeptInTheWatchUntilTheHostGoes) {
  remote::LinkedDevices linked;
  DeviceWatch watch;
  int changes = 0;
  QObject::connect(&watch, &DeviceWatch::changed, [&] { ++changes; });
  device::LinkedDeviceStates states(linked, watch, [](const std::string& id) { return id == "remote-1" ? "Studio" : id; });

  device::State ready;
  ready.enabled = true;
  ready.host_status = device::HostStatus::Ready;
  ready.hosts.push_back(device::HostSummary{});
  ready.devices.push_back({"local", "emulator-5554", device::Platform::Android, "Pixel 8", "14", true, false});
  ready.revision = 7;
  device::State later = ready;
  later.devices.clear();
  later.revision = 8;
  json::Value unreadable = ready.serialize();
  unreadable["host_status"] = "running";

  struct Step {
    const char* what;
    std::optional<json::Value> sent;  // none: the environment went
    std::optional<device::State> kept;  // none: the placeholder of a host that has not reported
    int changes;
  } steps[] = {
      {"first state", ready.serialize(), ready, 1},
      {"same again", ready.serialize(), ready, 0},
      {"unreadable", unreadable, ready, 0},
      {"changed", later.serialize(), later, 1},
      {"gone", std::nullopt, std::nullopt, 1},
  };
  for (const auto& step : steps) {
    changes = 0;
    if (step.sent)
      linked.store("remote-1", *step.sent, "Studio");
    else
      linked.remove("remote-1");
    device::State expected = step.kept.value_or(device::State::awaiting_link());
    for (auto& h : expected.hosts) h.label = "Studio";
    EXPECT_EQ(watch.host_state("remote-1"), expected) << step.what;
    EXPECT_EQ(changes, step.changes) << step.what;
  }
  EXPECT_EQ(watch.host_state(std::nullopt), device::State{});  // this machine's untouched
}

}  // namespace
}  // namespace qc::test
