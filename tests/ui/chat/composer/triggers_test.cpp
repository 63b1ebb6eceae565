// The "@", "$" and "/" words under the cursor, their candidates and what taking one inserts.
#include <gtest/gtest.h>

#include "ui/chat/composer/triggers.h"

namespace qc::chat {
namespace {

std::vector<CommandEntry> commands() {
  return {{"review", "Review a change", "", false}, {"model", "Choose the model", "", false},
          {"deploy", "Ship it", "", true},          {"preview", "Preview", "", false},
          {"re-run", "", "", false}};
}

std::optional<char> kind_at(std::string_view text, std::size_t cursor = std::string::npos) {
  const auto cmds = commands();
  const std::vector<std::string> files{"src/", "src/main.cpp"};
  TriggerSources s{&files, &cmds, true};
  auto t = active_trigger(text, cursor == std::string::npos ? text.size() : cursor, std::nullopt, s);
  return t ? std::optional(t->kind) : std::nullopt;
}

TEST(Triggers, WhereAWordStartsATrigger) {
  struct Case {
    const char* text;
    std::optional<char> kind;
  } cases[] = {
      {"/", '/'},           {"/re", '/'},           {"hello /re", std::nullopt}, {"line\n/re", '/'},
      {"a@b", std::nullopt}, {"see @sr", '@'},      {"@", '@'},                  {"x $dep", '$'},
      {"", std::nullopt},   {"word ", std::nullopt}, {"tab\t@m", '@'},           {"é\u3000@m", '@'},
  };
  for (const auto& c : cases) EXPECT_EQ(kind_at(c.text), c.kind) << c.text;
  // The word ends at the cursor: text after it does not count.
  EXPECT_EQ(kind_at("/review now", 3), '/');
  EXPECT_EQ(kind_at("/review now", 0), std::nullopt);
}

TEST(Triggers, DismissedTextHidesTheMenuUntilItChanges) {
  const auto cmds = commands();
  TriggerSources s{nullptr, &cmds, true};
  EXPECT_FALSE(active_trigger("/re", 3, std::string("/re"), s));
  EXPECT_TRUE(active_trigger("/rev", 4, std::string("/re"), s));
}

TEST(Triggers, CommandCandidatesPrefixFirstAndAtMostForty) {
  const auto cmds = commands();
  TriggerSources s{nullptr, &cmds, false};
  auto t = active_trigger("/re", 3, std::nullopt, s);
  ASSERT_TRUE(t);
  std::vector<std::string> names;
  for (const auto& c : t->candidates) names.push_back(c.command.name);
  EXPECT_EQ(names, (std::vector<std::string>{"review", "re-run", "preview"}));  // skills off for "/"
  auto skills = active_trigger("$", 1, std::nullopt, s);
  ASSERT_TRUE(skills);
  ASSERT_EQ(skills->candidates.size(), 1u);
  EXPECT_EQ(skills->candidates[0].command.name, "deploy");

  std::vector<CommandEntry> many;
  for (int i = 0; i < 41; ++i) many.push_back({"x" + std::to_string(i), "", "", false});
  TriggerSources m{nullptr, &many, true};
  EXPECT_EQ(active_trigger("/x", 2, std::nullopt, m)->candidates.size(), 40u);
}

TEST(Triggers, MentionsRankTheNameMatchThenShorterPaths) {
  const std::vector<std::string> files{"docs/", "docs/main-notes.md", "src/", "src/app/main.cpp", "src/main.cpp",
                                       "tests/domain.cpp", "README.md"};
  TriggerSources s{&files, nullptr, true};
  auto t = active_trigger("@MAIN", 5, std::nullopt, s);
  ASSERT_TRUE(t);
  std::vector<std::string> paths;
  for (const auto& c : t->candidates) paths.push_back(c.path);
  EXPECT_EQ(paths, (std::vector<std::string>{"src/main.cpp", "src/app/main.cpp", "docs/main-notes.md",
                                             "tests/domain.cpp"}));
  auto dirs = active_trigger("@doc", 4, std::nullopt, s);
  ASSERT_TRUE(dirs);
  EXPECT_TRUE(dirs->candidates[0].is_dir);
  // No index yet: a trigger without candidates.
  TriggerSources none{nullptr, nullptr, true};
  auto empty = active_trigger("@x", 2, std::nullopt, none);
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->candidates.empty());
}

TEST(Triggers, TakingACandidateReplacesTheWordUpToTheCursor) {
  Trigger at{'@', 4, {}};
  TriggerCandidate file;
  file.mention = true;
  file.path = "src/main.cpp";
  const auto in = accept_candidate(at, file, 7);
  EXPECT_EQ(in.from, 4u);
  EXPECT_EQ(in.to, 7u);
  EXPECT_EQ(in.text, "@src/main.cpp ");

  TriggerCandidate cmd;
  cmd.command.name = "review";
  EXPECT_EQ(accept_candidate(Trigger{'/', 0, {}}, cmd, 3).text, "/review ");
  EXPECT_EQ(accept_candidate(Trigger{'$', 0, {}}, cmd, 3).text, "$review ");
  cmd.command.name = "model";
  const auto model = accept_candidate(Trigger{'/', 0, {}}, cmd, 3);
  EXPECT_TRUE(model.open_model_picker);
  EXPECT_TRUE(model.text.empty());
}

}  // namespace
}  // namespace qc::chat
