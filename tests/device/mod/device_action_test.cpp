#include "device/mod/device_action.h"

#include <gtest/gtest.h>

#include <limits>

#include "device/mod/parse_json.h"
#include "json/json.h"

namespace qc::device {
namespace {

using namespace action;

using testing::parse;

std::string written(const Action& a) {
  std::string out = "<";
  a.serialize(out);
  return out.substr(1);
}

TEST(DeviceAction, EveryVariantWritesItsFormAndReadsBackEqual) {
  struct Case {
    Action action;
    const char* text;
  };
  const Case cases[] = {
      {{SetAppearance{true}}, R"({"set_appearance":true})"},
      {{SetTextSize{TextSize::Large}}, R"({"set_text_size":"Large"})"},
      {{SetToggle{DeviceToggle::VoiceOver, true}}, R"({"set_toggle":{"setting":"VoiceOver","value":true}})"},
      {{SetLiquidGlass{false}}, R"({"set_liquid_glass":false})"},
      {{SetColorFilter{ColorFilter::BlueYellow}}, R"({"set_color_filter":"BlueYellow"})"},
      {{SetOrientation{Orientation::LandscapeRight}}, R"({"set_orientation":"LandscapeRight"})"},
      {{SetLocation{48.8566, 2.3522}}, R"({"set_location":{"latitude":48.8566,"longitude":2.3522}})"},
      {{ClearLocation{}}, R"("clear_location")"},
      {{SetPermission{"com.a", "camera", "grant"}},
       R"({"set_permission":{"app_id":"com.a","permission":"camera","decision":"grant"}})"},
      {{OpenUrl{"https://x.test/?a=1&b=2;c"}}, R"({"open_url":"https://x.test/?a=1&b=2;c"})"},
      {{LaunchApp{"com.a"}}, R"({"launch_app":"com.a"})"},
      {{TerminateApp{"com.b"}}, R"({"terminate_app":"com.b"})"},
      {{SendPush{"com.a", "hi \"you\""}}, R"({"send_push":{"app_id":"com.a","text":"hi \"you\""}})"},
  };
  static_assert(std::size(cases) == std::variant_size_v<ActionVariant>);
  for (const auto& c : cases) {
    EXPECT_EQ(written(c.action), c.text);
    auto back = Action::deserialize(parse(written(c.action)));
    ASSERT_TRUE(back) << c.text << ": " << back.error().text();
    EXPECT_EQ(*back, c.action) << c.text;
  }
  Action far{SetLocation{-0.1, std::numeric_limits<double>::infinity()}};
  EXPECT_EQ(written(far), R"({"set_location":{"latitude":-0.1,"longitude":null}})");
}

TEST(DeviceAction, LenientReads) {
  struct Case {
    const char* text;
    Action expected;
  };
  const Case cases[] = {
      {R"({"clear_location":null})", {ClearLocation{}}},
      {R"({"clear_location":{}})", {ClearLocation{}}},
      {R"({"set_location":{"latitude":48,"longitude":2.35}})", {SetLocation{48.0, 2.35}}},
      {R"({"set_permission":{"reason":"x","app_id":"a","decision":"maybe","permission":"faceid"}})",
       {SetPermission{"a", "faceid", "maybe"}}},
  };
  for (const auto& c : cases) {
    auto read = Action::deserialize(parse(c.text));
    ASSERT_TRUE(read) << c.text << ": " << read.error().text();
    EXPECT_EQ(*read, c.expected) << c.text;
  }
}

TEST(DeviceAction, EveryReadErrorNamesItsCause) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {R"("set_text_size")", "invalid type: unit variant, expected newtype variant"},
      {R"("open_url")", "invalid type: unit variant, expected newtype variant"},
      {R"("set_location")", "invalid type: unit variant, expected struct variant"},
      {R"({"open_url":"a","launch_app":"b"})", "invalid value: map, expected map with a single key"},
      {"{}", "invalid value: map, expected map with a single key"},
      {"7", "invalid type: integer `7`, expected string or map"},
      {R"("Open_url")",
       "unknown variant `Open_url`, expected one of `set_appearance`, `set_text_size`, `set_toggle`, "
       "`set_liquid_glass`, `set_color_filter`, `set_orientation`, `set_location`, `clear_location`, "
       "`set_permission`, `open_url`, `launch_app`, `terminate_app`, `send_push`"},
      {R"({"set_toggle":{"setting":"voiceover","value":true}})",
       "unknown variant `voiceover`, expected one of `ReduceMotion`, `IncreaseContrast`, `ReduceTransparency`, "
       "`ShowBorders`, `VoiceOver`, `NetworkEnabled`"},
      {R"({"set_toggle":{"setting":"VoiceOver"}})", "missing field `value`"},
      {R"({"set_toggle":"VoiceOver"})", "invalid type: string \"VoiceOver\", expected struct variant"},
      {R"({"set_location":{"latitude":48}})", "missing field `longitude`"},
      {R"({"set_location":{"latitude":"48","longitude":2}})", "invalid type: string \"48\", expected f64"},
      {R"({"set_appearance":"dark"})", "invalid type: string \"dark\", expected a boolean"},
      {R"({"set_orientation":"portrait"})",
       "unknown variant `portrait`, expected one of `Portrait`, `LandscapeLeft`, `PortraitUpsideDown`, "
       "`LandscapeRight`"},
      {R"({"launch_app":null})", "invalid type: unit value, expected a string"},
      {R"({"send_push":{"app_id":"a"}})", "missing field `text`"},
  };
  for (const auto& c : cases) EXPECT_EQ(Action::deserialize(parse(c.text)).error().text(), c.error) << c.text;
}

}  // namespace
}  // namespace qc::device
