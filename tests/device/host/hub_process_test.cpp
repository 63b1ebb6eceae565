// The stand-in hub installed, started, supervised and stopped by the program's own code.
#include <gtest/gtest.h>

#include <signal.h>

#include "device/host/agent_daemon.h"
#include "device/host/hub_process.h"
#include "device/host/tool_install.h"
#include "device/stand_in_hub/stand_in.h"
#include "http/http_client.h"

namespace qc::device {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::read_file;
using test::write_file;

HostProgress ignore_progress() {
  return [](HostStatus, std::optional<std::string>) {};
}

Result<HubEndpoint> ensure(DeviceHost& host) {
  std::lock_guard start(host.start_lock());
  return ensure_hub(host, ignore_progress());
}

std::uint32_t slot_pid(DeviceHost& host) {
  std::lock_guard lock(host.hub_slot()->lock);
  return host.hub_slot()->hub ? host.hub_slot()->hub->pid : 0;
}

bool answers(const std::string& base) {
  auto r = http::send(http::loopback_get(base + "/readyz", 2s));
  return r && r->status == 200;
}

// A process whose command line holds `word`, as a stale hub's would.
std::unique_ptr<process::ChildProcess> sleeper(const std::string& word) {
  process::SpawnOptions options;
  options.stdin_mode = process::Stdio::Null;
  return std::move(process::ChildProcess::spawn(
                       {"python3", {"-c", "import time; time.sleep(120)", word}, process::Environment::current(), {}},
                       options, {})
                       .value());
}

TEST(DeviceHub, StartsRecordsItselfAndStopsLeavingNothing) {
  test::StandIn stand_in;
  DeviceHost host(stand_in.services());
  std::vector<std::pair<HostStatus, std::optional<std::string>>> phases;
  Result<HubEndpoint> hub = Failure("not run");
  {
    std::lock_guard start(host.start_lock());
    hub = ensure_hub(host, [&](HostStatus s, std::optional<std::string> t) { phases.emplace_back(s, t); });
  }
  ASSERT_TRUE(hub) << hub.error().text();
  EXPECT_EQ(phases, (std::vector<std::pair<HostStatus, std::optional<std::string>>>{
                        {HostStatus::Installing, "Installing device hub 0.15.3\u2026"}, {HostStatus::Starting, std::nullopt}}));
  EXPECT_TRUE(answers(hub->base_url));
  const auto file = read_hub_file(stand_in.state_dir());
  ASSERT_TRUE(file);
  EXPECT_EQ(file->pid, slot_pid(host));
  EXPECT_EQ("http://127.0.0.1:" + std::to_string(file->port), hub->base_url);
  EXPECT_EQ(file->entry_path, tool_entry(ToolPlace{stand_in.data_dir(), {}}, DeviceTool::DeviceHub)->string());
  // Its command line as the hub sees it.
  EXPECT_NE(stand_in.hub_requests().front().find("--port " + std::to_string(file->port) +
                                                  " --host 127.0.0.1 --hide-sidebar --hide-boot-device"),
            std::string::npos);
  EXPECT_EQ(host.local_host_summary().hub.running_version, "0.15.3");
  // A second ensure reuses it.
  auto again = ensure(host);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->base_url, hub->base_url);

  const pid_t pid = pid_t(file->pid);
  stop_device_host(host);
  EXPECT_FALSE(test::process_alive(pid));
  EXPECT_FALSE(fs::exists(stand_in.state_dir() / "hub.json"));
  EXPECT_FALSE(host.running_hub());
  EXPECT_FALSE(host.local_host_summary().hub.running_version);
}

TEST(DeviceHub, StaleRecordEndsOnlyTheHubItNames) {
  test::StandIn stand_in;
  fs::create_directories(stand_in.state_dir());
  const std::string entry = tool_entry(ToolPlace{stand_in.data_dir(), {}}, DeviceTool::DeviceHub)->string();
  auto stale = sleeper(entry);
  auto stranger = sleeper("something-else");
  struct Case {
    process::ChildProcess* process;
    bool ended;
  } cases[] = {{stale.get(), true}, {stranger.get(), false}};
  for (const auto& c : cases) {
    write_file(stand_in.state_dir() / "hub.json", hub_file_text({std::uint32_t(c.process->pid()), 1, entry}));
    DeviceHost host(stand_in.services());
    ASSERT_TRUE(ensure(host));
    EXPECT_EQ(c.process->wait_for(c.ended ? 30s : 1s).has_value(), c.ended);
    EXPECT_EQ(read_hub_file(stand_in.state_dir())->pid, slot_pid(host)) << "the new hub's record";
    stop_device_host(host);
  }
  // A record that cannot be read stays until a start overwrites it.
  write_file(stand_in.state_dir() / "hub.json", "garbage");
  DeviceHost host(stand_in.services());
  write_file(stand_in.script(), R"({"startup":"exit"})");
  EXPECT_FALSE(ensure(host));
  EXPECT_EQ(read_file(stand_in.state_dir() / "hub.json"), "garbage");
}

TEST(DeviceHub, AnEarlyDeathIsToldWithItsLastLines) {
  test::StandIn stand_in;
  write_file(stand_in.script(), R"({"startup":"exit"})");
  DeviceHost host(stand_in.services());
  auto hub = ensure(host);
  ASSERT_FALSE(hub);
  const std::string text = hub.error().text();
  EXPECT_TRUE(text.starts_with("The device hub did not start.\n")) << text;
  EXPECT_NE(text.find("\nerror: the stand-in hub was told to fail"), std::string::npos) << text;
  EXPECT_NE(text.find("\nbye"), std::string::npos) << text;
  EXPECT_NE(text.find("stand-in hub "), std::string::npos) << text;
  EXPECT_FALSE(host.running_hub());
}

TEST(DeviceHub, QuickDeathsRestartAfterGrowingDelaysThenTheHubStaysUp) {
  test::StandIn stand_in;
  write_file(stand_in.script(), R"({"dieAfterMs":300,"dieCount":3})");
  DeviceHost host(stand_in.services());
  ASSERT_TRUE(ensure(host));
  const std::uint32_t first = slot_pid(host);
  // Three deaths, three restarts, then a fourth hub that lives.
  ASSERT_TRUE(test::eventually([&] {
    int starts = 0;
    for (const auto& line : stand_in.hub_requests()) starts += line.starts_with("start ");
    return starts == 4 && host.running_hub().has_value();
  }));
  EXPECT_EQ(stand_in.clock->delays(), (std::vector<std::chrono::nanoseconds>{0s, 1s, 2s}));
  const std::uint32_t last = slot_pid(host);
  EXPECT_NE(last, first);
  std::this_thread::sleep_for(1500ms);  // longer than a death on cue takes
  EXPECT_EQ(slot_pid(host), last);
  ASSERT_TRUE(host.running_hub());
  EXPECT_TRUE(answers(host.running_hub()->base_url));
  EXPECT_EQ(read_hub_file(stand_in.state_dir())->pid, last);
  stop_device_host(host);
  EXPECT_FALSE(test::process_alive(pid_t(last)));
}

TEST(DeviceHub, ADeathAfterALongRunRestartsAtOnceWithTheDelayReset) {
  test::StandIn stand_in;
  write_file(stand_in.script(), R"({"dieAfterMs":1000,"dieCount":1})");
  DeviceHost host(stand_in.services());
  ASSERT_TRUE(ensure(host));
  {
    std::lock_guard lock(host.hub_slot()->lock);
    host.hub_slot()->back_off = 8s;  // as after earlier quick deaths
  }
  stand_in.clock->advance(2min);
  const std::uint32_t first = slot_pid(host);
  ASSERT_TRUE(test::eventually([&] { return slot_pid(host) != first && host.running_hub(); }));
  EXPECT_EQ(stand_in.clock->delays(), (std::vector<std::chrono::nanoseconds>{0s}));
  std::lock_guard lock(host.hub_slot()->lock);
  EXPECT_EQ(host.hub_slot()->back_off, 0s);
}

// Run by the next test as a program of its own: it starts a hub, says its process id and waits
// to be killed.
TEST(DeviceHub, DISABLED_ProgramThatGetsKilled) {
  const char* dir = std::getenv("QC_HUB_DEATH_DIR");
  ASSERT_NE(dir, nullptr);
  test::StandIn stand_in;
  DeviceHost host(stand_in.services());
  auto hub = ensure(host);
  ASSERT_TRUE(hub);
  write_file(fs::path(dir) / "hub.pid", std::to_string(slot_pid(host)));
  std::this_thread::sleep_for(10min);
}

TEST(DeviceHub, EndsWhenTheProgramIsKilled) {
  test::TempDir dir;
  process::Environment env = process::Environment::current();
  env.set("QC_HUB_DEATH_DIR", dir.path().string());
  process::SpawnOptions options;
  options.stdin_mode = process::Stdio::Null;
  options.stdout_mode = process::Stdio::Null;
  options.stderr_mode = process::Stdio::Null;
  // Its hub is no member of its process group: only the program is killed.
  options.end_group_with_leader = false;
  auto program = process::ChildProcess::spawn(
      {fs::read_symlink("/proc/self/exe").string(),
       {"--gtest_also_run_disabled_tests", "--gtest_filter=DeviceHub.DISABLED_ProgramThatGetsKilled"}, env, {}},
      options, {});
  ASSERT_TRUE(program);
  ASSERT_TRUE(test::eventually([&] { return !read_file(dir / "hub.pid").empty(); }, 120s));
  const pid_t hub = std::stoi(read_file(dir / "hub.pid"));
  ASSERT_TRUE(test::process_alive(hub));
  program.value()->signal(SIGKILL);
  EXPECT_TRUE(test::eventually([&] { return !test::process_alive(hub); }));
}

}  // namespace
}  // namespace qc::device
