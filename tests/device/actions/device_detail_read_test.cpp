#include "device/actions/device_detail_read.h"

#include <gtest/gtest.h>

#include <map>
#include <mutex>

namespace qc::device {
namespace {

using reading::android_dark;
using std::nullopt;
using Out = std::optional<std::string>;

TEST(DeviceDetailRead, IosReadings) {
  const std::pair<Out, std::optional<TextSize>> sizes[] = {
      {"extra-small", TextSize::Small}, {"small", TextSize::Small}, {"medium", TextSize::Small},
      {"large", TextSize::Default}, {"extra-large", TextSize::Large}, {"extra-extra-large", TextSize::Large},
      {"accessibility-large", TextSize::ExtraLarge}, {"accessibility-extra-extra-large", TextSize::ExtraLarge},
      {"huge", TextSize::Default}, {"", nullopt}, {nullopt, nullopt}};
  for (const auto& [out, size] : sizes) EXPECT_EQ(reading::ios_text_size(out), size) << out.value_or("<failed>");

  const std::tuple<Out, std::optional<bool>, std::optional<bool>> words[] = {
      {"dark", true, false}, {"light", false, false}, {"unsupported", nullopt, false}, {"enabled", nullopt, true},
      {nullopt, nullopt, nullopt}};
  for (const auto& [out, dark, contrast] : words) {
    EXPECT_EQ(reading::ios_dark(out), dark) << out.value_or("<failed>");
    EXPECT_EQ(reading::ios_increase_contrast(out), contrast) << out.value_or("<failed>");
  }
}

TEST(DeviceDetailRead, IosAccessibilityStatus) {
  struct Case {
    Out status;
    Settings expected;
  };
  Settings some;
  some.reduce_motion = true;
  some.liquid_glass_tinted = true;
  some.color_filter = ColorFilter::RedGreen;
  Settings all;
  all.reduce_motion = false;
  all.reduce_transparency = true;
  all.show_borders = false;
  all.voice_over = true;
  all.liquid_glass_tinted = false;
  all.color_filter = ColorFilter::None;
  const Case cases[] = {
      {R"({"reduce-motion":"on","liquid-glass":"tinted","color-filter":"red-green"})", some},
      {R"({"reduce-motion":"off","reduce-transparency":"on","show-borders":"off","voiceover":"on","liquid-glass":"clear","color-filter":"none","later":"x"})",
       all},
      {R"({"reduce-motion":"On","liquid-glass":"TINTED","color-filter":"sepia"})", Settings{}},
      {R"({"reduce-motion":"on"} trailing)", Settings{}},
      {R"({"reduce-motion":"on","voiceover":1})", Settings{}},
      {"not json", Settings{}},
      {"[]", Settings{}},
      {nullopt, Settings{}},
  };
  for (const auto& c : cases) {
    Settings s;
    reading::ios_accessibility_status(c.status, s);
    EXPECT_EQ(s, c.expected) << c.status.value_or("<failed>");
  }
}

TEST(DeviceDetailRead, AndroidReadings) {
  const std::pair<Out, std::optional<TextSize>> scales[] = {
      {"1.0", TextSize::Default}, {"0.9", TextSize::Small},  {"0.85", TextSize::Small}, {"1.1", TextSize::Large},
      {"1.15", TextSize::Large},  {"1.25", TextSize::ExtraLarge}, {"1.3", TextSize::ExtraLarge}, {"+1", TextSize::Default},
      {"1e0", TextSize::Default}, {"null", nullopt}, {"abc", nullopt}, {"inf", nullopt}, {"1.0x", nullopt}, {"", nullopt},
      {nullopt, nullopt}};
  for (const auto& [out, size] : scales) EXPECT_EQ(reading::android_text_size(out), size) << out.value_or("<failed>");

  const std::pair<Out, std::optional<bool>> animation[] = {
      {"0.0", true}, {"0", true}, {"0.5", false}, {"1", false}, {"null", nullopt}, {"x", nullopt}, {nullopt, nullopt}};
  for (const auto& [out, reduce] : animation) EXPECT_EQ(reading::android_reduce_motion(out), reduce);

  const std::pair<Out, std::optional<bool>> wifi[] = {{"1", true}, {"0", false}, {"true", nullopt}, {nullopt, nullopt}};
  for (const auto& [out, on] : wifi) EXPECT_EQ(reading::android_network(out), on);

  const std::pair<Out, std::optional<bool>> night[] = {
      {"Night mode: yes", true}, {"Night mode: no", false}, {"Night mode: auto", nullopt}, {nullopt, nullopt}};
  for (const auto& [out, dark] : night) EXPECT_EQ(android_dark(out), dark);
}

TEST(DeviceDetailRead, AndroidForegroundApp) {
  const std::pair<Out, std::optional<std::string>> cases[] = {
      {"  mCurrentFocus=Window{1a2b3c u0 com.example.app/com.example.app.MainActivity}\n", "com.example.app"},
      {"x\r\n  mFocusedApp=ActivityRecord{9f8e u0 com.example.app/.MainActivity t12}\r\n"
       "  mCurrentFocus=Window{1 u0 com.other/.A}\n",
       "com.example.app"},
      {"mCurrentFocus=Window{1a2b3c com.skipped/.A}\nmCurrentFocus=Window{1 u10 no-slash}\n"
       "mFocusedApp=ActivityRecord{2 u12   com.third/.B}",
       "com.third"},
      {"mCurrentFocus=Window{1 u0 /.A}\n", nullopt},
      {"mCurrentFocus=null\n", nullopt},
      {"", nullopt},
      {nullopt, nullopt},
  };
  for (const auto& [out, id] : cases) {
    const auto app = reading::android_foreground(out);
    EXPECT_EQ(app ? std::optional(app->id) : nullopt, id) << out.value_or("<failed>");
  }
}

// The commands each platform's read runs, answered from a table.
TEST(DeviceDetailRead, WholeReadsFromTheirCommands) {
  std::mutex mu;
  std::vector<std::string> lines;
  const std::map<std::string, ToolRun> answers = {
      {"xcrun simctl ui U appearance", {"dark\n", "", 0}},
      {"xcrun simctl ui U content_size", {"extra-large\n", "", 0}},
      {"xcrun simctl ui U increase_contrast", {"", "boom", 1}},
      {"xcrun simctl spawn U /ax status", {R"({"voiceover":"on"})", "", 0}},
      {"adb -s e shell cmd uimode night", {"Night mode: yes\n", "", 0}},
      {"adb -s e shell settings get system font_scale", {"1.3\n", "", 0}},
      {"adb -s e shell settings get global animator_duration_scale", {"", "", 124}},
      {"adb -s e shell settings get global wifi_on", {"0\n", "", 0}},
      {"adb -s e shell dumpsys window", {"  mCurrentFocus=Window{1 u0 com.android.settings/.Settings}\n", "", 0}},
  };
  DeviceCommands commands{{"/node", "/ax", {}}, [&](std::string_view program, const std::vector<std::string>& args,
                                                  std::chrono::milliseconds, std::optional<std::string>) {
                            std::string line(program);
                            for (const auto& a : args) line += " " + a;
                            std::lock_guard lock(mu);
                            lines.push_back(line);
                            auto it = answers.find(line);
                            return it == answers.end() ? ToolRun{"", "unexpected", 1} : it->second;
                          }};
  Detail ios;
  ios.settings.dark = true;
  ios.settings.text_size = TextSize::Large;
  ios.settings.voice_over = true;
  EXPECT_EQ(read_device_detail(commands, Platform::Ios, "U"), ios);
  EXPECT_EQ(lines.size(), 4u);

  Detail android;
  android.settings.dark = true;
  android.settings.text_size = TextSize::ExtraLarge;
  android.settings.network_enabled = false;
  android.foreground = ForegroundApp{"com.android.settings"};
  EXPECT_EQ(read_device_detail(commands, Platform::Android, "e"), android);
  EXPECT_EQ(lines.size(), 9u);
  for (const auto& line : lines) EXPECT_TRUE(answers.contains(line)) << line;
}

}  // namespace
}  // namespace qc::device
