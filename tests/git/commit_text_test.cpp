#include <gtest/gtest.h>

#include "git/commit_text.h"
#include "git_sandbox.h"
#include "json/json.h"

namespace qc::git {
namespace {

TEST(CommitText, TruncationCountsCharacters) {
  const std::string exact(40'000, 'a');
  EXPECT_EQ(truncate_chars(exact, 40'000), exact);
  EXPECT_EQ(truncate_chars(exact + "b", 40'000), exact + "\n[truncated]");
  // "é" is two bytes and one character: never cut inside it.
  EXPECT_EQ(truncate_chars("ééé", 2), "éé\n[truncated]");
  EXPECT_EQ(truncate_chars("ééé", 3), "ééé");
}

TEST(CommitText, TheCommitPromptWhole) {
  const std::string patch40k(40'000, 'p');
  const std::string expected_head =
      "You write concise git commit messages.\n"
      "Return a JSON object with keys: subject, body.\n"
      "Rules:\n"
      "- subject must be imperative, <= 72 chars, and no trailing period\n"
      "- body can be empty string or short bullet points\n"
      "- capture the primary user-visible or developer-visible change\n"
      "\n";
  EXPECT_EQ(commit_message_prompt("feature/x", " a | 2 +-\n", patch40k, "  \n"),
            expected_head + "Branch: feature/x\n\nStaged files:\n a | 2 +-\n\n\nStaged patch:\n" + patch40k);
  EXPECT_EQ(commit_message_prompt(std::nullopt, "s", patch40k + "q", " Use emoji. "),
            expected_head + "Branch: (detached)\n\nStaged files:\ns\n\nStaged patch:\n" + patch40k +
                "\n[truncated]\n\nAdditional instructions:\nUse emoji.");
}

TEST(CommitText, ThePullRequestPromptWhole) {
  PullRequestContext c{"main", "feature/a", "abc1 Add a\n", " a | 1 +\n", "diff --git a/a b/a\n", std::nullopt, ""};
  const std::string tail =
      "\n\nBase branch: main\nHead branch: feature/a\n\nCommits:\nabc1 Add a\n\n\nDiff stat:\n a | 1 +\n\n\n"
      "Diff patch:\ndiff --git a/a b/a\n";
  const std::string head =
      "You write source control change request content.\n"
      "Return a JSON object with keys: title, body.\n"
      "Rules:\n"
      "- title should be concise and specific\n";
  EXPECT_EQ(pull_request_prompt(c),
            head +
                "- body must be markdown and include headings '## Summary' and '## Testing'\n"
                "- under Summary, provide short bullet points\n"
                "- under Testing, include bullet points with concrete checks or 'Not run' where appropriate" +
                tail);
  c.template_text = "## What\n<!-- say what -->\n";
  c.style = " Use Conventional Commit prefixes and keep change request text concise.\n";
  EXPECT_EQ(pull_request_prompt(c),
            head +
                "- body must be markdown and follow the repository change request template structure\n"
                "- fill in the template sections appropriately for this change\n"
                "- drop HTML comments from the template in the generated body\n"
                "- keep the template's markdown structure\n"
                "\nAdditional instructions:\nUse Conventional Commit prefixes and keep change request text concise.\n"
                "\nRepository change request template:\n## What\n<!-- say what -->\n" +
                tail);
}

TEST(CommitText, RepliesReadAsOneObject) {
  struct Case {
    const char* reply;
    std::optional<std::string> object;  // its JSON text when one is found
  };
  const Case cases[] = {
      {"{\"subject\":\"Add x\"}", "{\"subject\":\"Add x\"}"},
      {"Sure!\n```json\n{\"subject\": \"Add x\", \"body\": \"\"}\n```\nDone.", "{\"subject\":\"Add x\",\"body\":\"\"}"},
      {"{\"a\":1} {\"b\":2}", std::nullopt},
      {"{\"a\":1} then }", std::nullopt},
      {"} before {", std::nullopt},
      {"no braces", std::nullopt},
      {"{not json}", std::nullopt},
      {"[1, {\"a\": {\"b\": 2}}]", "{\"a\":{\"b\":2}}"},
  };
  for (const auto& c : cases) {
    auto v = extract_json_object(c.reply);
    if (!c.object) {
      EXPECT_FALSE(v) << c.reply;
      continue;
    }
    ASSERT_TRUE(v) << c.reply;
    EXPECT_EQ(*v, *json::read(*c.object).value) << c.reply;
  }
}

TEST(CommitText, MessagesAndTitlesFromReplies) {
  struct Case {
    const char* reply;
    std::optional<std::string> message;
  };
  const Case commits[] = {
      {"{\"subject\":\" Add login page... \",\"body\":\" - one\\n - two \"}", "Add login page\n\n- one\n - two"},
      {"{\"subject\":\"Fix\",\"body\":\"\"}", "Fix"},
      {"{\"subject\":\"Fix\"}", "Fix"},
      {"{\"subject\":\"Fix\",\"body\":7}", "Fix"},
      {"{\"subject\":\"...\"}", std::nullopt},
      {"{\"subject\":3}", std::nullopt},
      {"{\"body\":\"b\"}", std::nullopt},
      {"{\"subject\":\"A\"}{\"subject\":\"B\"}", std::nullopt},
  };
  for (const auto& c : commits) EXPECT_EQ(commit_message_from_reply(c.reply), c.message) << c.reply;

  using Pair = std::pair<std::string, std::string>;
  EXPECT_EQ(pull_request_text_from_reply("{\"title\":\" T \",\"body\":\" ## Summary\\n\"}"), (Pair{"T", " ## Summary\n"}));
  EXPECT_EQ(pull_request_text_from_reply("{\"title\":\"T\",\"body\":[1]}"), (Pair{"T", ""}));
  EXPECT_EQ(pull_request_text_from_reply("{\"body\":\"b\"}"), std::nullopt);
  EXPECT_EQ(pull_request_text_from_reply("{\"title\":\"  \"}"), std::nullopt);
  // Control characters go, tab and newline stay; a title of nothing else says so.
  EXPECT_EQ(pull_request_text_from_reply("{\"title\":\"T\\u001b[2J\",\"body\":\"a\\u0000b\\tc\\n\\u007f\"}"),
            (Pair{"T[2J", "ab\tc\n"}));
  bool emptied = false;
  EXPECT_EQ(pull_request_text_from_reply("{\"title\":\"\\u001b\\r\"}", &emptied), std::nullopt);
  EXPECT_TRUE(emptied);

  // The model is asked once with the whole prompt; none from it gives none.
  std::vector<std::string> asked;
  TextModelPrompt model = [&](const std::string& project, const std::string& prompt) -> std::optional<std::string> {
    asked.push_back(project + "|" + prompt);
    return std::string("{\"subject\":\"Add a\"}");
  };
  EXPECT_EQ(generate_commit_message("/p", "main", "s", "d", "", model), "Add a");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], "/p|" + commit_message_prompt("main", "s", "d", ""));
  EXPECT_FALSE(generate_commit_message("/p", "main", "s", "d", "", [](auto&, auto&) { return std::nullopt; }));
}

using StyleText = test::GitSandbox;

TEST_F(StyleText, TheThreeStyles) {
  const std::string empty = path("empty-repo");
  std::filesystem::create_directories(empty);
  git(empty, {"init", "-q"});
  EXPECT_EQ(writing_style_instruction(empty, WritingStyle::RepoConventions, "x"), "");  // no commits: git log fails
  const std::string repo = make_repo("r");
  write("r/a", "a");
  git(repo, {"add", "a"});
  git(repo, {"commit", "-q", "-m", "feat: add a"});
  EXPECT_EQ(writing_style_instruction(repo, WritingStyle::RepoConventions, "x"),
            "Match the style of this repository's recent commit messages:\nfeat: add a\nfirst");
  EXPECT_EQ(writing_style_instruction(repo, WritingStyle::Conventional, "x"),
            "Use Conventional Commit prefixes and keep change request text concise.");
  EXPECT_EQ(writing_style_instruction(repo, WritingStyle::Custom, " Be brief. "), " Be brief. ");
}

}  // namespace
}  // namespace qc::git
