#include "device/actions/device_action_run.h"

#include <gtest/gtest.h>

#include <limits>

namespace qc::device {
namespace {

using namespace action;

// Records each command line ("adb -s e shell …") and answers from a script of exit codes.
struct Recorder {
  std::vector<std::string> lines;
  std::vector<std::string> inputs;
  std::vector<int> codes;  // by command, 0 past the end
  DeviceCommands commands(HubHelpers helpers = {}) {
    return {std::move(helpers), [this](std::string_view program, const std::vector<std::string>& args,
                                       std::chrono::milliseconds limit, std::optional<std::string> input) {
              EXPECT_EQ(limit, kDeviceCommandLimit);
              std::string line(program);
              for (const auto& a : args) line += " " + a;
              lines.push_back(line);
              inputs.push_back(input.value_or("<none>"));
              const std::size_t n = lines.size() - 1;
              return ToolRun{"", "", n < codes.size() ? codes[n] : 0};
            }};
  }
};

const HubHelpers kHelpers{"/opt/node/bin/node", "/hub/vendor/serve-sim/dist/simax/serve-sim-ax-settings",
                          "/hub/vendor/serve-sim/dist/serve-sim.js"};

TEST(DeviceActionRun, EveryRowsCommandLines) {
  const std::string ax = "xcrun simctl spawn U /hub/vendor/serve-sim/dist/simax/serve-sim-ax-settings";
  struct Case {
    Platform platform;
    const char* device;
    Action action;
    std::vector<std::string> lines;
    std::string error;  // empty: success
  };
  const Platform A = Platform::Android;
  const Platform I = Platform::Ios;
  const Case cases[] = {
      {A, "emulator-5554", {SetAppearance{true}}, {"adb -s emulator-5554 shell cmd uimode night yes"}, ""},
      {I, "U", {SetAppearance{true}}, {"xcrun simctl ui U appearance dark"}, ""},
      {A, "e", {SetTextSize{TextSize::Large}}, {"adb -s e shell settings put system font_scale 1.15"}, ""},
      {I, "U", {SetTextSize{TextSize::ExtraLarge}}, {"xcrun simctl ui U content_size accessibility-large"}, ""},
      {A, "e", {SetToggle{DeviceToggle::ReduceMotion, true}},
       {"adb -s e shell settings put global animator_duration_scale 0",
        "adb -s e shell settings put global transition_animation_scale 0",
        "adb -s e shell settings put global window_animation_scale 0"}, ""},
      {A, "e", {SetToggle{DeviceToggle::ReduceMotion, false}},
       {"adb -s e shell settings put global animator_duration_scale 1",
        "adb -s e shell settings put global transition_animation_scale 1",
        "adb -s e shell settings put global window_animation_scale 1"}, ""},
      {A, "e", {SetToggle{DeviceToggle::NetworkEnabled, false}},
       {"adb -s e shell svc wifi disable", "adb -s e shell svc data disable"}, ""},
      {A, "e", {SetToggle{DeviceToggle::VoiceOver, true}}, {}, "Device setting is not supported on android."},
      {I, "U", {SetToggle{DeviceToggle::IncreaseContrast, true}}, {"xcrun simctl ui U increase_contrast enabled"}, ""},
      {I, "U", {SetToggle{DeviceToggle::VoiceOver, false}}, {ax + " set voiceover off"}, ""},
      {I, "U", {SetToggle{DeviceToggle::ReduceMotion, true}}, {ax + " set reduce-motion on"}, ""},
      {I, "U", {SetToggle{DeviceToggle::NetworkEnabled, true}}, {}, "Device setting is not supported on ios."},
      {I, "U", {SetLiquidGlass{true}}, {ax + " set liquid-glass tinted"}, ""},
      {A, "e", {SetLiquidGlass{true}}, {}, "Device Liquid Glass is not supported on android."},
      {I, "U", {SetColorFilter{ColorFilter::GreenRed}}, {ax + " set color-filter green-red"}, ""},
      {A, "e", {SetColorFilter{ColorFilter::None}}, {}, "Device color filter is not supported on android."},
      {A, "emulator-5554", {SetOrientation{Orientation::LandscapeLeft}},
       {"adb -s emulator-5554 shell settings put system accelerometer_rotation 1",
        "adb -s emulator-5554 shell cmd window user-rotation free",
        "adb -s emulator-5554 emu sensor set acceleration 9.81:0:0"}, ""},
      {A, "R58M123", {SetOrientation{Orientation::LandscapeLeft}}, {"adb -s R58M123 shell cmd window user-rotation lock 1"}, ""},
      {A, "emulator", {SetOrientation{Orientation::LandscapeRight}}, {"adb -s emulator shell cmd window user-rotation lock 3"}, ""},
      {I, "U", {SetOrientation{Orientation::Portrait}}, {}, "Device orientation is not supported on ios."},
      {A, "e", {SetLocation{48.8566, 2.3522}}, {"adb -s e emu geo fix 2.3522 48.8566"}, ""},
      {I, "U", {SetLocation{-33.0, 151.25}}, {"xcrun simctl location U set -33,151.25"}, ""},
      {A, "e", {ClearLocation{}}, {}, ""},
      {I, "U", {ClearLocation{}}, {"xcrun simctl location U clear"}, ""},
      {A, "e", {SetPermission{"com.a", "photos", "grant"}},
       {"adb -s e shell pm grant 'com.a' android.permission.READ_MEDIA_IMAGES",
        "adb -s e shell pm grant 'com.a' android.permission.READ_EXTERNAL_STORAGE"}, ""},
      {A, "e", {SetPermission{"com.a", "camera", "reset"}}, {"adb -s e shell pm revoke 'com.a' android.permission.CAMERA"}, ""},
      {A, "e", {SetPermission{"com.a", "Camera", "grant"}}, {}, "Device permission is not supported on android."},
      {A, "e", {SetPermission{"com.a", "reminders", "grant"}}, {}, "Device permission is not supported on android."},
      {I, "U", {SetPermission{"com.a", "notifications", "grant"}},
       {"/opt/node/bin/node /hub/vendor/serve-sim/dist/serve-sim.js permissions grant notifications com.a -d U"}, ""},
      {I, "U", {SetPermission{"com.a", "faceid", "maybe"}}, {"xcrun simctl privacy U maybe faceid com.a"}, ""},
      {A, "e", {OpenUrl{"https://x.test/?a=1&b=it's;c"}},
       {"adb -s e shell am start -a android.intent.action.VIEW -d 'https://x.test/?a=1&b=it'\\''s;c'"}, ""},
      {I, "U", {OpenUrl{"https://x.test/?a=1&b"}}, {"xcrun simctl openurl U https://x.test/?a=1&b"}, ""},
      {A, "e", {LaunchApp{"com.a"}}, {"adb -s e shell monkey -p 'com.a' -c android.intent.category.LAUNCHER 1"}, ""},
      {I, "U", {LaunchApp{"com.a"}}, {"xcrun simctl launch U com.a"}, ""},
      {A, "e", {TerminateApp{"com.a"}}, {"adb -s e shell am force-stop 'com.a'"}, ""},
      {I, "U", {TerminateApp{"com.a"}}, {"xcrun simctl terminate U com.a"}, ""},
      {I, "U", {SendPush{"com.a", "say \"hi\"\nnow"}}, {"xcrun simctl push U com.a -"}, ""},
      {A, "e", {SendPush{"com.a", "x"}}, {}, "Device push is not supported on android."},
  };
  for (const auto& c : cases) {
    Recorder r;
    const auto result = run_device_action(r.commands(kHelpers), c.platform, c.device, c.action);
    EXPECT_EQ(r.lines, c.lines) << c.action.tag();
    EXPECT_EQ(result ? "" : result.error().text(), c.error) << c.action.tag();
  }
  Recorder push;
  ASSERT_TRUE(run_device_action(push.commands(kHelpers), Platform::Ios, "U", {SendPush{"com.a", "say \"hi\"\nnow"}}));
  EXPECT_EQ(push.inputs, std::vector<std::string>{R"({"aps":{"alert":"say \"hi\"\nnow"}})"});
}

TEST(DeviceActionRun, FailuresAndMissingHelpers) {
  Recorder first_fails;
  first_fails.codes = {5};
  auto reduce = run_device_action(first_fails.commands(), Platform::Android, "e", {SetToggle{DeviceToggle::ReduceMotion, true}});
  EXPECT_EQ(first_fails.lines.size(), 1u);
  EXPECT_EQ(reduce.error().text(), "Device reduce motion failed: The device command failed (exit code 5).");

  Recorder permissions;
  permissions.codes = {1, 0};
  EXPECT_TRUE(run_device_action(permissions.commands(), Platform::Android, "e", {SetPermission{"a", "photos", "grant"}}));
  EXPECT_EQ(permissions.lines.size(), 2u);

  Recorder none;
  EXPECT_EQ(run_device_action(none.commands(), Platform::Ios, "U", {SetPermission{"a", "notifications", "grant"}}).error().text(),
            kServeSimMissing);
  EXPECT_EQ(run_device_action(none.commands(), Platform::Ios, "U", {SetColorFilter{ColorFilter::None}}).error().text(),
            kAccessibilityHelperMissing);
  EXPECT_TRUE(none.lines.empty());
}

TEST(DeviceActionRun, CommandCheck) {
  const std::string long_err = std::string(1000, 'e');
  const std::string accents = std::string(399, 'a') + "éé";
  struct Case {
    ToolRun run;
    std::string result;
  };
  const std::string head = "Device open url failed: The device command failed (exit code ";
  const Case cases[] = {
      {{"out\n", "", 0}, "out\n"},
      {{"", "", 2}, head + "2)."},
      {{"  said on stdout \n", " \n", 1}, head + "1).\nsaid on stdout"},
      {{"stdout", "\tstderr wins\n", 1}, head + "1).\nstderr wins"},
      {{"", long_err, 3}, head + "3).\n" + std::string(400, 'e')},
      {{"", accents, 3}, head + "3).\n" + std::string(399, 'a') + "é"},
      {{"", "No such file or directory", 127}, head + "127).\nNo such file or directory"},
      {{"partial", "", 124}, head + "124).\npartial"},
  };
  for (const auto& c : cases) {
    auto r = check_device_command(c.run, "open url");
    EXPECT_EQ(r ? *r : r.error().text(), c.result);
  }
}

TEST(DeviceActionRun, LocationNumbersAndShellQuoting) {
  const std::pair<double, const char*> numbers[] = {
      {10.0, "10"}, {-33.0, "-33"}, {48.8566, "48.8566"}, {0.1, "0.1"}, {1e-7, "0.0000001"}, {1e21, "1000000000000000000000"},
      {-0.5, "-0.5"}};
  for (const auto& [value, text] : numbers) EXPECT_EQ(location_number(value), text);
  EXPECT_EQ(shell_quote("a&b;c"), "'a&b;c'");
  EXPECT_EQ(shell_quote("it's"), "'it'\\''s'");
  EXPECT_EQ(shell_quote(""), "''");
}

}  // namespace
}  // namespace qc::device
