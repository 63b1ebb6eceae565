// The four device tools run as an agent's call runs them, against the stand-in hub (and, for
// device_open, the real agent device tools and their daemon): refusals, answers, the events the
// workspace hears, and the screenshot copy.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QCoreApplication>

#include "agents/core/agent_image.h"
#include "device/host/agent_daemon.h"
#include "device/launcher/agent_names.h"
#include "device/mod/hub/device_operations.h"
#include "device/stand_in_hub/stand_in.h"
#include "device/tools/device_tool_run.h"

namespace qc::device {
namespace {

namespace fs = std::filesystem;
using json::Value;
using test::write_file;

constexpr const char* kDevices =
    R"({"simulators":[],"emulators":[)"
    R"({"id":"emulator-5554","name":"Pixel 8","version":"14","platform":"android","booted":true},)"
    R"({"id":"emulator-5556","name":"Pixel 9","version":"15","platform":"android","booted":false}]})";

struct DeviceTools : ::testing::Test {
  test::StandIn stand_in;
  std::unique_ptr<DeviceHost> host;
  std::unique_ptr<HostEvents> events;
  std::vector<HostEvent> heard;
  std::int64_t now = 1700000000000;
  DeviceToolPlace place;

  void SetUp() override {
    test::ensure_core_app();
    host = std::make_unique<DeviceHost>(stand_in.services());
    events = host->subscribe([this](std::vector<HostEvent>&& batch) {
      for (auto& e : batch)
        if (!std::holds_alternative<DeviceChanged>(e)) heard.push_back(std::move(e));
    });
    fs::create_directories(stand_in.root / "tmp");
    place.temp_dir = [this] { return stand_in.root / "tmp"; };
    place.now_ms = [this] { return now; };
    script();
  }
  void TearDown() override { stop_device_host(*host); }
  void script(const std::string& extra = "") {
    write_file(stand_in.script(), std::string(R"({"devices":)") + kDevices + extra + "}");
  }
  Result<Value> call(const std::string& tool, const Value& args, const std::string& thread = "t1") {
    return run_device_tool(*host, place, thread, tool, args);
  }
  void open_sessions(std::vector<std::string> ids, const std::string& thread = "t1") {
    host->edit_state([&](State& s) {
      for (const auto& id : ids) s.sessions.push_back(DeviceSession{thread, "local", id, Platform::Android, "x"});
    });
  }
  bool hear(std::size_t n) {
    return test::eventually([&] {
      QCoreApplication::processEvents();
      return heard.size() >= n;
    });
  }
};

TEST_F(DeviceTools, NamesAreTheFourWithEitherPrefix) {
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {"device_list", "device_list"},
      {"mcp__quorline_code__device_open", "device_open"},
      {"mcp__quorline-code__device_screenshot", "device_screenshot"},
      {"device_close", "device_close"},
      {"Device_list", std::nullopt},
      {"mcp__other__device_list", std::nullopt},
      {"mcp__quorline_code__mcp__quorline-code__device_list", std::nullopt},
      {"delegate_task", std::nullopt},
  };
  for (const auto& [name, tool] : cases) EXPECT_EQ(device_tool_by_name(name), tool) << name;
}

TEST_F(DeviceTools, RefusalsComeBeforeAnyHubRequest) {
  struct Case {
    DeviceFlags flags;
    Value args;
    std::string error;
  } cases[] = {
      {{false, true, true}, Value::object(), "Agent device access is turned off for this environment."},
      {{true, false, true}, Value::object(), "Agent device access is turned off for this environment."},
      {{true, true, true}, {{"hostId", "Local"}}, "Device host Local is unavailable: Unknown host."},
      {{true, true, true}, {{"hostId", " studio "}}, "Device host studio is unavailable: Unknown host."},
  };
  for (const auto& c : cases) {
    stand_in.set_flags(c.flags);
    for (const char* tool : {"device_list", "device_open", "device_close", "device_screenshot"}) {
      auto r = call(tool, c.args);
      ASSERT_FALSE(r) << tool << " " << c.args.dump();
      EXPECT_EQ(r.error().text(), c.error) << tool;
    }
  }
  EXPECT_TRUE(stand_in.hub_requests().empty());
  EXPECT_EQ(host->snapshot().revision, 0u);
  // Nothing was announced: the first event to arrive is one published now.
  host->publish(DeviceClosed{"marker", std::nullopt});
  ASSERT_TRUE(hear(1));
  EXPECT_EQ(std::get<DeviceClosed>(heard[0]).thread_id, "marker");
}

TEST_F(DeviceTools, TheListShowsTheHostTheDevicesAndTheThreadsOpenOnes) {
  open_sessions({"emulator-5556"}, "t2");
  open_sessions({"emulator-5554"});
  // A local host with space around it, and one that is no text, are both this machine.
  for (const Value& args : {Value{{"hostId", " local "}}, Value{{"hostId", 3}}, Value{{"hostId", ""}}}) {
    auto r = call("device_list", args);
    ASSERT_TRUE(r) << r.error().text();
    const Value& v = *r;
    std::vector<std::string> keys;
    for (auto it = v.begin(); it != v.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"hostStatuses", "hosts", "devices", "open"}));
    EXPECT_EQ(v["hostStatuses"].dump(), R"({"local":{"status":"ready","detail":null}})");
    ASSERT_EQ(v["hosts"].size(), 1u);
    EXPECT_EQ(v["hosts"][0]["id"], "local");
    ASSERT_EQ(v["devices"].size(), 2u);
    EXPECT_EQ(v["devices"][1]["id"], "emulator-5556");
    EXPECT_EQ(v["open"].dump(), R"([{"hostId":"local","deviceId":"emulator-5554"}])");
  }
}

TEST_F(DeviceTools, CloseAnswersEmptyAndIsAlwaysAnnounced) {
  // Nothing open: still {} and the closed event with the id given.
  auto r = call("device_close", {{"deviceId", " emulator-5554 "}, {"shutdown", "true"}});
  ASSERT_TRUE(r) << r.error().text();
  EXPECT_EQ(r->dump(), "{}");
  ASSERT_TRUE(hear(1));
  const auto* closed = std::get_if<DeviceClosed>(&heard[0]);
  ASSERT_NE(closed, nullptr);
  EXPECT_EQ(closed->thread_id, "t1");
  EXPECT_EQ(closed->device_id, "emulator-5554");

  // Shutdown given as a string is no shutdown; as a boolean it is.
  open_sessions({"emulator-5554", "emulator-5556"});
  ASSERT_TRUE(call("device_close", {{"deviceId", "emulator-5554"}, {"shutdown", "true"}}));
  EXPECT_EQ(host->snapshot().sessions.size(), 1u);
  ASSERT_TRUE(call("device_close", {{"shutdown", true}}));
  EXPECT_TRUE(host->snapshot().sessions.empty());
  std::vector<std::string> shutdowns;
  for (const auto& line : stand_in.hub_requests())
    if (line.find("shutdown") != std::string::npos) shutdowns.push_back(line);
  EXPECT_EQ(shutdowns, (std::vector<std::string>{R"(POST /api/devices/shutdown {"platform":"android","id":"emulator-5556"})"}));
  ASSERT_TRUE(hear(3));
  EXPECT_EQ(std::get<DeviceClosed>(heard[2]).device_id, std::nullopt);
}

TEST_F(DeviceTools, ScreenshotsOfTheThreadsDevicesWithAPrivateCopy) {
  auto none = call("device_screenshot", Value::object());
  EXPECT_EQ(none.error().text(), "No device is open in this thread. Call device_open first.");
  open_sessions({"emulator-5556"}, "t2");
  auto other = call("device_screenshot", {{"deviceId", "emulator-5556"}});
  EXPECT_EQ(other.error().text(),
            "Device emulator-5556 on host local is not open in this thread. Call device_open first.");

  // Opened A, then B: without an id the last one.
  open_sessions({"emulator-5554", "emulator-5556"});
  std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x02\xd0\0\0\x05\0", 24);
  png += std::string(40, 'p');
  script(R"(,"screenshot":{"base64":")" + encode_base64(png) + R"("})");
  auto shot = call("device_screenshot", Value::object());
  ASSERT_TRUE(shot) << shot.error().text();
  EXPECT_EQ((*shot)["device"]["id"], "emulator-5556");
  EXPECT_EQ((*shot)["screenshot"].dump(),
            R"({"mimeType":"image/png","data":")" + encode_base64(png) + R"(","width":720,"height":1280})");
  const fs::path copy = stand_in.root / "tmp" / "quorline-device-1700000000000.png";
  EXPECT_EQ((*shot)["savedTo"], copy.string());
  EXPECT_EQ(test::read_file(copy), png);
  struct stat st{};
  ASSERT_EQ(::stat(copy.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_EQ(stand_in.hub_requests().back(), "POST /vendor/serve-emu/api/screenshot?device=emulator-5556");

  // Ten bytes: no size, still answered and saved.
  ++now;
  script(R"(,"screenshot":{"base64":")" + encode_base64("0123456789") + R"("})");
  auto small = call("device_screenshot", {{"deviceId", "emulator-5554"}});
  ASSERT_TRUE(small) << small.error().text();
  EXPECT_EQ((*small)["screenshot"]["width"], 0);
  EXPECT_EQ((*small)["screenshot"]["height"], 0);
  EXPECT_FALSE((*small)["savedTo"].is_null());

  // A link planted at the next name: the answer comes without a copy and the link's target keeps
  // its bytes.
  ++now;
  const fs::path victim = stand_in.root / "victim";
  write_file(victim, "keep");
  fs::create_symlink(victim, stand_in.root / "tmp" / ("quorline-device-" + std::to_string(now) + ".png"));
  auto planted = call("device_screenshot", Value::object());
  ASSERT_TRUE(planted) << planted.error().text();
  EXPECT_TRUE((*planted)["savedTo"].is_null());
  EXPECT_EQ(test::read_file(victim), "keep");

  // A temporary folder that cannot be written.
  ++now;
  place.temp_dir = [this] { return stand_in.root / "no-such-folder"; };
  auto unwritable = call("device_screenshot", Value::object());
  ASSERT_TRUE(unwritable) << unwritable.error().text();
  EXPECT_TRUE((*unwritable)["savedTo"].is_null());
  EXPECT_EQ((*unwritable)["screenshot"]["data"], encode_base64("0123456789"));

  // The hub's failure is the tool's.
  script(R"(,"screenshot":{"status":503})");
  auto failed = call("device_screenshot", Value::object());
  ASSERT_FALSE(failed);
  EXPECT_TRUE(failed.error().text().starts_with("Device screenshot failed: Could not communicate with device support. ("));
}

TEST_F(DeviceTools, OpenGivesTheLauncherTheFlagsAndTheInstructions) {
  if (!stand_in.registry.has_agent_tools()) GTEST_SKIP() << "the agent device tools are not installed";
  if (test::node22_bin_dir().empty()) GTEST_SKIP() << "Node 22 is not installed";
  auto none = call("device_open", {{"platform", "ios"}});
  EXPECT_EQ(none.error().text(), "No ios devices were found on host local. Call device_list to see why.");

  // No platform and no id: the booted emulator.
  auto r = call("device_open", {{"platform", "iOS"}});
  ASSERT_TRUE(r) << r.error().text();
  EXPECT_EQ((*r)["device"]["id"], "emulator-5554");
  const std::string command = (*r)["agentDevice"]["command"].get<std::string>();
  EXPECT_EQ(command, (stand_in.data_dir() / "device" / "bin" / "agent-device").string());
  struct stat st{};
  ASSERT_EQ(::stat(command.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0755u);
  const fs::path config = stand_in.data_dir() / "device" / "hosts" / host_config_name("local");
  const std::string session = agent_session_name("t1", "local", "emulator-5554");
  EXPECT_EQ((*r)["agentDevice"]["targetArgs"],
            Value::array({"--platform", "android", "--serial", "emulator-5554", "--config", config.string(),
                          "--session", session}));
  ASSERT_EQ(::stat(config.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  const std::string host_file = test::read_file(config);
  EXPECT_NE(host_file.find("\"daemonAuthToken\":\""), std::string::npos) << host_file;
  const std::string quick = (*r)["quickStart"].get<std::string>();
  EXPECT_TRUE(quick.starts_with("The user is watching Pixel 8 (14) in the Device panel.\nDrive it with " + command))
      << quick;
  EXPECT_NE(quick.find("--session " + session), std::string::npos);

  // The thread's session is recorded and the workspace hears of the opened device.
  const auto sessions = host->sessions_for_thread("t1");
  ASSERT_EQ(sessions.size(), 1u);
  EXPECT_EQ(sessions[0].device_id, "emulator-5554");
  ASSERT_TRUE(hear(1));
  const auto* opened = std::get_if<DeviceOpened>(&heard[0]);
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->thread_id, "t1");
  EXPECT_EQ(opened->device.id, "emulator-5554");
  EXPECT_TRUE(opened->device.booted);
}

}  // namespace
}  // namespace qc::device
