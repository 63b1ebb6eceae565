#include "device/mod/device_detail.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "device/mod/device_records.h"
#include "device/mod/parse_json.h"
#include "json/json.h"

namespace qc::device {
namespace {

using testing::parse;

constexpr const char* kNoSettings =
    R"({"dark":null,"text_size":null,"reduce_motion":null,"increase_contrast":null,"reduce_transparency":null,)"
    R"("show_borders":null,"voice_over":null,"liquid_glass_tinted":null,"color_filter":null,"network_enabled":null})";

Settings all_set() {
  return {true, TextSize::ExtraLarge, false, true, false, true, false, true, ColorFilter::GreenRed, true};
}

TEST(DeviceDetail, Writes) {
  struct Case {
    json::Value written;
    std::string expected;
  };
  const Case cases[] = {
      {Settings{}.serialize(), kNoSettings},
      {all_set().serialize(),
       R"({"dark":true,"text_size":"ExtraLarge","reduce_motion":false,"increase_contrast":true,)"
       R"("reduce_transparency":false,"show_borders":true,"voice_over":false,"liquid_glass_tinted":true,)"
       R"("color_filter":"GreenRed","network_enabled":true})"},
      {Detail{}.serialize(), std::string(R"({"settings":)") + kNoSettings + R"(,"foreground":null})"},
      {Detail{{}, ForegroundApp{"com.android.settings"}}.serialize().at("foreground"),
       R"({"id":"com.android.settings"})"},
      {AxElement{"OK \"now\"", 0.1f, 10, 2.5f, 1e-3f}.serialize(),
       R"({"label":"OK \"now\"","x":0.1,"y":10.0,"width":2.5,"height":0.001})"},
      {AxElement{"n", std::numeric_limits<float>::quiet_NaN(), 0, std::numeric_limits<float>::infinity(), 0}
           .serialize(),
       R"({"label":"n","x":null,"y":0.0,"width":null,"height":0.0})"},
      {serialize_list({}), "[]"},
  };
  for (const auto& c : cases) EXPECT_EQ(json::write_compact(c.written), c.expected);
}

TEST(DeviceDetail, ReadsBackEqualAndAcceptsWhatANewerPeerAdds) {
  const Detail detail{all_set(), ForegroundApp{"com.example.app"}};
  auto back = Detail::deserialize(parse(json::write_compact(detail.serialize())));
  ASSERT_TRUE(back) << back.error().text();
  EXPECT_EQ(*back, detail);
  const std::vector<AxElement> elements = {{"a", 1.5f, 2, 3, 4}, {"b", 0.1f, 0.2f, 1e10f, 7}};
  auto list = AxElement::deserialize_list(parse(json::write_compact(serialize_list(elements))));
  ASSERT_TRUE(list);
  EXPECT_EQ(*list, elements);

  struct Case {
    const char* text;
    Detail expected;
  };
  Settings filter_none;
  filter_none.color_filter = ColorFilter::None;
  const Case cases[] = {
      {R"({"settings":{}})", Detail{}},
      {R"({"settings":{},"foreground":null})", Detail{}},
      {R"({"settings":{"color_filter":"None"}})", Detail{filter_none, {}}},
      {R"({"settings":{"color_filter":null,"zoom":[1,{}]},"extra":1})", Detail{}},
  };
  for (const auto& c : cases) {
    auto read = Detail::deserialize(parse(c.text));
    ASSERT_TRUE(read) << c.text << ": " << read.error().text();
    EXPECT_EQ(*read, c.expected) << c.text;
  }
  auto x = AxElement::deserialize(parse(R"({"label":"l","x":10,"y":0.5,"width":1,"height":1,"role":"button"})"));
  ASSERT_TRUE(x);
  EXPECT_EQ(x->x, 10.0f);
  auto empty = AxElement::deserialize_list(parse("[]"));
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
}

TEST(DeviceDetail, EveryReadErrorNamesItsCause) {
  enum Reader { detail, element, list, settings, session };
  struct Case {
    Reader reader;
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {settings, R"({"text_size":"large"})",
       "unknown variant `large`, expected one of `Small`, `Default`, `Large`, `ExtraLarge`"},
      {settings, R"({"color_filter":"none"})",
       "unknown variant `none`, expected one of `None`, `Grayscale`, `RedGreen`, `GreenRed`, `BlueYellow`"},
      {settings, R"({"dark":1})", "invalid type: integer `1`, expected a boolean"},
      {settings, R"({"text_size":2})", "invalid type: integer `2`, expected string or map"},
      {settings, "[]", "invalid length 0, expected struct Settings with 10 elements"},
      {settings, "true", "invalid type: boolean `true`, expected struct Settings"},
      {detail, "{}", "missing field `settings`"},
      {detail, R"({"settings":"x"})", "invalid type: string \"x\", expected struct Settings"},
      {detail, R"({"settings":{},"foreground":{}})", "missing field `id`"},
      {detail, R"({"settings":{},"foreground":[]})", "invalid length 0, expected struct ForegroundApp with 1 element"},
      {detail, R"({"settings":{},"foreground":{"id":5}})", "invalid type: integer `5`, expected a string"},
      {detail, "null", "invalid type: unit value, expected struct Detail"},
      {element, R"({"label":null,"x":1,"y":1,"width":1,"height":1})", "invalid type: unit value, expected a string"},
      {element, R"({"label":"l","x":1,"y":1,"width":1})", "missing field `height`"},
      {element, R"({"label":"l","x":null,"y":1,"width":1,"height":1})", "invalid type: unit value, expected f32"},
      {element, R"({"label":"l","x":"1","y":1,"width":1,"height":1})", "invalid type: string \"1\", expected f32"},
      {element, "1.5", "invalid type: floating point `1.5`, expected struct AxElement"},
      {list, "{}", "invalid type: map, expected a sequence"},
      {list, R"([{"label":"a","x":1,"y":1,"width":1,"height":1},{"label":"b"}])", "missing field `x`"},
      {session, R"({"threadId":"t","hostId":"h","deviceId":"d","platform":"ios"})", "missing field `openedAt`"},
      {session, R"({"threadId":"t","hostId":"h","deviceId":"d","platform":"IOS","openedAt":"x"})",
       "unknown variant `IOS`, expected one of `ios`, `android`"},
      {session, R"({"threadId":1,"hostId":"h","deviceId":"d","platform":"ios","openedAt":"x"})",
       "invalid type: integer `1`, expected a string"},
  };
  for (const auto& c : cases) {
    const json::Value v = parse(c.text);
    std::string error;
    switch (c.reader) {
      case detail: error = Detail::deserialize(v).error().text(); break;
      case element: error = AxElement::deserialize(v).error().text(); break;
      case list: error = AxElement::deserialize_list(v).error().text(); break;
      case settings: error = Settings::deserialize(v).error().text(); break;
      case session: error = DeviceSession::deserialize(v).error().text(); break;
    }
    EXPECT_EQ(error, c.error) << c.text;
  }
  // A non-finite coordinate is written as null, which does not read back.
  AxElement nan{"n", std::nanf(""), 0, 0, 0};
  EXPECT_FALSE(AxElement::deserialize(parse(json::write_compact(nan.serialize()))));
  auto twice = json::read(R"({"dark":true,"dark":true})");
  ASSERT_FALSE(twice);
  EXPECT_EQ(twice.error.message, "duplicate field `dark`");
}

}  // namespace
}  // namespace qc::device
