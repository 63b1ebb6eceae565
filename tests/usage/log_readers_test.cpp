// The line readers of Claude Rido's and Pi's logs, the duplicate rule, timestamps and the price
// table, each as a table of lines or ids and what they give.
#include <gtest/gtest.h>

#include "catalog/plan_limits.h"
#include "json/json.h"
#include "usage/claude_logs.h"
#include "usage/pi_logs.h"
#include "usage/prices.h"

namespace qc::usage {
namespace {

constexpr std::int64_t kJune1 = 1748779200;  // 2025-06-01T12:00:00Z
const clock::UtcTime kEarly{0, 0};

std::string claude_line(const std::string& usage, const std::string& extra = R"("sessionId":"s1","requestId":"r1")",
                        const std::string& message_extra = R"("id":"m1","model":"claude-sonnet-4-5")") {
  return R"({"type":"assistant","timestamp":"2025-06-01T12:00:00Z",)" + extra + R"(,"message":{)" + message_extra +
         R"(,"usage":)" + usage + "}}";
}

TEST(ClaudeLine, RowsAndSkippedLines) {
  struct Case {
    std::string line;
    std::optional<TokenCounts> tokens;
    const char* what;
  };
  const Case cases[] = {
      {claude_line(R"({"input_tokens":3,"output_tokens":5,"cache_creation_input_tokens":7,"cache_read_input_tokens":11})"),
       TokenCounts{3, 5, 7, 11}, "all four counts"},
      {claude_line(R"({"output_tokens":5,"cache_creation_input_tokens":7,)"
                   R"("cache_creation":{"ephemeral_5m_input_tokens":3,"ephemeral_1h_input_tokens":4}})"),
       TokenCounts{0, 5, 7, 0, 4}, "an hour's cache writes"},
      {claude_line(R"({"output_tokens":5,"cache_creation_input_tokens":7,"cache_creation":{"ephemeral_1h_input_tokens":9}})"),
       TokenCounts{0, 5, 7, 0, 7}, "no more hour writes than writes"},
      {claude_line(R"({"output_tokens":5,"cache_creation_input_tokens":7,"cache_creation":{"ephemeral_1h_input_tokens":"x"}})"),
       TokenCounts{0, 5, 7, 0, 0}, "an unreadable split keeps the line"},
      {claude_line(R"({"output_tokens":5})"), TokenCounts{0, 5, 0, 0}, "only output tokens"},
      {claude_line(R"({"output_tokens":5,"input_tokens":null})"), TokenCounts{0, 5, 0, 0}, "null counts as absent"},
      {claude_line(R"({"input_tokens":0,"output_tokens":0})"), std::nullopt, "all counts 0"},
      {claude_line(R"({"output_tokens":5.0})"), std::nullopt, "a float count spoils the line"},
      {claude_line(R"({"output_tokens":-5})"), std::nullopt, "a negative count spoils the line"},
      {claude_line(R"({"output_tokens":5})", R"("sessionId":5)"), std::nullopt, "a session id that is no text"},
      {claude_line(R"({"output_tokens":5})", R"("x":1)", R"("id":"m1","model":"")"), std::nullopt, "an empty model"},
      {claude_line(R"({"output_tokens":5})", R"("x":1)", R"("id":"m1")"), std::nullopt, "no model"},
      {claude_line(R"({"output_tokens":5})", R"("x":1)", R"("id":"m1","model":"claude-x","content":[{"a":1}])"),
       TokenCounts{0, 5, 0, 0}, "other members are not read"},
      {R"({"type":"user","timestamp":"2025-06-01T12:00:00Z","message":{"model":"m","usage":{"output_tokens":5},"role":"assistant"}})",
       std::nullopt, "a user line"},
      {claude_line(R"({"output_tokens":5})") + " trailing", std::nullopt, "text after the object"},
      {claude_line(R"({"output_tokens":5})") + " \r", TokenCounts{0, 5, 0, 0}, "white space after the object"},
      {R"({"type":"assistant","message":{"model":"m","usage":{"output_tokens":5}}})", std::nullopt, "no timestamp"},
      {R"({"type":"assistant","timestamp":1748779200000.0,"message":{"model":"m","usage":{"output_tokens":5}}})",
       std::nullopt, "a float timestamp"},
      {R"({"type":"assistant","timestamp":1748779200000,"message":{"model":"m","usage":{"output_tokens":5}}})",
       TokenCounts{0, 5, 0, 0}, "integer milliseconds"},
      {R"({"type":"assistant","timestamp":"2025-06-01T12:00:00Z","message":{"model":"m","usage":{"output_tokens":5}}} )",
       TokenCounts{0, 5, 0, 0}, "without ids"},
      {R"({"type": "assistant", "usage": 1})", std::nullopt, "the words, but no message"},
      {R"({"type":"assistant","timestamp":"2025-06-01T12:00:00Z","message":{"model":"m","usage":{"output_tokens":5}})",
       std::nullopt, "a cut line"},
      {"{\"type\":\"assistant\",\"timestamp\":\"2025-06-01T12:00:00Z\",\"message\":{\"model\":\"m\xff\",\"usage\":{\"output_tokens\":5}}}",
       std::nullopt, "not UTF-8"},
      {R"({"type":"assistant","timestamp":"9999999999999999999","message":{"model":"m","usage":{"output_tokens":5}}})",
       std::nullopt, "an unreadable timestamp"},
      {R"({"type":"assistant","timestamp":9223372036854775807,"message":{"model":"m","usage":{"output_tokens":5}}})",
       std::nullopt, "milliseconds past the date range"},
  };
  for (const Case& c : cases) {
    const auto row = parse_claude_line(c.line, "Claude Rido", kEarly);
    ASSERT_EQ(row.has_value(), c.tokens.has_value()) << c.what;
    if (!row) continue;
    EXPECT_EQ(row->second.tokens, *c.tokens) << c.what;
    EXPECT_EQ(row->second.source, "Claude Rido");
    EXPECT_EQ(row->second.at.seconds, kJune1) << c.what;
    EXPECT_FALSE(row->second.cost);
  }
}

TEST(ClaudeLine, KeysSessionsAndTheTimeCut) {
  const auto row = parse_claude_line(claude_line(R"({"output_tokens":5})"), "C", kEarly);
  ASSERT_TRUE(row && row->first);
  EXPECT_EQ(*row->first, (DuplicateKey{"m1", "r1"}));
  EXPECT_EQ(row->second.session, "s1");
  EXPECT_EQ(row->second.model, "claude-sonnet-4-5");
  const auto no_request = parse_claude_line(claude_line(R"({"output_tokens":5})", R"("sessionId":"s1")"), "C", kEarly);
  ASSERT_TRUE(no_request);
  EXPECT_FALSE(no_request->first) << "a key needs both ids";
  EXPECT_TRUE(parse_claude_line(claude_line(R"({"output_tokens":5})"), "C", {kJune1, 0})) << "exactly at since";
  EXPECT_FALSE(parse_claude_line(claude_line(R"({"output_tokens":5})"), "C", {kJune1, 1}));
}

TEST(DuplicateMessages, MoreOutputWinsInPlace) {
  auto row = [](std::optional<DuplicateKey> key, std::uint64_t output, std::string model) {
    UsageRow r;
    r.model = std::move(model);
    r.tokens.output = output;
    return ClaudeRow{std::move(key), std::move(r)};
  };
  const DuplicateKey a{"m1", "r1"}, b{"m2", "r2"};
  std::vector<ClaudeRow> rows;
  rows.push_back(row(a, 10, "first"));
  rows.push_back(row(std::nullopt, 1, "no key"));
  rows.push_back(row(a, 250, "second"));
  rows.push_back(row(b, 7, "other"));
  rows.push_back(row(a, 250, "third"));
  rows.push_back(row(std::nullopt, 1, "no key again"));
  rows.push_back(row(DuplicateKey{"m1", "r9"}, 3, "same message, other request"));
  const auto out = drop_duplicate_messages(std::move(rows));
  std::vector<std::string> models;
  for (const auto& r : out) models.push_back(r.model);
  EXPECT_EQ(models, (std::vector<std::string>{"second", "no key", "other", "no key again", "same message, other request"}));
  EXPECT_EQ(out[0].tokens.output, 250u);
}

std::string pi_line(const std::string& message, const std::string& line_extra = R"("timestamp":"2025-06-01T12:00:00Z")") {
  return R"({"type":"message",)" + line_extra + R"(,"message":)" + message + "}";
}

TEST(PiLine, RowsCostsAndSkippedLines) {
  struct Case {
    std::string line;
    std::optional<TokenCounts> tokens;
    std::optional<CostVector> cost;
    const char* model;
    const char* what;
  };
  const std::string usage = R"("usage":{"input":10,"output":5)";
  const Case cases[] = {
      {pi_line(R"({"role":"assistant","model":"m",)" + usage + "}}"), TokenCounts{10, 5, 0, 0}, std::nullopt, "m", "plain"},
      {pi_line(R"({"role":"assistant","model":"m",)" + usage + R"(,"cost":{"total":0.5}}})"), TokenCounts{10, 5, 0, 0},
       CostVector{0.5, 0, 0, 0}, "m", "only a total: booked as input"},
      {pi_line(R"({"role":"assistant","model":"m",)" + usage +
               R"(,"cost":{"total":0.5,"input":0.1,"output":0.3,"cacheRead":0.05}}})"),
       TokenCounts{10, 5, 0, 0}, CostVector{0.1, 0.3, 0, 0.05}, "m", "the parts"},
      {pi_line(R"({"role":"assistant","model":"m",)" + usage + R"(,"cost":{"input":0.1,"output":0.3}}})"),
       TokenCounts{10, 5, 0, 0}, std::nullopt, "m", "no total, no cost"},
      {pi_line(R"({"role":"assistant","model":"m","usage":{"input":10.0,"output":5,"cacheRead":-2,"cacheWrite":"3"}})"),
       TokenCounts{0, 5, 0, 0}, std::nullopt, "m", "counts that are not whole numbers count 0"},
      {pi_line(R"({"role":"assistant","model":42,)" + usage + "}}"), TokenCounts{10, 5, 0, 0}, std::nullopt, "unknown",
       "a model that is no text"},
      {pi_line(R"({"role":"assistant","model":"",)" + usage + "}}"), TokenCounts{10, 5, 0, 0}, std::nullopt, "",
       "an empty model stays empty"},
      {pi_line(R"({"role":"assistant","model":"m","timestamp":1748779200000,)" + usage + "}}", R"("x":1)"),
       TokenCounts{10, 5, 0, 0}, std::nullopt, "m", "the message's time"},
      {pi_line(R"({"role":"assistant","model":"m","timestamp":1748779200000,)" + usage + "}}", R"("timestamp":"soon")"),
       TokenCounts{10, 5, 0, 0}, std::nullopt, "m", "an unreadable line time falls back to the message's"},
      {pi_line(R"({"role":"assistant","model":"m",)" + usage + "}}", R"("x":1)"), std::nullopt, std::nullopt, "",
       "no time at all"},
      {pi_line(R"({"role":"user","model":"m","assistant":1,)" + usage + "}}"), std::nullopt, std::nullopt, "",
       "a user message"},
      {R"({"type":"custom","message":{"role":"assistant","model":"m","usage":{"input":1}},"timestamp":"2025-06-01T12:00:00Z"})",
       std::nullopt, std::nullopt, "", "not a message line"},
      {pi_line(R"({"role":"assistant","model":"m","usage":{"input":0,"output":0}})"), std::nullopt, std::nullopt, "",
       "no tokens"},
      {pi_line(R"({"role":"assistant","model":"m","usage":{"input":1},"usage":{"input":2}})"), TokenCounts{2, 0, 0, 0},
       std::nullopt, "m", "a repeated member: the last"},
  };
  for (const Case& c : cases) {
    const auto row = parse_pi_line(c.line, "Pi", std::string("abc"), kEarly);
    ASSERT_EQ(row.has_value(), c.tokens.has_value()) << c.what;
    if (!row) continue;
    EXPECT_EQ(row->tokens, *c.tokens) << c.what;
    EXPECT_EQ(row->cost, c.cost) << c.what;
    EXPECT_EQ(row->model, c.model) << c.what;
    EXPECT_EQ(row->session, "abc");
    EXPECT_EQ(row->at.seconds, kJune1) << c.what;
  }
  EXPECT_FALSE(parse_pi_line(pi_line(R"({"role":"assistant","model":"m",)" + usage + "}}"), "Pi", {}, {kJune1 + 1, 0}));
}

TEST(PiSession, IdFromTheFileName) {
  EXPECT_EQ(pi_session_id("/x/abc.jsonl"), "abc");
  EXPECT_EQ(pi_session_id("/x/2025_abc.part.jsonl"), "2025_abc.part");
  EXPECT_EQ(pi_session_id("/x/a\xff.jsonl"), "a\xEF\xBF\xBD");
  EXPECT_FALSE(pi_session_id("/x/"));
}

TEST(JsonTimestamp, IntegersAndTexts) {
  struct Case {
    const char* json;
    std::optional<clock::UtcTime> want;
  };
  const Case cases[] = {
      {"1748779200123", clock::UtcTime{kJune1, 123'000'000}},
      {R"("2025-06-01T12:00:00.123Z")", clock::UtcTime{kJune1, 123'000'000}},
      {R"("2025-06-01T14:00:00.123+02:00")", clock::UtcTime{kJune1, 123'000'000}},
      {"-1", clock::UtcTime{-1, 999'000'000}},
      {"1748779200123.0", std::nullopt},
      {"9223372036854775808", std::nullopt},  // above the signed range
      {"true", std::nullopt},
      {"null", std::nullopt},
      {R"({"ms":1})", std::nullopt},
      {R"("yesterday")", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(catalog::parse_json_timestamp(*json::read(c.json).value), c.want) << c.json;
}

TEST(ModelPrice, NormalisedIdsAndTheirRows) {
  struct Case {
    const char* model;
    const char* normalised;
    std::optional<std::string_view> prefix;
  };
  const Case cases[] = {
      {"claude-sonnet-4-5-20250929", "claude-sonnet-4-5", "claude-sonnet-4-5"},
      {"claude-sonnet-4-5-20250929[1m]", "claude-sonnet-4-5", "claude-sonnet-4-5"},
      {"claude-sonnet-4-5@20250929", "claude-sonnet-4-5", "claude-sonnet-4-5"},
      {"eu.vendor.claude-opus-4-1-20250805-v1:0", "claude-opus-4-1-20250805-v1", "claude-opus-4-1"},
      {"claude-opus-4-10", "claude-opus-4-10", "claude-opus-4"},
      {"claude-fable-5-1", "claude-fable-5-1", "claude-fable-5-1"},
      {"claude-fable-5-2", "claude-fable-5-2", "claude-fable-5"},
      {"claude-3-5-sonnet-20241022", "claude-3-5-sonnet", std::nullopt},
      {"claude-haiku-4-5-2025092", "claude-haiku-4-5-2025092", "claude-haiku-4-5"},
      {"opus", nullptr, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto id = normalize_model_id(c.model);
    EXPECT_EQ(id.has_value(), c.normalised != nullptr) << c.model;
    if (id && c.normalised) {
      EXPECT_EQ(*id, c.normalised) << c.model;
    }
    const auto price = model_price(c.model);
    EXPECT_EQ(price ? std::optional<std::string_view>(price->prefix) : std::nullopt, c.prefix) << c.model;
  }
  // A million tokens at one rate (Sonnet 4.6 has no long-context tier).
  const auto p = *model_price("claude-sonnet-4-6");
  EXPECT_DOUBLE_EQ(cost_of(p, {1'000'000, 0, 0, 0})[0], 3.0);
  EXPECT_DOUBLE_EQ(cost_of(p, {0, 0, 0, 1'000'000})[3], 0.3);
  EXPECT_DOUBLE_EQ(cost_of(p, {0, 0, 1'000'000, 0})[2], 3.75);
  EXPECT_DOUBLE_EQ(cache_savings(p, {0, 0, 0, 1'000'000}), 2.7);
  EXPECT_DOUBLE_EQ(cache_savings(p, {5, 5, 5, 0}), 0.0);
  EXPECT_DOUBLE_EQ(model_price("claude-fable-5-1")->rates.cache_read, 0.25);
}

// Messages priced as Anthropic publishes its rates: an hour's cache write costs twice the input
// (a five-minute one 1.25 times), and Sonnet 4 and 4.5 charge each kind's tokens past 200k in one
// message at $6 input, $22.50 output, $7.50 and $12 cache writes, $0.60 cache reads per million.
// ccusage 20 gives the same figures for these messages.
TEST(PriceTable, HourCacheWritesAndLongContext) {
  struct Case {
    const char* model;
    TokenCounts tokens;  // input, output, cache write (of which an hour's), cache read
    CostVector cost;
    const char* what;
  };
  const Case cases[] = {
      {"claude-sonnet-4-5-20250929", {1'000, 500, 10'000, 0, 0}, {0.003, 0.0075, 0.0375, 0}, "five-minute writes"},
      {"claude-sonnet-4-5-20250929", {0, 0, 10'000, 0, 10'000}, {0, 0, 0.06, 0}, "an hour's writes: $6, not $3.75"},
      {"claude-opus-4-6", {0, 0, 10'000, 0, 6'000}, {0, 0, 4'000 * 6.25e-6 + 6'000 * 10e-6, 0}, "both kinds of write"},
      {"claude-haiku-4-5-20251001", {0, 0, 10'000, 0, 10'000}, {0, 0, 0.02, 0}, "Haiku's hour"},
      {"claude-opus-4-1-20250805", {0, 0, 10'000, 0, 10'000}, {0, 0, 0.3, 0}, "Opus 4.1's hour"},
      {"claude-sonnet-4-5-20250929", {250'000, 1'000, 0, 0, 0}, {0.6 + 0.3, 0.015, 0, 0}, "input past 200k"},
      {"claude-sonnet-4-5-20250929", {100, 1'000, 0, 300'000, 0}, {0.0003, 0.015, 0, 0.06 + 0.06},
       "cache reads past 200k"},
      {"claude-sonnet-4-5-20250929", {150'000, 300'000, 150'000, 150'000, 0}, {0.45, 3.0 + 2.25, 0.5625, 0.045},
       "output past 200k, the other kinds under it"},
      {"claude-sonnet-4-5-20250929", {0, 0, 300'000, 0, 300'000}, {0, 0, 1.2 + 1.2, 0}, "an hour's writes past 200k"},
      {"claude-sonnet-4-5[1m]", {200'000, 0, 0, 0, 0}, {0.6, 0, 0, 0}, "exactly 200k: the short rate"},
      {"claude-sonnet-4-20250514", {250'000, 1'000, 0, 0, 0}, {0.9, 0.015, 0, 0}, "Sonnet 4 past 200k"},
      {"claude-sonnet-4-6", {250'000, 0, 0, 0, 0}, {0.75, 0, 0, 0}, "Sonnet 4.6: one rate"},
  };
  for (const Case& c : cases) {
    const auto price = model_price(c.model);
    ASSERT_TRUE(price) << c.what;
    const CostVector cost = cost_of(*price, c.tokens);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(cost[i], c.cost[i], 1e-12) << c.what << " #" << i;
  }
  // Savings follow the tier too: 300k cache reads of Sonnet 4.5 as input would have cost $1.20.
  EXPECT_NEAR(cache_savings(*model_price("claude-sonnet-4-5"), {0, 0, 0, 300'000, 0}), 1.2 - 0.12, 1e-12);
}

}  // namespace
}  // namespace qc::usage
