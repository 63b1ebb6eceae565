#include <filesystem>

#include "git/branch_names.h"
#include "git_sandbox.h"

namespace qc::git::test {
namespace {

TEST(BranchSlug, Table) {
  const std::pair<const char*, const char*> cases[] = {
      {"Add the Login page!", "add-the-login-page"},
      {"feature//Foo__bar", "feature/foo__bar"},
      {"  --x--  ", "x"},
      {"\xC3\x9Cn\xC3\xAF"
       "code",
       "n-code"},
      {"?!.,", "update"},
      {"it's \"quoted\" `here`", "its-quoted-here"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(slugify_branch_name(in), out) << in;
  EXPECT_EQ(slugify_branch_name(std::string(100, 'a')), std::string(64, 'a'));
  EXPECT_EQ(slugify_branch_name(std::string(63, 'a') + "-b"), std::string(63, 'a'));
}

TEST(BranchCheck, OptionsAndExpansionsAreRefused) {
  EXPECT_TRUE(is_valid_branch_name("feat/add-search"));
  for (const char* bad : {"-delete", "--force", "a..b", "has space", "@{-1}", "", "x.lock", "a~1"}) {
    EXPECT_FALSE(is_valid_branch_name(bad)) << bad;
  }
}

TEST(BranchReply, JsonObjectFoundInsideText) {
  EXPECT_EQ(json_text_member("Sure! Here it is: {\"branch\": \"fix/x\"} hope {that} helps", "branch"), "fix/x");
  EXPECT_FALSE(json_text_member("no object here", "branch"));
  EXPECT_FALSE(json_text_member("[1, 2]", "branch"));
  EXPECT_FALSE(json_text_member("{\"branch\": [\"x\"]}", "branch"));
}

class BranchNames : public GitSandbox {
 protected:
  // A worktree on a temporary branch, as the creation leaves it.
  BranchNamingRequest request(BranchNaming mode) {
    repo_ = make_repo("r");
    git(repo_, {"worktree", "add", "-q", "-b", "quorline/0000abcd", path("wt"), "HEAD"});
    git(repo_, {"config", "branch.quorline/0000abcd.gh-merge-base", "develop"});
    BranchNamingRequest r;
    r.project = repo_;
    r.message = "Please add search";
    r.worktree_root = path("wt");
    r.temporary_branch = "quorline/0000abcd";
    r.repo = repo_;
    r.mode = mode;
    return r;
  }
  std::string current_branch() { return text_of(run(path("wt"), {"symbolic-ref", "--short", "HEAD"})); }
  static std::string text_of(const Result<std::string>& r) {
    return r ? std::string(r->substr(0, r->find('\n'))) : std::string("<failed>");
  }
  static TextModelPrompt reply(std::string text, std::string* prompt_seen = nullptr) {
    return [text, prompt_seen](const std::string&, const std::string& prompt) -> std::optional<std::string> {
      if (prompt_seen) *prompt_seen = prompt;
      return text;
    };
  }
  std::string repo_;
};

TEST_F(BranchNames, StaticPrefixAndCarriedMergeBase) {
  auto r = request(BranchNaming::Static);
  r.prefix = " team/ ";
  std::string prompt;
  auto name = name_worktree_branch(r, reply("ok {\"branch\": \"feat/Add Search!\"}", &prompt));
  EXPECT_EQ(name, "team/add-search");
  EXPECT_EQ(current_branch(), "team/add-search");
  EXPECT_EQ(text_of(run(repo_, {"config", "branch.team/add-search.gh-merge-base"})), "develop");
  EXPECT_NE(prompt.find("Return only the descriptive branch fragment"), std::string::npos);
  EXPECT_NE(prompt.find("User message:\nPlease add search"), std::string::npos);
}

TEST_F(BranchNames, SemanticTakenNamesGetASuffix) {
  auto r = request(BranchNaming::Semantic);
  git(repo_, {"branch", "fix/login-error"});
  git(repo_, {"branch", "fix/login-error-1"});
  EXPECT_EQ(name_worktree_branch(r, reply("{\"branch\":\"fix/login-error\"}")), "fix/login-error-2");
}

TEST_F(BranchNames, BadRepliesKeepTheTemporaryBranch) {
  auto r = request(BranchNaming::Custom);
  git(repo_, {"branch", "taken"});
  const char* replies[] = {
      "{\"branch\": \"taken\"}",  // custom names are not suffixed
      "{\"name\": \"x\"}",        // no branch member
      "{\"branch\": 7}",          // not a string
      "{\"branch\": \"   \"}",    // empty
      "{\"branch\": \"-D\"}",     // would be an option
      "{\"branch\": \"--force\"}",
      "{\"branch\": \"has space\"}",  // not a branch name
      "{\"branch\": \"@{-1}\"}",      // an expansion, not a name
      "nothing useful",
  };
  for (const char* text : replies) {
    EXPECT_FALSE(name_worktree_branch(r, reply(text))) << text;
    EXPECT_EQ(current_branch(), "quorline/0000abcd") << text;
  }
  EXPECT_FALSE(name_worktree_branch(r, [](const std::string&, const std::string&) { return std::nullopt; }));
  // The branches were never touched.
  EXPECT_TRUE(branch_exists(repo_, "taken"));
  EXPECT_FALSE(branch_exists(repo_, "-D"));
}

TEST_F(BranchNames, CustomInstructionsAndLongMessages) {
  auto r = request(BranchNaming::Custom);
  r.instructions = "  Use JIRA-123 style  ";
  r.message = std::string(9000, 'm');
  std::string prompt;
  EXPECT_EQ(name_worktree_branch(r, reply("{\"branch\": \"JIRA-1/Work\"}", &prompt)), "JIRA-1/Work");
  EXPECT_NE(prompt.find(std::string(8000, 'm') + "\n\nAdditional instructions:\nUse JIRA-123 style"),
            std::string::npos);
  EXPECT_EQ(prompt.find(std::string(8001, 'm')), std::string::npos);
}

}  // namespace
}  // namespace qc::git::test
