// The Pi extension file: its content, how it is written (whole, private folder, only when it
// differs, once per process), and what it does when loaded, in node with a stand-in for Pi's
// extension API, against the real server.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <thread>

#include "agents/launch/agent_launch.h"
#include "json/json.h"
#include "mcp/mcp_services.h"
#include "mcp/mcp_test_support.h"
#include "mcp/pi_extension.h"
#include "mcp/program_tools.h"
#include "process/run_capture.h"
#include "support/temp_dir.h"
#include "text/white_space.h"

namespace qc::mcp {
namespace {

namespace fs = std::filesystem;
using qc::test::read_text;

mode_t mode_of(const fs::path& p) {
  struct stat st {};
  ::lstat(p.c_str(), &st);
  return st.st_mode & 07777;
}

process::CaptureResult run_node(std::vector<std::string> args, const process::Environment& env = {}) {
  process::Command c;
  c.program = "/usr/bin/node";
  c.args = std::move(args);
  c.env = env;
  c.env.set("PATH", "/usr/bin:/bin");
  std::optional<Result<process::CaptureResult>> result;
  std::thread runner([&] { result = process::run_capture(c, std::nullopt, "node"); });
  test::pump_until([&] { return result.has_value(); }, 60000);
  runner.join();
  EXPECT_TRUE(*result);
  return *result ? **result : process::CaptureResult{};
}

TEST(PiExtension, ContentIsValidJavaScriptWithEveryPlaceholderFilled) {
  const std::string content = pi_extension_content(test::program_tools());
  EXPECT_TRUE(
      content.starts_with("// Written by Quorline Rido, which loads it into the Pi agents it runs.\n"
                          "// Changes are overwritten.\n"));
  for (const char* placeholder : {"__URL_ENV__", "__TOKEN_ENV__", "__TOOL_NAMES__"})
    EXPECT_EQ(content.find(placeholder), std::string::npos) << placeholder;
  EXPECT_NE(content.find("process.env.QUORLINE_CODE_MCP_URL"), std::string::npos);
  EXPECT_NE(content.find("process.env.QUORLINE_CODE_MCP_TOKEN"), std::string::npos);
  EXPECT_NE(content.find(R"(new Set(["delegate_task","task_status","task_cancel","orchestrator_capabilities",)"
                         R"("device_list","device_open","device_screenshot","device_close"]))"),
            std::string::npos);
  qc::test::TempDir dir;
  const fs::path file = dir.path() / "quorline-code.js";
  qc::test::write_text(file, content);
  auto checked = run_node({"--check", file.string()});
  EXPECT_TRUE(checked.status.success()) << checked.output;
}

TEST(PiExtension, WrittenWholeIntoAPrivateFolderOnlyWhenItDiffers) {
  qc::test::TempDir dir;
  const fs::path data = dir.path() / "data" / "quorline-code";
  auto path = write_pi_extension(data, test::program_tools());
  ASSERT_TRUE(path);
  EXPECT_EQ(*path, data / "pi" / "quorline-code.js");
  EXPECT_EQ(read_text(*path), pi_extension_content(test::program_tools()));
  EXPECT_EQ(mode_of(data / "pi"), 0700u);
  EXPECT_EQ(std::distance(fs::directory_iterator(data / "pi"), fs::directory_iterator()), 1)
      << "a temporary file stayed";

  // An up-to-date file is left alone.
  const auto old_time = fs::file_time_type::clock::now() - std::chrono::hours(1);
  fs::last_write_time(*path, old_time);
  ASSERT_TRUE(write_pi_extension(data, test::program_tools()));
  EXPECT_EQ(fs::last_write_time(*path), old_time);

  // A changed one is replaced by a new file, not written through.
  qc::test::write_text(*path, "// edited by hand\n");
  struct stat before {};
  ::stat(path->c_str(), &before);
  ASSERT_TRUE(write_pi_extension(data, test::program_tools()));
  EXPECT_EQ(read_text(*path), pi_extension_content(test::program_tools()));
  struct stat after {};
  ::stat(path->c_str(), &after);
  EXPECT_NE(before.st_ino, after.st_ino);

  // A folder that is too open is closed; a folder that is a link is refused.
  ::chmod((data / "pi").c_str(), 0755);
  ASSERT_TRUE(write_pi_extension(data, test::program_tools()));
  EXPECT_EQ(mode_of(data / "pi"), 0700u);
  const fs::path other = dir.path() / "other";
  fs::create_directories(other / "elsewhere");
  fs::create_directory_symlink(other / "elsewhere", other / "pi");
  EXPECT_FALSE(write_pi_extension(other, test::program_tools()));
  EXPECT_FALSE(fs::exists(other / "elsewhere" / "quorline-code.js"));
}

TEST(PiExtension, MadeOncePerProcessAndAbsentWithoutADataFolder) {
  test::app();
  qc::test::TempDir dir;
  int asked = 0;
  McpServices services({.data_dir = [&]() -> std::optional<fs::path> {
    ++asked;
    return dir.path();
  }});
  auto first = services.pi_extension_path();
  ASSERT_TRUE(first);
  fs::remove(*first);
  EXPECT_EQ(services.pi_extension_path(), first);
  EXPECT_FALSE(fs::exists(*first)) << "the second launch touched the disk";
  EXPECT_EQ(asked, 1);

  McpServices nowhere({.data_dir = [] { return std::optional<fs::path>(); }});
  EXPECT_FALSE(nowhere.pi_extension_path());
}

TEST(PiExtension, WithoutAnEndpointItRegistersNothingYetSwitchesOtherSubagentToolsOff) {
  qc::test::TempDir dir;
  const fs::path file = dir.path() / "quorline-code.mjs";
  qc::test::write_text(file, pi_extension_content(test::program_tools()));
  process::Environment env;
  env.set("QUORLINE_CODE_MCP_URL", "http://127.0.0.1:1/mcp");  // nothing may be sent here
  env.set("QUORLINE_CODE_MCP_TOKEN", "");
  auto run = run_node({test::source_dir() + "/tests/mcp/pi_extension_driver.mjs", file.string()}, env);
  ASSERT_TRUE(run.status.success()) << run.output;
  auto out = json::read(text::trim(run.output));
  ASSERT_TRUE(out) << run.output;
  EXPECT_EQ(json::write_compact((*out.value)["registered"]), "[]");
  EXPECT_EQ(json::write_compact((*out.value)["active"]), R"(["read","bash","delegate_task","taskmaster"])");
  EXPECT_EQ((*out.value)["prompt"], "BASE");
}

TEST(PiExtension, LoadedAgainstTheServerItRegistersTheThreadsToolsAndForwardsCalls) {
  test::app();
  qc::test::TempDir dir;
  McpServices services({.data_dir = [&] { return std::optional<fs::path>(dir.path()); }});
  test::add_program_tools(services.tools());
  std::vector<std::string> seen;
  services.tool_calls().set_handler([&](ToolCallRequest r) {
    seen.push_back(r.thread + " " + r.name + " " + json::write_compact(r.arguments));
    r.reply.answer(*json::read(R"({"taskId":"t-9","status":"completed"})").value);
  });
  ASSERT_TRUE(services.set_thread_tools("pi-thread", test::groups(true, false)));
  auto endpoint = services.endpoint_for_thread("pi-thread");
  ASSERT_TRUE(endpoint);
  auto path = services.pi_extension_path();
  ASSERT_TRUE(path);
  const fs::path module = dir.path() / "quorline-code.mjs";
  fs::copy_file(*path, module);
  process::Environment env;
  env.set("QUORLINE_CODE_MCP_URL", endpoint->url);
  env.set("QUORLINE_CODE_MCP_TOKEN", endpoint->token);
  auto run = run_node({test::source_dir() + "/tests/mcp/pi_extension_driver.mjs", module.string(), "task_status",
                       R"({"taskId":"t-9"})"},
                      env);
  ASSERT_TRUE(run.status.success()) << run.output;
  auto parsed = json::read(text::trim(run.output));
  ASSERT_TRUE(parsed) << run.output;
  const json::Value& out = *parsed.value;
  ASSERT_EQ(out["registered"].size(), 4u) << run.output;
  EXPECT_EQ(out["registered"][1]["name"], "task_status");
  EXPECT_EQ(out["registered"][1]["label"], "Get a task's status");
  EXPECT_EQ(json::write_compact(out["registered"][0]["parameters"]),
            json::write_compact(test::catalogue(true, false)[0]["inputSchema"]));
  EXPECT_EQ(out["prompt"], "BASE\n\n" + test::sections(true, false));
  EXPECT_EQ(json::write_compact(out["result"]["details"]), R"({"taskId":"t-9","status":"completed"})");
  EXPECT_EQ(out["result"]["content"][0]["text"], "{\n  \"taskId\": \"t-9\",\n  \"status\": \"completed\"\n}");
  EXPECT_EQ(seen, (std::vector<std::string>{R"(pi-thread task_status {"taskId":"t-9"})"}));
}

TEST(McpServicesWiring, TheLaunchGetsTheEndpointOnlyThroughItsHooks) {
  test::app();
  qc::test::TempDir dir;
  McpServices services({.data_dir = [&] { return std::optional<fs::path>(dir.path()); }});
  test::add_program_tools(services.tools());
  agents::LaunchServices launch_services;
  launch_services.environment = process::Environment();
  launch_services.environment.set("PATH", "/usr/bin:/bin");
  services.wire(launch_services);

  agents::LaunchRequest claude;
  claude.instance.id = "claude";
  claude.instance.kind = Provider::Claude;
  claude.instance.binary = "/bin/true";
  claude.thread_id = "thread-c";
  claude.tool_groups = test::groups(true, false);
  auto plan = agents::plan_launch(claude, launch_services);
  ASSERT_TRUE(plan) << plan.error().text();
  const auto token = services.endpoint_for_thread("thread-c")->token;
  ASSERT_TRUE(plan->mcp_config);
  EXPECT_NE(plan->mcp_config->find("Bearer " + token), std::string::npos);
  for (const auto& arg : plan->command.args) EXPECT_EQ(arg.find(token), std::string::npos) << arg;
  EXPECT_EQ(services.thread_tools("thread-c"), test::groups(true, false));

  agents::LaunchRequest pi = claude;
  pi.instance.kind = Provider::Pi;
  pi.thread_id = "thread-p";
  pi.tool_groups = test::groups(false, true);
  auto pi_plan = agents::plan_launch(pi, launch_services);
  ASSERT_TRUE(pi_plan) << pi_plan.error().text();
  const auto& args = pi_plan->command.args;
  auto ext = std::find(args.begin(), args.end(), "--extension");
  ASSERT_NE(ext, args.end());
  EXPECT_EQ(*std::next(ext), (dir.path() / "pi" / "quorline-code.js").string());
  EXPECT_EQ(pi_plan->command.env.get("QUORLINE_CODE_MCP_TOKEN"), services.endpoint_for_thread("thread-p")->token);
  EXPECT_EQ(services.thread_tools("thread-p"), test::groups(false, true));
}

TEST(McpServicesWiring, WithoutAServerAgentsStartWithoutEndpointAndNothingIsRetried) {
  test::app();
  int tried = 0;
  McpServices services({.server = {.new_token = [&] {
                          ++tried;
                          return std::optional<std::string>();
                        }}});
  test::add_program_tools(services.tools());
  agents::LaunchServices launch_services;
  launch_services.environment = process::Environment();
  launch_services.environment.set("PATH", "/usr/bin:/bin");
  services.wire(launch_services);
  agents::LaunchRequest claude;
  claude.instance.id = "claude";
  claude.instance.kind = Provider::Claude;
  claude.instance.binary = "/bin/true";
  claude.thread_id = "thread-c";
  claude.tool_groups = test::groups(true, false);
  for (int launch = 0; launch < 2; ++launch) {
    auto plan = agents::plan_launch(claude, launch_services);
    ASSERT_TRUE(plan) << plan.error().text();
    EXPECT_FALSE(plan->mcp_config);
    EXPECT_EQ(std::find(plan->command.args.begin(), plan->command.args.end(), "--mcp-config"),
              plan->command.args.end());
  }
  EXPECT_EQ(services.server(), nullptr);
  EXPECT_FALSE(services.endpoint_for_thread("thread-c"));
  EXPECT_EQ(services.thread_tools("thread-c"), test::groups(false, false));
  EXPECT_EQ(tried, 1);
}

}  // namespace
}  // namespace qc::mcp
