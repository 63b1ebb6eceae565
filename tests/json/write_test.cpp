// The writers against Python's json module, byte for byte.
#include "json/json.h"
#include "support/random_json.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

namespace json = qc::json;

namespace {

// Runs python3 on a script; its standard output, or an empty optional when python3 failed.
std::optional<std::string> python(const std::string& script, const std::string& input) {
  char dir[] = "/tmp/qc-json-XXXXXX";
  if (!mkdtemp(dir)) return std::nullopt;
  const std::string base = dir;
  std::ofstream(base + "/s.py") << script;
  std::ofstream(base + "/in", std::ios::binary) << input;
  const std::string cmd = "python3 " + base + "/s.py < " + base + "/in > " + base + "/out";
  int rc = std::system(cmd.c_str());
  std::optional<std::string> out;
  if (rc == 0) {
    std::ifstream f(base + "/out", std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    out = ss.str();
  }
  std::system(("rm -rf " + base).c_str());
  return out;
}

// Python writes each input line's value indented and compactly, separated by NUL bytes.
const char* dump_script = R"(import json, sys
out = []
for line in sys.stdin.buffer.read().split(b"\n"):
    if not line:
        continue
    v = json.loads(line.decode("utf-8"))
    out.append(json.dumps(v, indent=2, ensure_ascii=False))
    out.append(json.dumps(v, ensure_ascii=False, separators=(",", ":")))
sys.stdout.buffer.write("\0".join(out).encode("utf-8"))
)";

std::vector<std::string> split_nul(const std::string& s) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    std::size_t at = s.find('\0', start);
    parts.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return parts;
}

void expect_like_python(const std::vector<json::Value>& values) {
  std::string input;
  for (const auto& v : values) input += json::write_compact(v) + "\n";
  auto out = python(dump_script, input);
  ASSERT_TRUE(out.has_value()) << "python3 is needed for this test (scripts/install-deps.sh installs it)";
  auto parts = split_nul(*out);
  ASSERT_EQ(parts.size(), values.size() * 2);
  for (std::size_t i = 0; i < values.size(); ++i) {
    EXPECT_EQ(json::write_indented(values[i]), parts[2 * i]) << "value " << i;
    EXPECT_EQ(json::write_compact(values[i]), parts[2 * i + 1]) << "value " << i;
  }
}

}  // namespace

TEST(JsonWrite, FixedValuesMatchPython) {
  std::vector<json::Value> values = {
      json::Value::object(),
      json::Value::array(),
      json::Value::parse(R"({"a":[],"b":{},"c":[1,[2,[]],{"d":null}],"e":"x"})"),
      json::Value::parse(R"(["\"\\\/\b\f\n\r\t\u0001\u001f\u007f", "é/€😀"])"),
      json::Value::array({0.0, -0.0, 1.0, 0.1, 1e15, 1e16, 1.5e16, 1e-4, 1e-5, 1.5e-7, 123456789.125, 1e300, 5e-324,
                          1.7976931348623157e308, 0.30000000000000004, 100.0, -2.5}),
      json::Value::array({INT64_MIN, UINT64_MAX, 0, -1}),
      json::Value::array({json::f32(0.1f), json::f32(300.0f), json::f32(1e-7f), json::f32(3.4028235e38f)}),
  };
  expect_like_python(values);
}

TEST(JsonWrite, RandomValuesMatchPython) {
  qc::test::RandomJson gen(20261216);
  std::vector<json::Value> values;
  for (int i = 0; i < 400; ++i) values.push_back(gen.value(5));
  for (int i = 0; i < 2000; ++i)
    values.push_back(json::Value::array({gen.finite(), json::f32(static_cast<float>(gen.finite()))}));
  expect_like_python(values);
}

TEST(JsonWrite, IndentedFormOfTheFiles) {
  auto v = json::Value::parse(R"({"projects":[],"active":null,"list":[{"path":"/a","added":1}],"map":{}})");
  EXPECT_EQ(json::write_indented(v),
            "{\n  \"projects\": [],\n  \"active\": null,\n  \"list\": [\n    {\n      \"path\": \"/a\",\n"
            "      \"added\": 1\n    }\n  ],\n  \"map\": {}\n}");
}

TEST(JsonWrite, IllFormedUtf8BecomesReplacementCharacters) {
  json::Value v = std::string(
      "a\xFF"
      "b\xC3");
  EXPECT_EQ(json::write_compact(v),
            "\"a\xEF\xBF\xBD"
            "b\xEF\xBF\xBD\"");
  EXPECT_TRUE(json::read(json::write_compact(v)));
}

// A long text streamed out in pieces is the same bytes as written whole, wherever the pieces
// fall: in the middle of characters, of escapes, of runs of bad bytes.
TEST(JsonWrite, PiecesOfAnEscapedTextJoinToTheWholeText) {
  const std::string_view atoms[] = {"a", "\n", "\"", "\\", "\x01", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80",
                                    "\xFF", "\x80", "\xC3", "\xE2\x82", "\x80\x80\x80\x80\x80", "\xED\xA0\x80"};
  std::mt19937 rng(11);
  for (int round = 0; round < 300; ++round) {
    std::string text;
    for (int n = rng() % 200; n-- > 0;) text += atoms[rng() % std::size(atoms)];
    std::string whole;
    json::append_string(whole, text);
    for (std::size_t piece : {1, 4, 5, 7, 13, 64, 4096}) {
      std::string joined = "\"";
      std::size_t pieces = 0;
      ASSERT_TRUE(json::put_escaped_pieces(text, piece, [&](std::string_view p) {
        joined += p;
        ++pieces;
        return true;
      }));
      joined += '"';
      ASSERT_EQ(joined, whole) << "piece " << piece;
      if (piece >= 4) {
        EXPECT_LE(pieces, text.size() / (piece - 3) + 1);
      }
    }
  }
  int calls = 0;
  EXPECT_FALSE(json::put_escaped_pieces(std::string(100, 'x'), 10, [&](std::string_view) { return ++calls < 3; }));
  EXPECT_EQ(calls, 3);
}

TEST(JsonWrite, FloatsReadBackExactly) {
  qc::test::RandomJson gen(7);
  for (int i = 0; i < 20000; ++i) {
    double d = gen.finite();
    std::string text;
    json::append_double(text, d);
    auto r = json::read(text);
    ASSERT_TRUE(r) << text;
    EXPECT_EQ(r.value->get<double>(), d) << text;
    float f = static_cast<float>(d);
    if (std::isfinite(f)) {
      std::string ft;
      json::append_double(ft, json::f32(f));
      EXPECT_EQ(static_cast<float>(json::read(ft).value->get<double>()), f) << ft;
    }
  }
  std::string nan;
  json::append_double(nan, std::nan(""));
  EXPECT_EQ(nan, "null");
}
