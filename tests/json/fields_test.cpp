// The typed value readers and the record reader: kinds, error texts and which error wins.
#include "json/json.h"

#include <gtest/gtest.h>

namespace json = qc::json;

namespace {

json::Value parse(std::string_view text) {
  auto r = json::read(text);
  EXPECT_TRUE(r) << r.error.text();
  return r ? *r.value : json::Value();
}

template <class T>
std::string read_as(std::string_view text) {
  T out{};
  auto e = json::read_value(parse(text), out);
  return e ? *e : "ok";
}

enum class Mode { skip, top_level, recursive };
constexpr std::string_view mode_names[] = {"skip", "top_level", "recursive"};

struct Project {
  std::filesystem::path path;
  std::string name;
  std::uint64_t added = 0;
  std::optional<std::string> branch;
  bool pinned = true;
  std::optional<std::string> parent;
};

std::string read_project(std::string_view text, Project& p) {
  const json::Value v = parse(text);
  json::ObjectReader r(v, "struct Project", {"path", "name", "added", "branch", "pinned", "parent"});
  r.required("path", p.path).required("name", p.name).required("added", p.added);
  r.optional("branch", p.branch).defaulted("pinned", p.pinned).defaulted("parent", p.parent);
  auto e = r.finish();
  return e ? *e : "ok";
}

}  // namespace

TEST(JsonFields, ValueKindsAreStrict) {
  struct Case {
    std::string got;
    std::string want;
  } cases[] = {
      {read_as<bool>("true"), "ok"},
      {read_as<bool>("null"), "invalid type: unit value, expected a boolean"},
      {read_as<bool>("\"x\""), "invalid type: string \"x\", expected a boolean"},
      {read_as<std::string>("1"), "invalid type: integer `1`, expected a string"},
      {read_as<std::string>("[1]"), "invalid type: sequence, expected a string"},
      {read_as<std::string>("{}"), "invalid type: map, expected a string"},
      {read_as<std::string>("\"a\\\"b\\n\""), "ok"},
      {read_as<std::filesystem::path>("false"), "invalid type: boolean `false`, expected path string"},
      {read_as<std::uint16_t>("65535"), "ok"},
      {read_as<std::uint16_t>("65536"), "invalid value: integer `65536`, expected u16"},
      {read_as<std::uint16_t>("-1"), "invalid value: integer `-1`, expected u16"},
      {read_as<std::uint16_t>("80.0"), "invalid type: floating point `80.0`, expected u16"},
      {read_as<std::uint32_t>("4294967296"), "invalid value: integer `4294967296`, expected u32"},
      {read_as<std::uint32_t>("2e1"), "invalid type: floating point `20.0`, expected u32"},
      {read_as<std::uint64_t>("18446744073709551615"), "ok"},
      {read_as<std::uint64_t>("-0"), "ok"},
      {read_as<std::uint64_t>("18446744073709551616"),
       "invalid type: floating point `18446744073709552000.0`, expected u64"},
      {read_as<std::uint64_t>("1.5"), "invalid type: floating point `1.5`, expected u64"},
      {read_as<std::int64_t>("-5"), "ok"},
      {read_as<double>("3"), "ok"},
      {read_as<double>("\"3\""), "invalid type: string \"3\", expected f64"},
      {read_as<float>("null"), "invalid type: unit value, expected f32"},
      {read_as<std::optional<bool>>("null"), "ok"},
      {read_as<std::optional<bool>>("1"), "invalid type: integer `1`, expected a boolean"},
      {read_as<std::vector<std::string>>("[\"a\", 1]"), "invalid type: integer `1`, expected a string"},
      {read_as<std::vector<std::string>>("null"), "invalid type: unit value, expected a sequence"},
      {read_as<std::map<std::string, bool>>("{\"a\": true, \"b\": 0}"),
       "invalid type: integer `0`, expected a boolean"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);

  float f = 0;
  EXPECT_FALSE(json::read_value(parse("300"), f));
  EXPECT_EQ(f, 300.0f);
}

TEST(JsonFields, EnumerationsTakeExactTexts) {
  auto read_mode = [](std::string_view text) {
    Mode m = Mode::skip;
    auto e = json::read_enum(parse(text), m, mode_names);
    return e ? *e : "ok " + std::to_string(static_cast<int>(m));
  };
  EXPECT_EQ(read_mode("\"recursive\""), "ok 2");
  EXPECT_EQ(read_mode("{\"top_level\": null}"), "ok 1");
  EXPECT_EQ(read_mode("\"Skip\""), "unknown variant `Skip`, expected one of `skip`, `top_level`, `recursive`");
  EXPECT_EQ(read_mode("\" skip\""), "unknown variant ` skip`, expected one of `skip`, `top_level`, `recursive`");
  EXPECT_EQ(read_mode("{\"skip\": true}"), "invalid type: boolean `true`, expected unit variant");
  EXPECT_EQ(read_mode("{\"skip\": null, \"top_level\": null}"), "invalid value: map, expected map with a single key");
  EXPECT_EQ(read_mode("{}"), "invalid value: map, expected map with a single key");
  EXPECT_EQ(read_mode("1"), "invalid type: integer `1`, expected string or map");
  EXPECT_EQ(read_mode("null"), "invalid type: unit value, expected string or map");
}

TEST(JsonFields, RecordsFromObjectsAndArrays) {
  Project p;
  EXPECT_EQ(read_project(R"({"added": 5, "extra": {"deep": [1]}, "name": "n", "path": "/p"})", p), "ok");
  EXPECT_EQ(p.path, "/p");
  EXPECT_EQ(p.added, 5u);
  EXPECT_FALSE(p.branch);
  EXPECT_TRUE(p.pinned);

  Project q;
  EXPECT_EQ(read_project(R"(["/q", "m", 7, "b", false, null])", q), "ok");
  EXPECT_EQ(q.name, "m");
  EXPECT_EQ(q.branch, "b");
  EXPECT_FALSE(q.pinned);

  struct Case {
    std::string text;
    std::string error;
  } cases[] = {
      {R"({"name": "n", "added": 1})", "missing field `path`"},
      {R"({})", "missing field `path`"},
      {R"({"path": "/p", "name": "n", "added": 1, "pinned": null})", "invalid type: unit value, expected a boolean"},
      {R"({"path": "/p", "name": "n", "added": 1, "branch": null, "parent": null})", "ok"},
      // The bad member that stands first wins, whichever field the reader asked for first.
      {R"({"added": -1, "name": 2, "path": "/p"})", "invalid value: integer `-1`, expected u64"},
      {R"({"name": 2, "added": -1, "path": "/p"})", "invalid type: integer `2`, expected a string"},
      // A bad member beats a missing one.
      {R"({"pinned": 1})", "invalid type: integer `1`, expected a boolean"},
      {R"(["/q", "m", 7, "b"])", "ok"},
      {R"(["/q", "m", 7])", "invalid length 3, expected struct Project with 6 elements"},
      {R"(["/q", "m", 7, "b", true, null, 1])", "invalid length 7, expected fewer elements in array"},
      {R"(["/q", 1])", "invalid type: integer `1`, expected a string"},
      {R"("text")", "invalid type: string \"text\", expected struct Project"},
      {R"(null)", "invalid type: unit value, expected struct Project"},
  };
  for (const auto& c : cases) {
    Project r;
    EXPECT_EQ(read_project(c.text, r), c.error) << c.text;
  }
}

TEST(JsonFields, ErrorTexts) {
  EXPECT_EQ(json::missing_field("queue"), "missing field `queue`");
  EXPECT_EQ(json::duplicate_field("id"), "duplicate field `id`");
  EXPECT_EQ(json::unknown_variant("x", {"a", "b"}), "unknown variant `x`, expected one of `a`, `b`");
  EXPECT_EQ(json::invalid_length(1, "2 elements in sequence"), "invalid length 1, expected 2 elements in sequence");
  EXPECT_EQ(json::unexpected(parse("\"a\\tb\\u0001\"")), "string \"a\\tb\\u{1}\"");
  EXPECT_EQ(json::unexpected(parse("1e-7")), "floating point `0.0000001`");
  EXPECT_EQ((json::ReadError{"m", 0, 0}.text()), "m");
  EXPECT_EQ((json::ReadError{"m", 3, 0}.text()), "m at line 3 column 0");
}

TEST(JsonFields, ErrorsNameThePlaceInTheText) {
  const std::string text = "{\"a\": true,\n \"b\": \"x\", \"n\": 12,\n \"list\": [1, {\"k\": null}], \"m\": \"bad\"}";
  auto parsed = json::read(text, {.positions = true});
  ASSERT_TRUE(parsed);
  const json::Value& v = *parsed.value;
  bool flag = false;
  std::string s;
  {
    json::PositionScope here(parsed);
    EXPECT_EQ(json::read_value(v["b"], flag), "invalid type: string \"x\", expected a boolean at line 2 column 9");
    EXPECT_EQ(json::read_value(v["n"], flag), "invalid type: integer `12`, expected a boolean at line 2 column 18");
    EXPECT_EQ(json::read_value(v["list"][1]["k"], s),
              "invalid type: unit value, expected a string at line 3 column 23");
    Mode m;
    EXPECT_EQ(json::read_enum(v["m"], m, mode_names),
              "unknown variant `bad`, expected one of `skip`, `top_level`, `recursive` at line 3 column 37");
    json::ObjectReader r(v, "struct R", {"a", "zz"});
    r.required("zz", s);
    EXPECT_EQ(r.finish(), "missing field `zz` at line 3 column 38");
    // A moved value keeps its positions.
    json::Value moved = std::move(*parsed.value);
    json::ObjectReader again(moved, "struct R", {"zz"});
    again.required("zz", s);
    EXPECT_EQ(again.finish(), "missing field `zz` at line 3 column 38");
    EXPECT_EQ(json::read_value(moved["list"][0], s),
              "invalid type: integer `1`, expected a string at line 3 column 11");
  }
  // Outside the scope, and for reads without positions, messages carry none.
  auto plain = json::read(text);
  EXPECT_EQ(json::read_value((*plain.value)["b"], flag), "invalid type: string \"x\", expected a boolean");
  // Values replaced under last_wins give up positions rather than give wrong ones.
  auto dup = json::read("{\"a\": 1, \"a\": \"x\"}", {json::Duplicates::last_wins, 127, true});
  EXPECT_FALSE(dup.positions);
}
