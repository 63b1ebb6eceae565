// The device tools end to end: a real claude thread of a headless workspace, told by the stub
// model, lists, opens, captures and closes an emulator of the stand-in hub through the MCP
// server; a child it delegates to lists the devices too.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <set>

#include <QtCore/QCoreApplication>

#include "device/device_module.h"
#include "device/host/agent_daemon.h"
#include "device/stand_in_hub/stand_in.h"
#include "support/event_pump.h"
#include "support/real_claude_workspace.h"
#include "support/scoped_env.h"
#include "support/stub_agents.h"
#include "support/stub_model_server.h"
#include "support/temp_tree.h"
#include "support/test_peers.h"

namespace qc {
namespace {

using agents::test::StubModelServer;
using agents::test::TempTree;
using json::Value;
using test::approve_pending;
using test::assistant_text;
using test::transcript;
namespace fs = std::filesystem;

Value tool(const std::string& name, Value input) {
  return {{"name", "mcp__quorline-code__" + name}, {"input", std::move(input)}};
}

struct ToolResult {
  std::string text;
  bool error = false;
};

// The results the agent sent back, in order, with the call's name found by its id.
std::vector<std::pair<std::string, ToolResult>> results(const StubModelServer& stub) {
  std::vector<std::pair<std::string, ToolResult>> out;
  std::set<std::string> seen;
  for (const auto& r : stub.requests()) {
    if (!r.contains("tool_results")) continue;
    for (const auto& t : r["tool_results"]) {
      const std::string id = t.contains("id") && t["id"].is_string() ? t["id"].get<std::string>() : "";
      if (!seen.insert(id).second) continue;
      out.push_back({id, ToolResult{t["text"].get<std::string>(), t["is_error"].get<bool>()}});
    }
  }
  return out;
}

const std::string* result_of(const std::vector<std::pair<std::string, ToolResult>>& all, const std::string& id,
                             bool* error = nullptr) {
  for (const auto& [i, r] : all)
    if (i == id) {
      if (error) *error = r.error;
      return &r.text;
    }
  return nullptr;
}

TEST(RealDeviceTools, ClaudeDrivesAnEmulatorAndItsChildListsDevices) {
  qc::test::Peer peer = qc::test::claude_peer();
  REQUIRE_PEER(peer, "Claude Rido");
  if (qc::test::node22_bin_dir().empty()) GTEST_SKIP() << "Node 22 is not installed";
  test::ensure_app();
  qc::test::StandIn stand_in;
  if (!stand_in.registry.has_agent_tools()) GTEST_SKIP() << "the agent device tools are not installed";
  qc::test::write_file(stand_in.script(),
                       R"({"devices":{"simulators":[],"emulators":[)"
                       R"({"id":"emulator-5554","name":"Pixel 8","version":"14","platform":"android","booted":true}]}})");
  TempTree tree;
  qc::test::ScopedEnv config("XDG_CONFIG_HOME", tree.dir("config").c_str());
  qc::test::ScopedEnv data("XDG_DATA_HOME", tree.dir("data").c_str());
  const std::string project = qc::test::git_project(tree);

  // The first copy's name is taken by a planted link; the second is free.
  const fs::path tmp = tree.dir("shots");
  const fs::path victim = tree.path("victim");
  qc::test::write_file(victim, "keep");
  fs::create_symlink(victim, tmp / "quorline-device-1700000000000.png");
  std::atomic<std::int64_t> clock{1700000000000};

  const Value parent_steps = Value::array({
      {{"tool_use", Value::array({tool("device_list", Value::object())})}},
      {{"tool_use", Value::array({tool("device_open", {{"platform", "android"}})})}},
      {{"tool_use", Value::array({tool("device_screenshot", Value::object())})}},
      {{"tool_use", Value::array({tool("device_screenshot", {{"deviceId", "emulator-5554"}, {"hostId", " local "}})})}},
      {{"tool_use", Value::array({tool("device_list", {{"hostId", "Local"}})})}},
      {{"tool_use", Value::array({tool("device_close", {{"deviceId", "emulator-5554"}})})}},
      {{"tool_use", Value::array({tool("delegate_task", {{"task", "List the devices for me."}, {"mode", "wait"},
                                                        {"timeoutMs", 240000}})})}},
      {{"text", "Done with the phone."}},
  });
  const Value script = {
      {"rules", Value::array({{{"marker", "Check the phone"}, {"steps", parent_steps}},
                              {{"marker", "List the devices for me"},
                               {"steps", Value::array({{{"tool_use", Value::array({tool("device_list", Value::object())})}},
                                                       {{"text", "The child saw the devices."}}})}}})}};
  tree.file("script.json", 0600, json::write_compact(script));
  StubModelServer stub(tree.path("requests.jsonl"), tree.path("script.json"));
  ASSERT_NE(stub.port(), 0) << stub.errors();

  qc::test::RealClaudeWorkspace rig(tree, qc::test::stub_claude(tree, peer.program, stub.url()));
  modules::ModuleHost& pool = rig.pool;
  // The device module as the program registers it, over the stand-in's host.
  DeviceModuleServices device_services;
  device_services.host = stand_in.services();
  device_services.agent_access_for = [](const std::string&) { return true; };
  device_services.place.temp_dir = [tmp] { return tmp; };
  device_services.place.now_ms = [&clock] { return clock.fetch_add(1); };
  pool.add(std::make_unique<DeviceModuleServices>(device_services));
  pool.add_module(std::make_unique<DeviceModule>());
  auto* device_host = pool.find<device::DeviceHost>();
  ASSERT_NE(device_host, nullptr);
  std::vector<device::HostEvent> heard;
  auto events = device_host->subscribe([&](std::vector<device::HostEvent>&& batch) {
    for (auto& e : batch)
      if (!std::holds_alternative<device::DeviceChanged>(e)) heard.push_back(std::move(e));
  });

  ASSERT_TRUE(rig.start(project));
  Workspace& workspace = rig.workspace();
  Session* parent = workspace.active();
  ASSERT_NE(parent, nullptr);
  Session* child = nullptr;
  const bool done = rig.run_until_reply("Check the phone now.", "Done with the phone.", 400000, child);
  ASSERT_TRUE(done) << "parent:\n" << transcript(*parent) << (child ? "child:\n" + transcript(*child) : "no child");

  // The calls' results, by the tool items of each thread in order.
  const auto all = results(stub);
  auto calls_of = [](const Session& s) {
    std::vector<const item::Tool*> out;
    for (const auto& i : s.items)
      if (const auto* t = i.as<item::Tool>()) out.push_back(t);
    return out;
  };
  // What the stub was sent back, else (the stub logs only a request's last message) what the
  // thread's tool item holds.
  const auto calls = calls_of(*parent);
  std::vector<std::string> texts;
  std::vector<bool> errors;
  for (const auto* t : calls) {
    bool error = false;
    const std::string* text = result_of(all, t->id, &error);
    texts.push_back(text ? *text : t->result ? std::string(t->result->view()) : "<no result>");
    errors.push_back(text ? error : t->state == ToolState::Error);
  }
  ASSERT_EQ(texts.size(), 7u) << transcript(*parent);
  std::string every;
  for (const auto& [id, r] : all) every += id + (r.error ? " (error) " : " ") + r.text.substr(0, 200) + "\n";
  SCOPED_TRACE(every);
  // device_list
  EXPECT_FALSE(errors[0]) << texts[0];
  EXPECT_NE(texts[0].find("\"emulator-5554\""), std::string::npos) << texts[0];
  // device_open: the launcher and the flags; the workspace heard of the device.
  EXPECT_FALSE(errors[1]) << texts[1];
  EXPECT_NE(texts[1].find("quickStart"), std::string::npos) << texts[1];
  EXPECT_NE(texts[1].find("--session"), std::string::npos) << texts[1];
  const fs::path wrapper = stand_in.data_dir() / "device" / "bin" / "agent-device";
  EXPECT_NE(texts[1].find(wrapper.string()), std::string::npos) << texts[1];
  bool opened = false;
  for (const auto& e : heard)
    if (const auto* o = std::get_if<device::DeviceOpened>(&e)) opened = opened || (o->thread_id == parent->id && o->device.id == "emulator-5554");
  EXPECT_TRUE(opened);
  // The first screenshot met the planted link: no copy, the link's target untouched.
  EXPECT_FALSE(errors[2]) << texts[2];
  EXPECT_NE(texts[2].find("\"savedTo\":null"), std::string::npos) << texts[2];
  EXPECT_NE(texts[2].find("\"mimeType\":\"image/png\""), std::string::npos) << texts[2];
  EXPECT_EQ(qc::test::read_file(victim), "keep");
  // The second made a private copy.
  EXPECT_FALSE(errors[3]) << texts[3];
  const fs::path copy = tmp / "quorline-device-1700000000001.png";
  EXPECT_NE(texts[3].find(copy.string()), std::string::npos) << texts[3];
  struct stat st{};
  ASSERT_EQ(::stat(copy.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  // "Local" is no host of this machine.
  EXPECT_TRUE(errors[4]);
  EXPECT_NE(texts[4].find("Device host Local is unavailable: Unknown host."), std::string::npos) << texts[4];
  // device_close
  EXPECT_FALSE(errors[5]) << texts[5];
  EXPECT_TRUE(device_host->sessions_for_thread(parent->id).empty());

  // The delegated child used a device tool of its own.
  ASSERT_NE(child, nullptr);
  const auto child_calls = calls_of(*child);
  ASSERT_FALSE(child_calls.empty()) << transcript(*child);
  bool child_error = true;
  const std::string* child_list = result_of(all, child_calls.front()->id, &child_error);
  ASSERT_NE(child_list, nullptr);
  EXPECT_FALSE(child_error) << *child_list;
  EXPECT_NE(child_list->find("\"emulator-5554\""), std::string::npos) << *child_list;
  EXPECT_NE(assistant_text(*parent).find("Done with the phone."), std::string::npos);

  // Deleting the child releases the devices it held, without powering them off.
  device_host->edit_state([&](device::State& s) {
    s.sessions.push_back(device::DeviceSession{child->id, "local", "emulator-5554", device::Platform::Android, "x"});
  });
  const std::string child_id = child->id;
  workspace.delete_thread(child);
  EXPECT_TRUE(test::pump_until([&] { return device_host->sessions_for_thread(child_id).empty(); }, 60000));
  for (const auto& line : stand_in.hub_requests()) EXPECT_EQ(line.find("shutdown"), std::string::npos) << line;

  workspace.quit();
  rig.jobs.wait_idle();
  device::stop_device_host(*device_host);
}

}  // namespace
}  // namespace qc
