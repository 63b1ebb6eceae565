// The reader's policies and error texts, with the position of each fault.
#include "json/json.h"

#include <gtest/gtest.h>

namespace json = qc::json;

namespace {

std::string error_of(std::string_view text, json::ReadOptions options = {}) {
  auto r = json::read(text, options);
  if (r) return "ok";
  return r.error.text();
}

std::string nested(int depth, std::string_view inner = "") {
  std::string s;
  for (int i = 0; i < depth; ++i) s += (i % 2 == 0) ? "[" : "{\"k\":";
  s += inner.empty() ? "1" : inner;
  for (int i = depth - 1; i >= 0; --i) s += (i % 2 == 0) ? "]" : "}";
  return s;
}

}  // namespace

TEST(JsonRead, SyntaxErrorsCarryTheirPosition) {
  struct Case {
    std::string text;
    std::string error;
  } cases[] = {
      {"", "EOF while parsing a value at line 1 column 0"},
      {"   ", "EOF while parsing a value at line 1 column 3"},
      {"{", "EOF while parsing an object at line 1 column 1"},
      {"{\n", "EOF while parsing an object at line 2 column 0"},
      {"{\"a\":1", "EOF while parsing an object at line 1 column 6"},
      {"[1", "EOF while parsing a list at line 1 column 2"},
      {"[1,", "EOF while parsing a value at line 1 column 3"},
      {"[", "EOF while parsing a list at line 1 column 1"},
      {"{\"a\":", "EOF while parsing a value at line 1 column 5"},
      {"{\"a\":1,", "EOF while parsing an object at line 1 column 7"},
      {"{\"a\":}", "expected value at line 1 column 6"},
      {"\"abc", "EOF while parsing a string at line 1 column 4"},
      {"{} x", "trailing characters at line 1 column 4"},
      {"{}\n}", "trailing characters at line 2 column 1"},
      {"1 2", "trailing characters at line 1 column 3"},
      {"{\"a\":1} {\"b\":2}", "trailing characters at line 1 column 9"},
      {"[1 2]", "expected `,` or `]` at line 1 column 4"},
      {"{\"a\" 1}", "expected `:` at line 1 column 6"},
      {"{\"a\":1 \"b\"}", "expected `,` or `}` at line 1 column 10"},
      {"{1:2}", "key must be a string at line 1 column 2"},
      {"[1,]", "trailing comma at line 1 column 4"},
      {"{\"a\":1,}", "trailing comma at line 1 column 8"},
      {"x", "expected value at line 1 column 1"},
      {"trux", "expected ident at line 1 column 4"},
      {"[\"a\nb\"]", "control character (\\u0000-\\u001F) found while parsing a string at line 2 column 0"},
      {"\"\\q\"", "invalid escape at line 1 column 3"},
      {"1e400", "number out of range at line 1 column 5"},
      {"-", "EOF while parsing a value at line 1 column 1"},
      {"\xEF\xBB\xBF{}", "expected value at line 1 column 1"},
      {"\"\xFF\"", "invalid unicode code point at line 1 column 2"},
  };
  for (const auto& c : cases) EXPECT_EQ(error_of(c.text), c.error) << "text: " << c.text;
}

TEST(JsonRead, WhiteSpaceAroundTheValueIsAllowed) {
  for (std::string_view text : {" {} ", "\t[]\r\n", "\n1\n", "  \"s\"  "}) EXPECT_EQ(error_of(text), "ok") << text;
  // A form feed is not JSON white space.
  EXPECT_EQ(error_of("{}\f"), "trailing characters at line 1 column 3");
}

TEST(JsonRead, DuplicateKeysFollowThePolicy) {
  const std::string text = "{\"a\": 1,\n \"b\": {\"c\": 2, \"c\": 3}, \"a\": 4}";
  EXPECT_EQ(error_of(text), "duplicate field `c` at line 2 column 18");

  auto r = json::read(text, {json::Duplicates::last_wins});
  ASSERT_TRUE(r) << r.error.text();
  // The later value counts and the key keeps its first place.
  EXPECT_EQ(json::write_compact(*r.value), "{\"a\":4,\"b\":{\"c\":3}}");

  // Objects large enough to switch to an index behave the same.
  std::string big = "{";
  for (int i = 0; i < 40; ++i) big += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
  big += "\"k7\":99}";
  EXPECT_EQ(error_of(big).substr(0, 22), "duplicate field `k7` a");
  auto last = json::read(big, {json::Duplicates::last_wins});
  ASSERT_TRUE(last);
  EXPECT_EQ(last.value->size(), 40u);
  EXPECT_EQ((*last.value)["k7"], 99);
  EXPECT_EQ(last.value->begin().key(), "k0");

  // Under last_wins a predicate can still refuse some repeats; it is told where the object is.
  std::vector<std::string> seen;
  json::ReadOptions chosen{.duplicates = json::Duplicates::last_wins,
                           .reject_duplicate = [&](std::span<const json::PathStep> path, std::string_view key) {
                             std::string where;
                             for (const auto& step : path)
                               where +=
                                   step.element ? "[" + std::to_string(step.index) + "]" : "." + std::string(step.key);
                             seen.push_back(where + " " + std::string(key));
                             return key == "x";
                           }};
  EXPECT_TRUE(json::read(R"({"a": [0, {"b": {"c": 1, "c": 2}, "b": {"d": 1, "d": 2}}], "a": 1})", chosen));
  EXPECT_EQ(seen, (std::vector<std::string>{".a[1].b c", ".a[1] b", ".a[1].b d", " a"}));
  auto refused = json::read("[{}, {\"x\": 1,\n \"x\": 2}]", chosen);
  EXPECT_EQ(refused.error.text(), "duplicate field `x` at line 2 column 4");
}

TEST(JsonRead, KeptDuplicatesStayInDocumentOrder) {
  // Small objects and those past the key index alike, nested too; the fast reader gives such
  // texts to the strict one, and a text without repeats reads the same either way.
  std::string big = "{";
  for (int i = 0; i < 40; ++i) big += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
  big += "\"k7\":99}";
  for (const std::string& text : {std::string(R"({"a":1,"b":{"c":2,"c":3},"a":4})"), big,
                                 std::string(R"([{"x":{"y":[1,{"y":2,"y":2}]}}])")}) {
    auto r = json::read(text, {json::Duplicates::keep});
    ASSERT_TRUE(r) << r.error.text();
    EXPECT_EQ(json::write_compact(*r.value), text);
    auto placed = json::read(text, {.duplicates = json::Duplicates::keep, .positions = true});
    ASSERT_TRUE(placed) << placed.error.text();
    EXPECT_EQ(*placed.value, *r.value);
  }
  // A predicate still refuses the repeats it names, at their place.
  json::ReadOptions top{.duplicates = json::Duplicates::keep,
                        .reject_duplicate = [](std::span<const json::PathStep> path, std::string_view key) {
                          return path.empty() && key == "type";
                        }};
  EXPECT_TRUE(json::read(R"({"a":{"type":1,"type":2},"b":1,"b":2})", top));
  EXPECT_EQ(json::read("{\"type\":1,\n\"type\":2}", top).error.text(), "duplicate field `type` at line 2 column 6");
}

TEST(JsonRead, NestingStopsAtTheLimit) {
  EXPECT_EQ(error_of(nested(127)), "ok");
  const std::string deep = nested(128);
  // The fault is placed at the bracket that opens level 128.
  std::size_t opened = 0, at = 0;
  for (std::size_t i = 0; i < deep.size(); ++i)
    if (deep[i] == '[' || deep[i] == '{') {
      if (++opened == 128) {
        at = i + 1;
        break;
      }
    }
  EXPECT_EQ(error_of(deep), "recursion limit exceeded at line 1 column " + std::to_string(at));
  EXPECT_EQ(error_of(nested(5), {json::Duplicates::reject, 4}).substr(0, 24), "recursion limit exceeded");
  // Deep input that is also broken stops at the limit, not at the later fault.
  EXPECT_EQ(error_of(nested(200) + "x").substr(0, 24), "recursion limit exceeded");
}

TEST(JsonRead, NumberKindsStayApart) {
  auto r = json::read("[0, 18446744073709551615, -1, -9223372036854775808, 20.0, 2e1, 18446744073709551616, 1.5]");
  ASSERT_TRUE(r) << r.error.text();
  const auto& a = *r.value;
  EXPECT_TRUE(a[0].is_number_unsigned());
  EXPECT_TRUE(a[1].is_number_unsigned());
  EXPECT_EQ(a[1].get<std::uint64_t>(), 18446744073709551615ull);
  EXPECT_TRUE(a[2].is_number_integer() && !a[2].is_number_unsigned());
  EXPECT_EQ(a[3].get<std::int64_t>(), INT64_MIN);
  EXPECT_TRUE(a[4].is_number_float());
  EXPECT_TRUE(a[5].is_number_float());
  EXPECT_TRUE(a[6].is_number_float());  // beyond 64 bits
  EXPECT_EQ(a[7].get<double>(), 1.5);
}

TEST(JsonRead, ScalarsAndStringsRoundTrip) {
  auto r = json::read("{\"s\":\"a\\u00e9\\ud83d\\ude00\\n\",\"t\":true,\"n\":null}");
  ASSERT_TRUE(r);
  EXPECT_EQ((*r.value)["s"].get<std::string>(), "a\xC3\xA9\xF0\x9F\x98\x80\n");
  EXPECT_TRUE((*r.value)["t"].get<bool>());
  EXPECT_TRUE((*r.value)["n"].is_null());
}
