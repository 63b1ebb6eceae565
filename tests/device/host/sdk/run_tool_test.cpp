#include "device/host/sdk/run_tool.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "device/host/sdk/sdk_sandbox.h"
#include "process/program_path.h"

namespace qc::device {
namespace {

using namespace std::chrono_literals;
using testing::SdkSandbox;

std::string line_of(const std::string& text, const std::string& key) {
  const auto at = text.find("\n" + key + "=");
  if (at == std::string::npos) return "<unset>";
  const auto start = at + key.size() + 2;
  return text.substr(start, text.find('\n', start) - start);
}

TEST(RunTool, Codes) {
  SdkSandbox box;
  const auto env = box.env();
  auto missing = run_tool(box.path("no-such-program"), {}, 10s, std::nullopt, env);
  EXPECT_EQ(missing.code, kToolNotStarted);
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(missing.err, "No such file or directory");
  auto missing_by_name = run_tool("qc-no-such-program", {}, 10s, std::nullopt, env);
  EXPECT_EQ(missing_by_name.code, kToolNotStarted);

  const auto started = std::chrono::steady_clock::now();
  auto hang = run_tool("sh", {"-c", "echo before; exec sleep 60"}, 500ms, std::nullopt, env);
  const auto took = std::chrono::steady_clock::now() - started;
  EXPECT_EQ(hang.code, kToolTimedOut);
  EXPECT_EQ(hang.out, "before\n");
  EXPECT_GE(took, 500ms);
  EXPECT_LT(took, 30s);  // shortly after the limit, on a loaded machine too

  struct Case {
    const char* script;
    int code;
    std::string out;
    std::string err;
  };
  const Case cases[] = {
      {"echo out; echo err >&2; exit 3", 3, "out\n", "err\n"},
      {"kill -TERM $$", 1, "", ""},
      {"cat", 0, "typed\n", ""},
  };
  for (const auto& c : cases) {
    auto run = run_tool("sh", {"-c", c.script}, 30s, std::string("typed\n"), env);
    EXPECT_EQ(run.code, c.code) << c.script;
    EXPECT_EQ(run.out, c.out) << c.script;
    EXPECT_EQ(run.err, c.err) << c.script;
  }
  // Without data, standard input is the null device.
  EXPECT_EQ(run_tool("cat", {}, 30s, std::nullopt, env).out, "");
}

TEST(RunTool, ChildrensEnvironmentAndTheSdksPrograms) {
  SdkSandbox box;
  box.file("sdk/platform-tools/adb", "#!/bin/sh\necho sdk-adb \"$@\"\n");
  box.file("sdk/emulator/emulator", "#!/bin/sh\necho sdk-emulator\n");
  auto env = box.env();
  env.set("ANDROID_SDK_ROOT", box.path("sdk"));
  env.set("KEEP", "kept");
  env.unset("XDG_RUNTIME_DIR");

  auto adb = run_tool("adb", {"devices", "-l"}, 30s, std::nullopt, env);
  EXPECT_EQ(adb.out, "sdk-adb devices -l\n");
  EXPECT_EQ(run_tool("emulator", {}, 30s, std::nullopt, env).out, "sdk-emulator\n");

  auto shown = run_tool("env", {}, 30s, std::nullopt, env);
  ASSERT_EQ(shown.code, 0) << shown.err;
  const std::string out = "\n" + shown.out;
  std::string path = box.path("sdk/platform-tools") + ":" + box.path("sdk/emulator") + ":";
  if (auto node = process::find_program("node", "/usr/local/bin:/usr/bin:/bin"))
    path += std::filesystem::path(*node).parent_path().string() + ":";
  path += "/usr/local/bin:/usr/bin:/bin";
  EXPECT_EQ(line_of(out, "PATH"), path);
  EXPECT_EQ(line_of(out, "ANDROID_HOME"), box.path("sdk"));
  EXPECT_EQ(line_of(out, "FORCE_COLOR"), "0");
  EXPECT_EQ(line_of(out, "NO_COLOR"), "1");
  EXPECT_EQ(line_of(out, "KEEP"), "kept");
  const std::string runtime = "/run/user/" + std::to_string(getuid());
  EXPECT_EQ(line_of(out, "XDG_RUNTIME_DIR"), std::filesystem::is_directory(runtime) ? runtime : "<unset>");

  env.set("XDG_RUNTIME_DIR", "");
  EXPECT_EQ(line_of("\n" + run_tool("env", {}, 30s, std::nullopt, env).out, "XDG_RUNTIME_DIR"), "");
}

}  // namespace
}  // namespace qc::device
