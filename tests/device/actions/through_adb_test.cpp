// The actions and detail reads through Debian's real adb and a private adb server, against the
// scripted emulator (tests/device/scripted_emulator): an adbd whose shell is /bin/sh with recording
// device programs, and a console. xcrun is a recording script.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "device/actions/device_action_run.h"
#include "device/actions/device_detail_read.h"
#include "device/host/sdk/sdk_sandbox.h"
#include "process/child_process.h"

namespace qc::device {
namespace {

using namespace std::chrono_literals;
using namespace action;

constexpr const char* kDebianAdb = "/usr/lib/android-sdk/platform-tools/adb";

int free_port() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t length = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length);
  close(fd);
  return ntohs(addr.sin_port);
}

std::string read_file(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class ThroughAdb : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!std::filesystem::is_regular_file(kDebianAdb)) return;
    box_ = new testing::SdkSandbox();
    box_->link("sdk/platform-tools/adb", kDebianAdb);
    box_->file("sdk/emulator/emulator", "#!/bin/sh\necho \"$@\" >> \"" + box_->path("log/emulator.log") + "\"\n");
    box_->file("bin/xcrun", "#!/bin/sh\nlog=\"" + box_->path("log/xcrun.log") +
                                "\"\nline=xcrun\nfor a in \"$@\"; do line=\"$line\t$a\"; done\n"
                                "printf '%s\\n' \"$line\" >> \"$log\"\n"
                                "if [ \"$4\" = push ] || [ \"$2\" = push ]; then cat >> \"$log\"; echo >> \"$log\"; fi\n");
    std::filesystem::create_directories(box_->path("home"));
    std::filesystem::create_directories(box_->path("log"));
    // A private adb server: neither the machine's own adb nor another test meets it.
    setenv("HOME", box_->path("home").c_str(), 1);
    setenv("ANDROID_HOME", box_->path("sdk").c_str(), 1);
    setenv("ANDROID_ADB_SERVER_PORT", std::to_string(free_port()).c_str(), 1);
    setenv("PATH", (box_->path("bin") + ":/usr/bin:/bin").c_str(), 1);
    unsetenv("ANDROID_SDK_ROOT");
    unsetenv("ANDROID_SERIAL");
    started_ = run_tool("adb", {"start-server"}, 120s);
    if (started_.code != 0) return;

    process::Command command{"python3",
                             {std::string(QC_SCRIPTED_EMULATOR_DIR) + "/scripted_emulator.py", "--adb-server-port",
                              getenv("ANDROID_ADB_SERVER_PORT"), "--bin", std::string(QC_SCRIPTED_EMULATOR_DIR) + "/bin",
                              "--log", box_->path("log")},
                             process::Environment::current(), ""};
    process::OutputHandlers handlers;
    handlers.on_stdout = [](std::string&& line) {
      std::lock_guard lock(mu_);
      if (line.starts_with("console ")) serial_ = "emulator-" + line.substr(8);
      cv_.notify_all();
      return true;
    };
    process::SpawnOptions options;
    options.thread_prefix = "emu";
    auto child = process::ChildProcess::spawn(command, options, std::move(handlers));
    if (!child) return;
    emulator_ = std::move(*child).release();
    std::unique_lock lock(mu_);
    cv_.wait_for(lock, 120s, [] { return !serial_.empty(); });
  }

  static void TearDownTestSuite() {
    if (!box_) return;
    run_tool("adb", {"kill-server"}, 60s);
    delete emulator_;  // kills its process group
    emulator_ = nullptr;
    delete box_;
    box_ = nullptr;
  }

  void SetUp() override {
    if (!std::filesystem::is_regular_file(kDebianAdb)) GTEST_SKIP() << "Debian's adb is not installed";
    ASSERT_EQ(started_.code, 0) << started_.err;
    ASSERT_FALSE(serial_.empty()) << "the scripted emulator did not start";
    // The server connects to the emulator on its own time; wait for it as long as a loaded machine needs.
    const auto until = std::chrono::steady_clock::now() + 120s;
    while (run_tool("adb", {"-s", serial_, "get-state"}, 30s).out != "device\n") {
      ASSERT_LT(std::chrono::steady_clock::now(), until) << "adb never saw " << serial_;
      std::this_thread::sleep_for(100ms);
    }
    std::filesystem::remove(box_->path("log/commands.log"));
    std::filesystem::remove(box_->path("log/console.log"));
    std::filesystem::remove(box_->path("log/xcrun.log"));
  }

  std::string log(const char* name) const { return read_file(box_->path(std::string("log/") + name)); }

  static inline testing::SdkSandbox* box_ = nullptr;
  static inline process::ChildProcess* emulator_ = nullptr;
  static inline ToolRun started_;
  static inline std::mutex mu_;
  static inline std::condition_variable cv_;
  static inline std::string serial_;
};

TEST_F(ThroughAdb, EveryAndroidRowReachesTheDevicesPrograms) {
  const DeviceCommands commands{};
  struct Case {
    Action action;
    std::string commands;  // the device programs' argument lists, tab separated
    std::string console;   // what the emulator console got
  };
  const Case cases[] = {
      {{SetAppearance{true}}, "cmd\tuimode\tnight\tyes\n", ""},
      {{SetTextSize{TextSize::Small}}, "settings\tput\tsystem\tfont_scale\t0.85\n", ""},
      {{SetToggle{DeviceToggle::ReduceMotion, true}},
       "settings\tput\tglobal\tanimator_duration_scale\t0\nsettings\tput\tglobal\ttransition_animation_scale\t0\n"
       "settings\tput\tglobal\twindow_animation_scale\t0\n",
       ""},
      {{SetToggle{DeviceToggle::NetworkEnabled, true}}, "svc\twifi\tenable\nsvc\tdata\tenable\n", ""},
      {{SetOrientation{Orientation::LandscapeLeft}},
       "settings\tput\tsystem\taccelerometer_rotation\t1\ncmd\twindow\tuser-rotation\tfree\n",
       "sensor set acceleration 9.81:0:0\n"},
      {{SetLocation{48.8566, -2.0}}, "", "geo fix -2 48.8566\n"},
      {{SetPermission{"com.ex'ample", "contacts", "grant"}},
       "pm\tgrant\tcom.ex'ample\tandroid.permission.READ_CONTACTS\npm\tgrant\tcom.ex'ample\tandroid.permission.WRITE_CONTACTS\n",
       ""},
      {{OpenUrl{"https://x.test/?a=1&b=2;touch pwned;c='q'"}},
       "am\tstart\t-a\tandroid.intent.action.VIEW\t-d\thttps://x.test/?a=1&b=2;touch pwned;c='q'\n", ""},
      {{LaunchApp{"com.example.app"}}, "monkey\t-p\tcom.example.app\t-c\tandroid.intent.category.LAUNCHER\t1\n", ""},
      {{TerminateApp{"com.example.app"}}, "am\tforce-stop\tcom.example.app\n", ""},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(box_->path("log/commands.log"));
    std::filesystem::remove(box_->path("log/console.log"));
    const auto result = run_device_action(commands, Platform::Android, serial_, c.action);
    ASSERT_TRUE(result) << c.action.tag() << ": " << result.error().text();
    EXPECT_EQ(log("commands.log"), c.commands) << c.action.tag();
    EXPECT_EQ(log("console.log"), c.console) << c.action.tag();
  }
  EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST_F(ThroughAdb, SettingsWrittenReadBack) {
  const DeviceCommands commands{};
  for (const Action& a : std::initializer_list<Action>{{SetAppearance{true}},
                                                       {SetTextSize{TextSize::Large}},
                                                       {SetToggle{DeviceToggle::ReduceMotion, true}}})
    ASSERT_TRUE(run_device_action(commands, Platform::Android, serial_, a)) << a.tag();
  Detail expected;
  expected.settings.dark = true;
  expected.settings.text_size = TextSize::Large;
  expected.settings.reduce_motion = true;
  expected.foreground = ForegroundApp{"com.android.settings"};  // wifi_on was never set: "null", absent
  EXPECT_EQ(read_device_detail(commands, Platform::Android, serial_), expected);

  ASSERT_TRUE(run_device_action(commands, Platform::Android, serial_, {SetTextSize{TextSize::ExtraLarge}}));
  ASSERT_TRUE(run_device_action(commands, Platform::Android, serial_, {SetToggle{DeviceToggle::ReduceMotion, false}}));
  ASSERT_TRUE(run_device_action(commands, Platform::Android, serial_, {SetAppearance{false}}));
  const Detail after = read_device_detail(commands, Platform::Android, serial_);
  EXPECT_EQ(after.settings.text_size, TextSize::ExtraLarge);
  EXPECT_EQ(after.settings.reduce_motion, false);
  EXPECT_EQ(after.settings.dark, false);
}

TEST_F(ThroughAdb, FailingHangingAndMissingPrograms) {
  const DeviceCommands commands{};
  // The device program's exit code and standard error come back through adb's shell protocol.
  auto failed = run_adb_shell(commands, serial_, {"settings", "frob"}, "setting");
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().text(), "Device setting failed: The device command failed (exit code 2).\nusage: settings put|get");

  const auto started = std::chrono::steady_clock::now();
  auto hang = run_tool("adb", {"-s", serial_, "shell", "sleep 60"}, 2s);
  EXPECT_EQ(hang.code, kToolTimedOut);
  EXPECT_LT(std::chrono::steady_clock::now() - started, 50s);

  // No xcrun on PATH.
  const std::string path = getenv("PATH");
  setenv("PATH", "/usr/bin:/bin", 1);
  auto missing = run_device_action(commands, Platform::Ios, "U", {LaunchApp{"com.a"}});
  setenv("PATH", path.c_str(), 1);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().text(), "Device launch failed: The device command failed (exit code 127).\nNo such file or directory");
}

TEST_F(ThroughAdb, SimulatorRowsThroughTheRecordingXcrun) {
  const DeviceCommands commands{};
  struct Case {
    Action action;
    std::string logged;
  };
  const Case cases[] = {
      {{SetAppearance{false}}, "xcrun\tsimctl\tui\tU-1\tappearance\tlight\n"},
      {{SetLocation{48.8566, 2.3522}}, "xcrun\tsimctl\tlocation\tU-1\tset\t48.8566,2.3522\n"},
      {{OpenUrl{"myapp://x?a=1&b=2;c"}}, "xcrun\tsimctl\topenurl\tU-1\tmyapp://x?a=1&b=2;c\n"},
      {{SendPush{"com.a", "say \"hi\"\nnow"}},
       "xcrun\tsimctl\tpush\tU-1\tcom.a\t-\n{\"aps\":{\"alert\":\"say \\\"hi\\\"\\nnow\"}}\n"},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(box_->path("log/xcrun.log"));
    const auto result = run_device_action(commands, Platform::Ios, "U-1", c.action);
    ASSERT_TRUE(result) << c.action.tag() << ": " << result.error().text();
    EXPECT_EQ(log("xcrun.log"), c.logged) << c.action.tag();
  }
}

}  // namespace
}  // namespace qc::device
