// The fast reader never disagrees with the strict one: the same values with the same number
// kinds, and whatever it cannot settle left to the strict reader (which then gives the error).
#include <gtest/gtest.h>

#include <algorithm>

#include "json/json.h"
#include "json/read_strict.h"
#include "support/random_json.h"

namespace json = qc::json;

namespace {

// Equal values whose numbers are also of the same kind (nlohmann's == lets 0u equal 0).
bool same(const json::Value& a, const json::Value& b) {
  if (a.type() != b.type()) return false;
  if (a.is_object()) {
    if (a.size() != b.size()) return false;
    for (auto x = a.begin(), y = b.begin(); x != a.end(); ++x, ++y)
      if (x.key() != y.key() || !same(x.value(), y.value())) return false;
    return true;
  }
  if (a.is_array()) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (!same(a[i], b[i])) return false;
    return true;
  }
  if (a.is_number_float()) return std::signbit(a.get<double>()) == std::signbit(b.get<double>()) && a == b;
  return a == b;
}

// What json::read gives and what the strict reader alone gives agree; also when the text is
// read in place with the bytes after it (which may be anything) readable.
void expect_agreement(std::string_view text, const json::ReadOptions& options = {}) {
  const auto want = json::read_strict(text, options);
  for (const char junk : {'\0', '"', '}', '\\', '1'}) {
    std::string buffer(text);
    buffer.append(json::read_padding, junk);
    json::ReadOptions in_place = options;
    in_place.padded = true;
    const auto got = json::read(std::string_view(buffer.data(), text.size()), in_place);
    ASSERT_EQ(bool(got), bool(want)) << "in place, followed by " << junk << ", text: " << text;
    if (want) {
      EXPECT_TRUE(same(*got.value, *want.value)) << "in place, text: " << text;
    } else {
      EXPECT_EQ(got.error.text(), want.error.text()) << "in place, text: " << text;
    }
  }
  {
    // A reader that lets the text go once it is sure of the value: the text is overwritten then,
    // and the value must not change, nor a read that fails let it go.
    std::string buffer(text);
    buffer.append(json::read_padding, '\0');
    json::ReadOptions releasing = options;
    releasing.padded = true;
    int released = 0;
    releasing.release_text = [&] {
      ++released;
      std::fill(buffer.begin(), buffer.end(), '[');
    };
    const auto got = json::read(std::string_view(buffer.data(), text.size()), releasing);
    ASSERT_EQ(bool(got), bool(want)) << "releasing, text: " << text;
    EXPECT_LE(released, 1);
    if (want) {
      EXPECT_TRUE(same(*got.value, *want.value)) << "releasing, text: " << text;
    } else {
      EXPECT_EQ(released, 0) << text;
      EXPECT_EQ(got.error.text(), want.error.text()) << "releasing, text: " << text;
    }
  }
  const auto got = json::read(text, options);
  ASSERT_EQ(bool(got), bool(want)) << "text: " << text << "\nstrict: " << want.error.text();
  if (want) {
    EXPECT_TRUE(same(*got.value, *want.value)) << "text: " << text;
  } else {
    EXPECT_EQ(got.error.text(), want.error.text()) << "text: " << text;
  }
}

std::string nested_arrays(int depth) {
  std::string s;
  for (int i = 0; i < depth; ++i) s += (i % 2 == 0) ? "[" : "{\"k\":";
  s += "0";
  for (int i = depth - 1; i >= 0; --i) s += (i % 2 == 0) ? "]" : "}";
  return s;
}

}  // namespace

TEST(JsonFastRead, EdgeCasesAgreeWithTheStrictReader) {
  const std::string texts[] = {
      "-0",
      "[-0]",
      "{\"a\":-0}",
      "[-0 ,1]",
      "-0.0",
      "[0, \"-0\"]",
      "[0,\"2024-01-05\"]",
      "0",
      "18446744073709551615",
      "18446744073709551616",
      "-9223372036854775808",
      "-9223372036854775809",
      "1e400",
      "-1e400",
      "1e-400",
      "2e1",
      "20.0",
      "1E5",
      "\"\\udc00\"",
      "\"\\ud800\"",
      "\"\\ud83d\\ude00\"",
      "\"\\u0000\"",
      "\"a\\/b\"",
      "\xEF\xBB\xBF{}",
      "{}\f",
      "\f{}",
      "\v1",
      " \t\r\n[] \n",
      "{\"a\":1,\"a\":2}",
      "{\"a\":{\"b\":1},\"c\":{\"b\":2}}",
      "[1,]",
      "[01]",
      "tru",
      "nul",
      "\"\x01\"",
      "\"\xFF\"",
      "\"\xED\xA0\x80\"",
      "",
      "   ",
      "1 2",
      "[1] x",
      "{\"\":0}",
      nested_arrays(127),
      nested_arrays(128),
      nested_arrays(1100),
  };
  for (const auto& text : texts) expect_agreement(text);
  // Repeats under each policy, small and large objects, and a limit chosen by the caller.
  std::string big = "{";
  for (int i = 0; i < 40; ++i) big += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
  for (const std::string& text :
       {big + "\"k7\":99}", big + "\"k30\":99}", big + "\"k40\":99}", "[" + big + "\"k39\":0}]",
        "[" + big + "\"k16\":{\"k\":1}}]", std::string("{\"x\":[1,{\"y\":0,\"y\":1}]}")}) {
    expect_agreement(text);
    expect_agreement(text, {json::Duplicates::last_wins});
  }
  expect_agreement(nested_arrays(5), {json::Duplicates::reject, 4});
  expect_agreement(nested_arrays(4), {json::Duplicates::reject, 4});
}

TEST(JsonFastRead, RandomTextsAndTheirMutationsAgree) {
  qc::test::RandomJson gen(7301);
  const std::string inserts[] = {",", "]", "}", "\"", "\\", ":", "-0", " ", "\n", "\x01", "\xC3", "{\"a\":1,\"a\":2}"};
  for (int i = 0; i < 1500; ++i) {
    const json::Value value = gen.value(5);
    const std::string text = gen.coin() ? json::write_compact(value) : json::write_indented(value);
    SCOPED_TRACE("case " + std::to_string(i));
    expect_agreement(text);
    std::string cut = text.substr(0, gen.below(text.size() + 1));
    expect_agreement(cut);
    std::string grown = text;
    grown.insert(gen.below(text.size() + 1), inserts[gen.below(std::size(inserts))]);
    expect_agreement(grown);
    expect_agreement(grown, {json::Duplicates::last_wins});
  }
}

TEST(JsonFastRead, CommonTextsTakeTheFastPath) {
  const std::string_view texts[] = {
      R"({"type":"stream_event","event":{"type":"content_block_delta","index":0,"delta":{"type":"text_delta","text":"Hi"}}})",
      R"({"id":"t1","items":[["User",{"text":"x\ny","at":1700000000000}],["Assistant","ok"]],"total_cost":0.0125})",
      "{\n  \"theme_mode\": \"system\",\n  \"list\": [\n    1,\n    -2\n  ]\n}",
  };
  for (auto text : texts) {
    auto fast = json::read_fast(text, {});
    ASSERT_TRUE(fast.has_value()) << text;
    EXPECT_TRUE(same(*fast, *json::read_strict(text, {}).value)) << text;
    // And they let their text go before the value is built.
    json::ReadOptions releasing;
    bool released = false;
    releasing.release_text = [&] { released = true; };
    EXPECT_TRUE(json::read(text, releasing));
    EXPECT_TRUE(released) << text;
  }
}
