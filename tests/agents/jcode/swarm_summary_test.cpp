// The summary line of a jcode swarm agent from its history.

#include <gtest/gtest.h>

#include "agents/jcode/swarm_summary.h"

namespace qc {
namespace {

json::Value parse(const char* text) { return json::Value::parse(text); }

TEST(SwarmSummary, AssistantSummaryLine) {
  const std::pair<const char*, std::optional<std::string>> rows[] = {
      {R"({"role":"assistant","content":"\n\n   Patched the parser  \r\nmore"})", "Patched the parser"},
      {R"({"role":"Assistant","content":"Done"})", std::nullopt},
      {R"({"role":"user","content":"Done"})", std::nullopt},
      {R"({"role":"assistant","content":[{"type":"text","text":"Done"}]})", std::nullopt},
      {R"({"role":"assistant"})", std::nullopt},
      {R"({"role":"assistant","content":" \n\t"})", std::nullopt},
      {R"("assistant")", std::nullopt},
  };
  for (const auto& [message, line] : rows) EXPECT_EQ(assistant_summary_line(parse(message)), line) << message;
  const json::Value long_line = json::Value::object({{"role", "assistant"}, {"content", std::string(300, 'w')}});
  EXPECT_EQ(assistant_summary_line(long_line), std::string(200, 'w'));
}

TEST(SwarmSummary, LatestAssistantSummary) {
  EXPECT_EQ(latest_assistant_summary(parse(R"([
      {"role":"assistant","content":"Old news"},
      {"role":"assistant","content":"Newest assistant"},
      {"role":"assistant","content":[{"type":"text","text":"blocks"}]},
      {"role":"user","content":"a user message"}])")),
            "Newest assistant");
  EXPECT_EQ(latest_assistant_summary(parse(R"([{"role":"user","content":"x"}])")), std::nullopt);
  EXPECT_EQ(latest_assistant_summary(parse(R"([])")), std::nullopt);
  EXPECT_EQ(latest_assistant_summary(parse(R"(null)")), std::nullopt);
}

}  // namespace
}  // namespace qc
