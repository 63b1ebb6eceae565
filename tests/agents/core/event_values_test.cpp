// Texts of results and content, streamed tool input, and the context window.

#include <gtest/gtest.h>

#include "agents/core/event_values.h"

namespace qc {
namespace {

json::Value parse(const char* text) { return json::Value::parse(text); }

TEST(ValueText, Table) {
  const std::pair<const char*, const char*> rows[] = {
      {R"(null)", ""},
      {R"("plain")", "plain"},
      {R"([{"type":"text","text":"a"},{"type":"image","source":{"data":7}},{"type":"text","text":"b"}])",
       "a\n[image]\nb"},
      {R"([{"type":"tool_use","id":"x"},{"type":"thinking","text":"hidden"},{"type":"text","text":5},{"text":"no type"}])",
       ""},
      {R"([{"type":"image"}])", "[image]"},
      {R"([])", ""},
      {R"(3)", "3"},
      {R"(true)", "true"},
      {R"({"z":1,"a":[true,null]})", R"({"z":1,"a":[true,null]})"},
  };
  for (auto [value, text] : rows) EXPECT_EQ(value_text(parse(value)), text) << value;
}

TEST(FinishToolInput, ParsesOnlyCompleteInput) {
  json::Value input;
  std::string streamed = R"({"path":"src/ma)";
  finish_tool_input(input, streamed);
  EXPECT_TRUE(input.is_null());
  EXPECT_EQ(streamed, R"({"path":"src/ma)");

  streamed += R"(in.rs","z":1,"a":2}  )";
  finish_tool_input(input, streamed);
  EXPECT_EQ(json::write_compact(input), R"({"path":"src/main.rs","z":1,"a":2})");
  EXPECT_EQ(streamed, "");

  for (const char* bad : {"", "   ", R"({"a":1} {"b":2})", R"({"a":1}x)"}) {
    json::Value none;
    std::string text = bad;
    finish_tool_input(none, text);
    EXPECT_TRUE(none.is_null()) << bad;
    EXPECT_EQ(text, bad);
  }

  // An input that is already known is left alone.
  json::Value known = parse(R"({"k":1})");
  std::string leftover = R"({"other":2})";
  finish_tool_input(known, leftover);
  EXPECT_EQ(json::write_compact(known), R"({"k":1})");
  EXPECT_EQ(leftover, R"({"other":2})");
}

TEST(ContextWindow, ActiveModelFirstThenFirstUsable) {
  const json::Value usage = parse(R"({
      "haiku":{"contextWindow":-1},
      "opus":{"inputTokens":3},
      "sonnet":{"contextWindow":1.5},
      "big":{"contextWindow":1000000},
      "small":{"contextWindow":200000}})");
  EXPECT_EQ(context_window_from_model_usage(usage, std::string("small")), 200000u);
  EXPECT_EQ(context_window_from_model_usage(usage, std::string("opus")), 1000000u);
  EXPECT_EQ(context_window_from_model_usage(usage, std::nullopt), 1000000u);
  EXPECT_EQ(context_window_from_model_usage(usage, std::string("missing")), 1000000u);
  EXPECT_EQ(context_window_from_model_usage(parse(R"({"a":{"contextWindow":0}})"), std::nullopt), 0u);
  EXPECT_EQ(context_window_from_model_usage(parse(R"({"a":{"contextWindow":"1"}})"), std::nullopt), std::nullopt);
  EXPECT_EQ(context_window_from_model_usage(parse(R"([])"), std::nullopt), std::nullopt);
}

}  // namespace
}  // namespace qc
