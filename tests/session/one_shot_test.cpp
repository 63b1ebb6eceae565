// One-shot runs: program arguments from the settings, the title prompt, and cleaning the reply.

#include <gtest/gtest.h>

#include "session/one_shot.h"

namespace qc {
namespace {

TEST(OneShot, TargetFromTextModelAndReasoning) {
  struct Row {
    const char* text_model;
    std::optional<std::string> reasoning;
    std::optional<Provider> configured;
    bool enabled;
    std::optional<OneShotTarget> target;
  };
  using L = ReasoningLevel;
  const Row rows[] = {
      {"claude:haiku", std::nullopt, std::nullopt, true,
       OneShotTarget{"claude", Provider::Claude, "haiku", std::nullopt}},
      {"claude:", std::nullopt, std::nullopt, true, OneShotTarget{"claude", Provider::Claude, "", std::nullopt}},
      {"pi:openrouter/meta/llama", "minimal", std::nullopt, true,
       OneShotTarget{"pi", Provider::Pi, "openrouter/meta/llama", L::Minimal}},
      {"claude:us.anthropic:v2", "max", std::nullopt, true,
       OneShotTarget{"claude", Provider::Claude, "us.anthropic:v2", L::Max}},
      {"claude:haiku", "ultrathink", std::nullopt, true,
       OneShotTarget{"claude", Provider::Claude, "haiku", std::nullopt}},
      {"claude:haiku", "default", std::nullopt, true, OneShotTarget{"claude", Provider::Claude, "haiku", std::nullopt}},
      {"claude:haiku", "High", std::nullopt, true, OneShotTarget{"claude", Provider::Claude, "haiku", std::nullopt}},
      {"work:sonnet", "low", Provider::Claude, true, OneShotTarget{"work", Provider::Claude, "sonnet", L::Low}},
      {"pi:x", std::nullopt, Provider::Claude, true, OneShotTarget{"pi", Provider::Claude, "x", std::nullopt}},
      {"work:sonnet", std::nullopt, std::nullopt, true, std::nullopt},        // unknown id, not configured
      {"claude:haiku", std::nullopt, Provider::Claude, false, std::nullopt},  // disabled
      {"jcode:any", std::nullopt, std::nullopt, true, std::nullopt},
      {"mine:m", std::nullopt, Provider::Jcode, true, std::nullopt},
      {"claude", std::nullopt, std::nullopt, true, std::nullopt},  // no colon
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text_model);
    auto target = one_shot_target(row.text_model, row.reasoning, row.configured, row.enabled);
    ASSERT_EQ(target.has_value(), row.target.has_value());
    if (!target) continue;
    EXPECT_EQ(target->instance_id, row.target->instance_id);
    EXPECT_EQ(target->kind, row.target->kind);
    EXPECT_EQ(target->model, row.target->model);
    EXPECT_EQ(target->level, row.target->level);
  }
}

TEST(OneShot, TitlePrompt) {
  EXPECT_EQ(thread_title_prompt("Fix the login bug"),
            "You name coding-assistant conversations. Reply with only a short title (3 to 6 words, sentence case, no "
            "quotes, no trailing period) for a conversation that starts with the user's message below.\n\n<message>\n"
            "Fix the login bug\n</message>");
  // 1999 ASCII characters and a two-byte character make 2000 characters; what follows is cut.
  std::string long_message(1999, 'a');
  long_message += "\xC3\xA9";
  long_message += "tail";
  const std::string prompt = thread_title_prompt(long_message);
  EXPECT_NE(prompt.find(std::string(1999, 'a') + "\xC3\xA9\n</message>"), std::string::npos);
  EXPECT_EQ(prompt.find("tail"), std::string::npos);
}

TEST(OneShot, CleansTitleReplies) {
  const std::pair<const char*, std::optional<std::string>> rows[] = {
      {"Title: Fix login bug.", "Fix login bug"},
      {"## **Fix login bug**", "Fix login bug"},
      {"Title:Title: Word", "Word"},
      {"Title: Title: Word", "Title: Word"},
      {"title: Word", "title: Word"},
      {"\n  \r\n \"Add dark mode\"  \nsecond line", "Add dark mode"},
      {"- `Refactor parser`", "Refactor parser"},
      {"Speed up the build...", "Speed up the build"},
      {"\xE2\x80\x9C"
       "Quoted title"
       "\xE2\x80\x9D",
       "Quoted title"},
      {"\"\"''\nReal title", std::nullopt},
      {"   \n\t\n", std::nullopt},
      {"", std::nullopt},
      {"Title: ...", std::nullopt},
  };
  for (const auto& [reply, expected] : rows) EXPECT_EQ(clean_title_reply(reply), expected) << reply;

  const std::string sixty(60, 'x');
  EXPECT_EQ(clean_title_reply(sixty), sixty);
  EXPECT_EQ(clean_title_reply(std::string(70, 'x')), sixty + "\xE2\x80\xA6");
  // Characters, not bytes: 61 two-byte characters keep 60 of them.
  std::string wide;
  for (int i = 0; i < 61; ++i) wide += "\xC3\xA9";
  EXPECT_EQ(clean_title_reply(wide), wide.substr(0, 120) + "\xE2\x80\xA6");
}

TEST(OneShot, GenerateThreadTitleUsesTheRunner) {
  std::string seen_prompt;
  OneShotRunner runner = [&](const std::filesystem::path& folder,
                             const std::string& prompt) -> std::optional<std::string> {
    EXPECT_EQ(folder, std::filesystem::path("/proj"));
    seen_prompt = prompt;
    return std::string("Title: Speed up the build.\n");
  };
  EXPECT_EQ(generate_thread_title("/proj", "make it faster", runner), "Speed up the build");
  EXPECT_NE(seen_prompt.find("<message>\nmake it faster\n</message>"), std::string::npos);
  OneShotRunner failing = [](const std::filesystem::path&, const std::string&) { return std::optional<std::string>(); };
  EXPECT_EQ(generate_thread_title("/proj", "x", failing), std::nullopt);
}

TEST(OneShot, ProvisionalTitle) {
  EXPECT_EQ(title_from_message("\n\n  Fix the flaky test  \nmore\nlines"), "Fix the flaky test");
  EXPECT_EQ(title_from_message("   \n \t "), "");
  EXPECT_EQ(title_from_message(""), "");
  EXPECT_EQ(title_from_message(std::string(49, 'y')), std::string(48, 'y') + "\xE2\x80\xA6");
  EXPECT_EQ(title_from_message(std::string(48, 'y')), std::string(48, 'y'));
}

}  // namespace
}  // namespace qc
