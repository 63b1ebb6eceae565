// The quick actions against real git: a sandbox repository with a bare origin, a scripted gh on
// PATH that records what it was asked, and a stand-in text model.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "git/action_steps.h"
#include "git/add_project.h"
#include "git/repo_status.h"
#include "git_sandbox.h"
#include "text/white_space.h"

namespace qc::git::test {
namespace {

using A = GitAction;

class ActionSteps : public GitSandbox {
 protected:
  ActionSteps() {
    repo = make_repo("r");
    origin = add_origin(repo, "origin.git");
    std::filesystem::create_directories(path("bin"));
    path_env_.emplace("PATH", (path("bin") + ":" + std::getenv("PATH")).c_str());
  }

  Result<GitActionOutcome> act(A kind, std::optional<std::vector<std::string>> files = std::nullopt,
                               std::string message = "", bool create_branch = false) {
    GitActionContext c;
    c.folder = repo;
    c.project_path = repo;
    c.model = [this](const std::string&, const std::string& prompt) -> std::optional<std::string> {
      prompts.push_back(prompt);
      if (replies.empty()) return std::nullopt;
      auto reply = replies.front();
      replies.erase(replies.begin());
      return reply;
    };
    c.limits = limits;
    return execute_git_action(c, {kind, std::move(files), std::move(message), create_branch});
  }

  // A gh that records its arguments and folder and answers as gh 2.23 does.
  void scripted_gh(const std::string& body) {
    write("bin/gh", "#!/bin/sh\nprintf '%s\\n' \"$PWD\" \"$@\" > '" + path("gh-args") + "'\n" + body);
    ::chmod(path("bin/gh").c_str(), 0755);
  }

  std::string head_of(const std::string& dir, const std::string& ref) {
    return std::string(text::trim(git(dir, {"rev-parse", ref})));
  }
  std::string subject(const std::string& ref = "HEAD") {
    return std::string(text::trim(git(repo, {"log", "-1", "--format=%B", ref})));
  }
  std::string committed_files(const std::string& ref = "HEAD") {
    return git(repo, {"show", "--name-only", "--format=", ref});
  }

  std::string repo, origin;
  std::vector<std::string> prompts;
  std::vector<std::string> replies;
  GitActionLimits limits;

 private:
  std::optional<qc::test::ScopedEnv> path_env_;
};

TEST_F(ActionSteps, CommitHoldsExactlyTheReviewedPathsTakenLiterally) {
  // A file staged earlier and left out of the review stays staged and out of the commit.
  write("r/excluded.txt", "staged before\n");
  git(repo, {"add", "excluded.txt"});
  for (const char* name : {"*", ":(top)", "-x", "a b.txt"}) write(std::string("r/") + name, "x\n");
  write("r/README", "changed\n");
  auto done = act(A::Commit, std::vector<std::string>{"*", ":(top)", "-x", "README"}, "Add odd names\n\nBody");
  ASSERT_TRUE(done) << done.error().text();
  EXPECT_TRUE(done->message.starts_with("Committed ")) << done->message;
  EXPECT_EQ(committed_files(), "*\n-x\n:(top)\nREADME\n");
  EXPECT_EQ(subject(), "Add odd names\n\nBody");
  EXPECT_TRUE(prompts.empty());
  EXPECT_EQ(git(repo, {"diff", "--cached", "--name-only"}), "excluded.txt\n");
  EXPECT_EQ(git(repo, {"status", "--porcelain", "--", "a b.txt"}), "?? \"a b.txt\"\n");

  // A renamed file takes its old path with it.
  git(repo, {"mv", "README", "README.md"});
  auto renamed = act(A::Commit, std::vector<std::string>{"README.md"}, "Rename");
  ASSERT_TRUE(renamed) << renamed.error().text();
  EXPECT_EQ(git(repo, {"show", "--name-status", "--format=", "HEAD"}), "R100\tREADME\tREADME.md\n");

  // A path that went away since the review fails with git's text and commits nothing.
  const std::string before = head_of(repo, "HEAD");
  auto gone = act(A::Commit, std::vector<std::string>{"vanished.txt"}, "x");
  ASSERT_FALSE(gone);
  EXPECT_NE(gone.error().text().find("vanished.txt"), std::string::npos) << gone.error().text();
  EXPECT_EQ(head_of(repo, "HEAD"), before);
}

TEST_F(ActionSteps, GeneratedMessagesSeeOnlyTheCommittedPaths) {
  write("r/excluded.txt", "SECRET-EXCLUDED\n");
  git(repo, {"add", "excluded.txt"});
  write("r/kept.txt", "kept line\n");
  replies = {"Here you go:\n```json\n{\"subject\": \"Add kept file.\", \"body\": \"- kept\"}\n```"};
  auto done = act(A::Commit, std::vector<std::string>{"kept.txt"}, "   ");
  ASSERT_TRUE(done) << done.error().text();
  EXPECT_EQ(subject(), "Add kept file\n\n- kept");
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_NE(prompts[0].find("+kept line"), std::string::npos);
  EXPECT_EQ(prompts[0].find("SECRET-EXCLUDED"), std::string::npos);
  EXPECT_NE(prompts[0].find("Branch: main\n"), std::string::npos);
  // The repository's own subjects are the style.
  EXPECT_NE(prompts[0].find("Additional instructions:\nMatch the style of this repository's recent commit messages:\nfirst"),
            std::string::npos);

  // A reply with two objects is unusable: "Update files".
  write("r/kept.txt", "again\n");
  replies = {"{\"subject\":\"A\"} {\"subject\":\"B\"}"};
  ASSERT_TRUE(act(A::Commit, std::nullopt, ""));
  EXPECT_EQ(subject(), "Update files");

  // Control characters from the model never reach the commit: an escape sequence would act in
  // the terminal that shows the log, a NUL would cut the message short. Tab and newline stay.
  write("r/kept.txt", "third\n");
  replies = {"{\"subject\":\"Fix\\u001b]52;c;aGk=\\u0007 it\\r\",\"body\":\"- a\\tb\\u0000 rest\\u009b2J\\nend\"}"};
  ASSERT_TRUE(act(A::Commit, std::nullopt, ""));
  EXPECT_EQ(subject(), "Fix]52;c;aGk= it\n\n- a\tb rest2J\nend");
  // Nothing but control characters: "Update files", and the outcome says why.
  write("r/kept.txt", "fourth\n");
  replies = {"{\"subject\":\"\\u001b\\u0007\\r\"}"};
  auto emptied = act(A::Commit, std::nullopt, "");
  ASSERT_TRUE(emptied) << emptied.error().text();
  EXPECT_EQ(subject(), "Update files");
  EXPECT_NE(emptied->message.find("as \"Update files\": the text model's text held only control characters"),
            std::string::npos) << emptied->message;
}

TEST_F(ActionSteps, PushesNamesAsThemselvesAndSetsUpstreams) {
  // Branch "x" on the origin must survive a push of the valid branch "+x".
  git(repo, {"push", "-q", "origin", "main:refs/heads/x"});
  const std::string x_before = head_of(origin, "refs/heads/x");
  git(repo, {"switch", "-q", "-c", "+x"});
  write("r/plus.txt", "p\n");
  auto pushed = act(A::CommitAndPush, std::nullopt, "Plus");
  ASSERT_TRUE(pushed) << pushed.error().text();
  EXPECT_TRUE(pushed->message.starts_with("Pushed ") && pushed->message.ends_with(" to +x")) << pushed->message;
  EXPECT_EQ(head_of(origin, "refs/heads/+x"), head_of(repo, "HEAD"));
  EXPECT_EQ(head_of(origin, "refs/heads/x"), x_before);
  EXPECT_EQ(std::string(text::trim(git(repo, {"rev-parse", "--abbrev-ref", "@{u}"}))), "origin/+x");

  // From main, a feature branch named from the message's first line, or "update", numbered when taken.
  git(repo, {"switch", "-q", "main"});
  write("r/f.txt", "f\n");
  ASSERT_TRUE(act(A::Commit, std::nullopt, "Fix: login page\nmore", true));
  EXPECT_EQ(std::string(text::trim(git(repo, {"branch", "--show-current"}))), "feature/fix-login-page");
  git(repo, {"switch", "-q", "main"});
  git(repo, {"branch", "feature/update"});
  git(repo, {"branch", "feature/update-2"});
  git(repo, {"commit", "-q", "--allow-empty", "-m", "local"});
  auto feature = act(A::Push, std::nullopt, "", true);
  ASSERT_TRUE(feature) << feature.error().text();
  EXPECT_TRUE(feature->message.ends_with(" to feature/update-3")) << feature->message;
  EXPECT_EQ(std::string(text::trim(git(repo, {"rev-parse", "--abbrev-ref", "@{u}"}))), "origin/feature/update-3");
  EXPECT_EQ(head_of(origin, "refs/heads/main"), head_of(repo, "origin/main"));  // main itself was not pushed
  EXPECT_NE(head_of(origin, "refs/heads/main"), head_of(repo, "HEAD"));
}

TEST_F(ActionSteps, ARefusedPushKeepsTheCommitAndShowsGitsText) {
  write("origin.git/hooks/pre-receive", "#!/bin/sh\necho 'pushes are closed today' >&2\nexit 1\n");
  ::chmod(path("origin.git/hooks/pre-receive").c_str(), 0755);
  write("r/c.txt", "c\n");
  auto refused = act(A::CommitAndPush, std::nullopt, "Keep me");
  ASSERT_FALSE(refused);
  EXPECT_NE(refused.error().text().find("pushes are closed today"), std::string::npos) << refused.error().text();
  EXPECT_EQ(subject(), "Keep me");
  EXPECT_NE(head_of(origin, "refs/heads/main"), head_of(repo, "HEAD"));
}

TEST_F(ActionSteps, PullsFastForwardOnly) {
  const std::string other = path("other");
  git(root().string(), {"clone", "-q", origin, other});
  auto up_to_date = act(A::Pull);
  ASSERT_TRUE(up_to_date) << up_to_date.error().text();
  EXPECT_EQ(up_to_date->message, "Already up to date");

  write("other/new.txt", "n\n");
  git(other, {"add", "new.txt"});
  git(other, {"commit", "-q", "-m", "upstream"});
  git(other, {"push", "-q"});
  auto forward = act(A::Pull);
  ASSERT_TRUE(forward) << forward.error().text();
  EXPECT_EQ(forward->message, "Pulled: updated main from origin/main");
  EXPECT_EQ(subject(), "upstream");

  write("other/new.txt", "theirs\n");
  git(other, {"commit", "-q", "-am", "theirs"});
  git(other, {"push", "-q"});
  git(repo, {"commit", "-q", "--allow-empty", "-m", "mine"});
  auto diverged = act(A::Pull);
  ASSERT_FALSE(diverged);
  EXPECT_NE(diverged.error().text().find("fast-forward"), std::string::npos) << diverged.error().text();
  EXPECT_EQ(subject(), "mine");

  git(repo, {"switch", "-q", "-c", "loose"});
  auto no_upstream = act(A::Pull);
  ASSERT_FALSE(no_upstream);
  EXPECT_NE(no_upstream.error().text().find("no tracking information"), std::string::npos) << no_upstream.error().text();
}

TEST_F(ActionSteps, PullRequestsThroughGh) {
  scripted_gh("echo 'Creating pull request for feature/a into main in o/r' >&2\n"
              "printf '\\nhttps://github.com/o/r/pull/12\\n'\n");
  git(repo, {"switch", "-q", "-c", "feature/a"});
  write("r/a.txt", "a\n");
  replies = {"{\"subject\":\"Add a\"}", "{\"title\":\"-Add a\",\"body\":\"## Summary\\n- a\"}"};
  auto created = act(A::CommitPushAndPr, std::nullopt, "");
  ASSERT_TRUE(created) << created.error().text();
  EXPECT_EQ(created->message, "Created PR #12");
  EXPECT_EQ(created->url, "https://github.com/o/r/pull/12");
  EXPECT_EQ(read("gh-args"), repo + "\npr\ncreate\n--base=main\n--head=feature/a\n--title=-Add a\n--body=## Summary\n- a\n");
  ASSERT_EQ(prompts.size(), 2u);
  EXPECT_NE(prompts[1].find("Commits:\n"), std::string::npos);
  EXPECT_NE(prompts[1].find("Add a"), std::string::npos);
  EXPECT_NE(prompts[1].find("+a\n"), std::string::npos);

  // With an upstream, Create PR does not push; no model text: --fill; no address: no link.
  scripted_gh("echo 'done'\n");
  const std::string remote_before = head_of(origin, "refs/heads/feature/a");
  git(repo, {"commit", "-q", "--allow-empty", "-m", "unpushed"});
  auto filled = act(A::CreatePr);
  ASSERT_TRUE(filled) << filled.error().text();
  EXPECT_EQ(filled->message, "Created PR #");
  EXPECT_FALSE(filled->url);
  EXPECT_EQ(read("gh-args"), repo + "\npr\ncreate\n--base=main\n--head=feature/a\n--fill\n");
  EXPECT_EQ(head_of(origin, "refs/heads/feature/a"), remote_before);

  // gh's own failure text; a gh that hangs ends at its limit; no gh at all.
  scripted_gh("echo 'a pull request for branch \"feature/a\" already exists' >&2\nexit 1\n");
  auto exists = act(A::CreatePr);
  ASSERT_FALSE(exists);
  EXPECT_EQ(exists.error().text(), "a pull request for branch \"feature/a\" already exists");
  scripted_gh("exec /bin/sleep 30\n");
  limits.gh = std::chrono::milliseconds(300);
  auto hung = act(A::CreatePr);
  ASSERT_FALSE(hung);
  EXPECT_EQ(hung.error().text(), "gh was stopped after 0 seconds without finishing.");
  std::filesystem::remove(path("bin/gh"));
  std::filesystem::create_directories(path("only-git"));
  std::filesystem::create_symlink(*find_on_path("git"), path("only-git/git"));
  qc::test::ScopedEnv only_git("PATH", path("only-git").c_str());
  auto missing = act(A::CreatePr);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().text(), "Install the GitHub CLI (gh) to create pull requests.");
}

TEST_F(ActionSteps, DetachedHeadCannotPush) {
  git(repo, {"switch", "-q", "--detach"});
  auto r = act(A::Push);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().text(), "Detached HEAD: check out a branch before pushing.");
}

TEST_F(ActionSteps, TemplatesAreRegularFilesInsideTheRepository) {
  write("secret", "PRIVATE KEY\n");
  std::filesystem::create_directories(path("r/.github"));
  std::filesystem::create_symlink(path("secret"), path("r/.github/pull_request_template.md"));
  ASSERT_EQ(::mkfifo(path("r/.github/PULL_REQUEST_TEMPLATE.md").c_str(), 0644), 0);
  write("r/docs/pull_request_template.md", std::string(kMaxTemplateBytes + 1, 'x'));
  write("r/pull_request_template.md", "## What\n");
  EXPECT_EQ(read_pull_request_template(repo), "## What\n");
  // Blank content ends the search.
  write("r/docs/pull_request_template.md", " \n\t\n");
  EXPECT_EQ(read_pull_request_template(repo), std::nullopt);
  // A link to a file inside the repository is read.
  std::filesystem::remove(path("r/docs/pull_request_template.md"));
  std::filesystem::remove(path("r/.github/pull_request_template.md"));
  std::filesystem::remove(path("r/.github/PULL_REQUEST_TEMPLATE.md"));
  std::filesystem::create_symlink("../pull_request_template.md", path("r/.github/pull_request_template.md"));
  EXPECT_EQ(read_pull_request_template(repo), "## What\n");
}

TEST_F(ActionSteps, AHundredThousandPathsAreStagedInOnePass) {
  // More path bytes than one command line holds.
  std::vector<std::string> names;
  const std::string pad(96, 'n');
  std::filesystem::create_directories(path("r/many"));
  for (int i = 0; i < 100'000; ++i) {
    names.push_back("many/" + pad + std::to_string(i));
    write("r/" + names.back(), "");
  }
  auto done = act(A::Commit, names, "Many");
  ASSERT_TRUE(done) << done.error().text();
  EXPECT_EQ(git(repo, {"ls-files", "many"}).size(), [&] {
    std::size_t n = 0;
    for (auto& s : names) n += s.size() + 1;
    return n;
  }());
}

// Debian's gh, signed out, with a private home and no token variables, so nothing leaves the
// machine: it knows every flag and field used here, and its refusal is what the toast shows.
TEST_F(ActionSteps, RealGhSignedOut) {
  ASSERT_TRUE(std::filesystem::exists("/usr/bin/gh")) << "gh is a test peer (scripts/install-deps.sh)";
  qc::test::ScopedEnv t1("GH_TOKEN", nullptr), t2("GITHUB_TOKEN", nullptr), t3("GH_ENTERPRISE_TOKEN", nullptr),
      t4("GITHUB_ENTERPRISE_TOKEN", nullptr), config("GH_CONFIG_DIR", path("home/.config/gh").c_str()),
      only_system("PATH", "/usr/bin:/bin");
  auto help = run_program("/usr/bin/gh", {"pr", "create", "--help"}, git_environment(), std::chrono::seconds(20));
  ASSERT_TRUE(help);
  for (const char* flag : {"--base", "--head", "--title", "--body", "--fill"})
    EXPECT_NE(help->out.find(flag), std::string::npos) << flag;
  auto fields = run_program("/usr/bin/gh", {"pr", "view", "--json"}, git_environment(), std::chrono::seconds(20));
  ASSERT_TRUE(fields);
  const std::string listed = fields->out + fields->err;
  for (const char* field : {"\n  number\n", "\n  url\n", "\n  state\n"})
    EXPECT_NE(listed.find(field), std::string::npos) << field;

  git(repo, {"switch", "-q", "-c", "feature/real"});
  git(repo, {"commit", "-q", "--allow-empty", "-m", "real"});
  auto refused = act(A::PushAndCreatePr);
  ASSERT_FALSE(refused);
  auto direct = run_program_in(repo, "/usr/bin/gh", {"pr", "create", "--fill"}, git_environment(), std::chrono::seconds(20));
  ASSERT_TRUE(direct);
  EXPECT_FALSE(refused.error().text().empty());
  EXPECT_EQ(refused.error().text(), std::string(text::trim(direct->err)));
  EXPECT_EQ(head_of(origin, "refs/heads/feature/real"), head_of(repo, "HEAD"));  // the push before it stays done
}

}  // namespace
}  // namespace qc::git::test
