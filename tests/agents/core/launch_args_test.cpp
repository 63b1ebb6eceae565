#include "agents/core/launch_args.h"

#include <gtest/gtest.h>

#include "agents/core/agent_program.h"

namespace qc::agents {
namespace {

using Words = std::vector<std::string>;

TEST(SplitLaunchArgs, SplitsLikeAShellWithoutExpanding) {
  const std::vector<std::pair<std::string, Words>> cases = {
      {"", {}},
      {" \t \n", {}},
      {"--a   --b", {"--a", "--b"}},
      {"--name \"two words\" 'and two'", {"--name", "two words", "and two"}},
      {"one\\ word", {"one word"}},
      {"\"\"", {""}},
      {"a '' b", {"a", "", "b"}},
      {"\\", {""}},
      {"\"in \\\"dq\\\"\" 'sq \\ stays'", {"in \"dq\"", "sq \\ stays"}},
      {"x\xC2\xA0y\xE3\x80\x80z", {"x", "y", "z"}},  // no-break and ideographic spaces
      {"pre\"mid dle\"post", {"premid dlepost"}},
      {"'unclosed quote runs", {"unclosed quote runs"}},
      {"$HOME ~ *", {"$HOME", "~", "*"}},
  };
  for (const auto& [text, words] : cases) EXPECT_EQ(split_launch_args(text), words) << text;
}

TEST(ParseAutoCompactWindow, AcceptsSeparatedNumbersInRange) {
  const std::vector<std::pair<std::string, std::optional<std::uint64_t>>> cases = {
      {"300,000", 300000},
      {"300_000", 300000},
      {"300 000", 300000},
      {"+250_000", 250000},
      {"100000", 100000},
      {"1000000", 1000000},
      {"99999", std::nullopt},
      {"1000001", std::nullopt},
      {"-300000", std::nullopt},
      {"3e5", std::nullopt},
      {"+", std::nullopt},
      {"", std::nullopt},
      {"99999999999999999999999", std::nullopt},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(parse_auto_compact_window(text), value) << text;
}

TEST(ProviderDisplayName, TrimsOrFallsBackToTheKindLabel) {
  ProviderInstance pi;
  pi.kind = Provider::Pi;
  pi.name = "  ";
  EXPECT_EQ(display_name(pi), "Pi");
  pi.name = " Work Pi ";
  EXPECT_EQ(display_name(pi), "Work Pi");
  ProviderInstance jc;
  jc.kind = Provider::Jcode;
  EXPECT_EQ(display_name(jc), "jcode");
}

}  // namespace
}  // namespace qc::agents
