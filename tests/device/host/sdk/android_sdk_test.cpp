#include "device/host/sdk/android_sdk.h"

#include <gtest/gtest.h>

#include <fstream>

#include "device/host/sdk/sdk_sandbox.h"

namespace qc::device {
namespace {

using testing::SdkSandbox;

TEST(AndroidSdk, LayoutsToReasons) {
  const std::string ios = "iOS Simulators need macOS with Xcode.";
  struct Case {
    const char* what;
    std::vector<const char*> files;
    std::string reason;  // {root} stands for the SDK's root
  };
  const Case cases[] = {
      {"nothing", {}, "Android SDK Platform-Tools are missing from {root}. Install them in Android Studio's SDK Manager."},
      {"adb only", {"platform-tools/adb"},
       "Android Emulator is missing from {root}. Install it in Android Studio's SDK Manager."},
      {"no avdmanager", {"platform-tools/adb", "emulator/emulator"},
       "Android SDK Command-line Tools (latest) are missing from {root}. Install them in Android Studio's SDK Manager."},
      {"legacy avdmanager", {"platform-tools/adb", "emulator/emulator", "tools/bin/avdmanager"},
       "The Android SDK command-line tools in {root} appear to be an older, unsupported version. Install Android SDK "
       "Command-line Tools (latest) in Android Studio's SDK Manager under SDK Tools."},
      {"both avdmanagers", {"platform-tools/adb", "emulator/emulator", "tools/bin/avdmanager", "cmdline-tools/latest/bin/avdmanager"}, ""},
      {"emulator without adb", {"emulator/emulator", "cmdline-tools/latest/bin/avdmanager"},
       "Android SDK Platform-Tools are missing from {root}. Install them in Android Studio's SDK Manager."},
  };
  for (const auto& c : cases) {
    SdkSandbox box;
    for (const char* f : c.files) box.file(std::string("sdk/") + f);
    auto env = box.env();
    env.set("ANDROID_HOME", "  " + box.path("sdk") + "\t");
    const auto sdk = find_android_sdk(env);
    ASSERT_TRUE(sdk) << c.what;
    EXPECT_EQ(sdk->root, box.path("sdk")) << c.what;
    std::string expected = c.reason;
    if (auto at = expected.find("{root}"); at != std::string::npos) expected.replace(at, 6, box.path("sdk"));
    EXPECT_EQ(platform_unavailable_reason(Platform::Android, sdk).value_or(""), expected) << c.what;
    EXPECT_EQ(platform_unavailable_reason(Platform::Ios, sdk), ios);
  }
  EXPECT_EQ(platform_unavailable_reason(Platform::Android, std::nullopt),
            "Android SDK was not found. Install it with Android Studio or set ANDROID_HOME to your SDK directory.");
}

TEST(AndroidSdk, WhereTheRootIsLookedFor) {
  SdkSandbox box;
  box.file("home/Android/Sdk/emulator/emulator");
  box.file("home2/Library/Android/sdk/platform-tools/adb");
  box.file("home2/Android/Sdk/platform-tools/adb");
  box.file("elsewhere/platform-tools/adb");
  box.link("bin/adb", box.path("elsewhere/platform-tools/adb"));
  box.file("lonely/adb");  // an adb outside any SDK: its folder's parent has neither file

  struct Case {
    const char* what;
    std::vector<std::pair<const char*, std::string>> vars;
    std::optional<std::string> root;
  };
  const Case cases[] = {
      {"named, though missing", {{"ANDROID_HOME", " /opt/sdk "}}, "/opt/sdk"},
      {"blank home, sdk root", {{"ANDROID_HOME", "   "}, {"ANDROID_SDK_ROOT", "/opt/other"}}, "/opt/other"},
      {"home's Android/Sdk", {{"HOME", box.path("home")}}, box.path("home/Android/Sdk")},
      {"Library first", {{"HOME", box.path("home2")}}, box.path("home2/Library/Android/sdk")},
      {"adb on PATH through a link", {{"HOME", box.path("nohome")}, {"PATH", box.path("lonely") + ":" + box.path("bin")}},
       box.path("elsewhere")},
      {"Debian's adb", {{"HOME", box.path("nohome")}, {"PATH", "/nonexistent:/usr/bin"}}, "/usr/lib/android-sdk"},
      {"none", {{"HOME", box.path("nohome")}, {"PATH", box.path("lonely")}}, std::nullopt},
  };
  for (const auto& c : cases) {
    process::Environment env;
    for (const auto& [k, v] : c.vars) env.set(k, v);
    const auto sdk = find_android_sdk(env);
    EXPECT_EQ(sdk ? std::optional(sdk->root.string()) : std::nullopt, c.root) << c.what;
  }
  const auto missing = find_android_sdk(process::Environment::from_entries({"ANDROID_HOME=/opt/sdk"}));
  ASSERT_TRUE(missing);
  EXPECT_EQ(*missing, AndroidSdk{"/opt/sdk"});
}

// Debian's package `adb`: /usr/lib/android-sdk with platform-tools only.
TEST(AndroidSdk, DebiansAdbPackage) {
  const auto sdk = find_android_sdk(process::Environment::from_entries({"HOME=/nonexistent", "PATH=/usr/bin"}));
  ASSERT_TRUE(sdk) << "Debian's adb is not installed (scripts/install-deps.sh)";
  EXPECT_EQ(*sdk, (AndroidSdk{"/usr/lib/android-sdk", true, false, false, false}));
  EXPECT_EQ(platform_unavailable_reason(Platform::Android, sdk),
            "Android Emulator is missing from /usr/lib/android-sdk. Install it in Android Studio's SDK Manager.");
}

}  // namespace
}  // namespace qc::device
