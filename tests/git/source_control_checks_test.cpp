#include <sys/stat.h>

#include <chrono>
#include <filesystem>

#include "git/add_project.h"
#include "git/source_control_checks.h"
#include "git/source_control_state.h"
#include "jobs/jobs.h"
#include "git_sandbox.h"

namespace qc::git::test {
namespace {

TEST(SourceControlParsing, VersionsFromTheProgramsOutput) {
  struct Case {
    std::string output;
    std::string git;
    std::optional<std::string> gh;
  };
  const Case cases[] = {
      {"git version 2.43.0\n", "2.43.0", "2.43.0"},
      {"  git version git version 2.39.5  ", "2.39.5", "git"},
      {"git version ", "", std::nullopt},
      {"2.44.0.windows.1", "2.44.0.windows.1", std::nullopt},
      {"gh version 2.40.1 (2023-12-13)\nhttps://github.com/cli/cli/releases/tag/v2.40.1\n", "gh version 2.40.1 (2023-12-13)\nhttps://github.com/cli/cli/releases/tag/v2.40.1", "2.40.1"},
      {"gh version 2.23.0\r\nmore words on the second line", "gh version 2.23.0\r\nmore words on the second line", "2.23.0"},
      {"gh\t version \t 2.1", "gh\t version \t 2.1", "2.1"},
      {"gh version\n2.1 x y", "gh version\n2.1 x y", std::nullopt},
      {"", "", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(git_version_from_output(c.output), c.git) << c.output;
    EXPECT_EQ(gh_version_from_output(c.output), c.gh) << c.output;
  }
}

class SourceControlChecks : public GitSandbox {
 protected:
  // A program named `name` in the sandbox's own bin folder, which stands alone on PATH (with a
  // `git` that forwards to the real one when `with_git`).
  void script(const std::string& name, const std::string& body) {
    write("bin/" + name, "#!/bin/sh\n" + body);
    ::chmod(path("bin/" + name).c_str(), 0755);
  }
  std::string bin() {
    std::filesystem::create_directories(path("bin"));
    return path("bin");
  }
};

TEST_F(SourceControlChecks, GitPresentGhAbsent) {
  // Only the real git is reachable: a PATH of one folder holding a link to it.
  std::filesystem::create_symlink(*find_on_path("git"), bin() + "/git");
  qc::test::ScopedEnv env("PATH", bin().c_str());
  auto [git, gh] = run_source_control_checks();
  EXPECT_EQ(git.status, "Available");
  EXPECT_TRUE(git.ok);
  ASSERT_TRUE(git.version);
  EXPECT_FALSE(git.version->empty());
  EXPECT_EQ(git.version->find("git version"), std::string::npos);
  EXPECT_EQ(gh, (ToolCheck{"Install the GitHub CLI (gh) to check pull requests for auto-settle.", std::nullopt, false}));
}

TEST_F(SourceControlChecks, ScriptedProgramsAndTheirFailures) {
  qc::test::ScopedEnv env("PATH", bin().c_str());
  EXPECT_EQ(check_git(), (ToolCheck{"Not available on this machine.", std::nullopt, false}));

  // A git whose --version fails is still there; an odd version text is shown whole.
  script("git", "exit 3\n");
  EXPECT_EQ(check_git(), (ToolCheck{"Available", std::nullopt, true}));
  script("git", "echo 'custom build 7'\n");
  EXPECT_EQ(check_git(), (ToolCheck{"Available", "custom build 7", true}));

  // gh answering as 2.23 does when signed in, recording what it was asked.
  script("gh", "echo \"$@\" >> '" + path("gh-args") +
                   "'\ncase \"$1\" in --version) printf 'gh version 2.23.0 (2023-02-08)\\nhttps://x/v2.23.0\\n';;"
                   " api) echo ' octo-cat ';; esac\n");
  EXPECT_EQ(check_gh(), (ToolCheck{"Authenticated as octo-cat", "2.23.0", true}));
  EXPECT_EQ(read("gh-args"), "--version\napi user --jq .login\n");

  // Signed out: an empty login or a failing query.
  script("gh", "case \"$1\" in --version) echo 'gh version 2.23.0';; api) exit 0;; esac\n");
  EXPECT_EQ(check_gh(), (ToolCheck{"Not authenticated. Run gh auth login.", "2.23.0", false}));
  script("gh", "case \"$1\" in --version) exit 1;; api) echo 'HTTP 401' >&2; exit 1;; esac\n");
  EXPECT_EQ(check_gh(), (ToolCheck{"Not authenticated. Run gh auth login.", std::nullopt, false}));
}

TEST_F(SourceControlChecks, AHangingProgramEndsAtTheLimit) {
  qc::test::ScopedEnv env("PATH", bin().c_str());
  script("git", "exec /bin/sleep 30\n");
  script("gh", "case \"$1\" in --version) echo 'gh version 2.23.0';; *) exec /bin/sleep 30;; esac\n");
  const auto start = std::chrono::steady_clock::now();
  auto [git, gh] = run_source_control_checks(std::chrono::milliseconds(300));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(git, (ToolCheck{"Available", std::nullopt, true}));
  EXPECT_EQ(gh, (ToolCheck{"Not authenticated. Run gh auth login.", "2.23.0", false}));
}

// Debian's gh, signed out and cut off: a private home and no token variables, so it answers from
// its own state without the network.
TEST_F(SourceControlChecks, RealGhSignedOut) {
  auto gh = find_on_path("gh");
  ASSERT_TRUE(gh) << "gh is a test peer (scripts/install-deps.sh installs it)";
  qc::test::ScopedEnv token("GH_TOKEN", nullptr), token2("GITHUB_TOKEN", nullptr),
      enterprise("GH_ENTERPRISE_TOKEN", nullptr), enterprise2("GITHUB_ENTERPRISE_TOKEN", nullptr),
      config("GH_CONFIG_DIR", path("home/.config/gh").c_str());
  auto check = check_gh();
  EXPECT_EQ(check.status, "Not authenticated. Run gh auth login.");
  EXPECT_FALSE(check.ok);
  EXPECT_EQ(check.version, "2.23.0");
}

}  // namespace
}  // namespace qc::git::test

namespace qc::git::test {
namespace {

TEST(SourceControlRows, PlaceholderThenResult) {
  EXPECT_EQ(git_install_row("Git", "icons/git-branch.svg", std::nullopt),
            (ToolRow{true, "Looking for Git\u2026", "Git", "icons/git-branch.svg", "tool-Git", std::nullopt, false}));
  EXPECT_EQ(git_install_row("GitHub", "icons/git-pull-request.svg", ToolCheck{"Authenticated as a", "2.23.0", true}),
            (ToolRow{false, "Authenticated as a", "GitHub", "icons/git-pull-request.svg", "tool-GitHub", "2.23.0", true}));
}

TEST_F(SourceControlChecks, OneCheckAtATimeKeptUntilTheNextReplacesIt) {
  std::filesystem::create_symlink(*find_on_path("git"), bin() + "/git");
  qc::test::ScopedEnv env("PATH", bin().c_str());
  // gh counts its runs, and its login waits a little so that a second click lands mid-check.
  script("gh", "echo x >> '" + path("gh-runs") +
                   "'\ncase \"$1\" in --version) echo 'gh version 2.23.0';; api) /bin/sleep 0.3; echo me;; esac\n");
  jobs::Jobs jobs;
  SourceControlState state(jobs);
  EXPECT_TRUE(state.git_row().placeholder);
  EXPECT_EQ(state.gh_row().text, "Looking for GitHub\u2026");
  state.ensure_checked();
  EXPECT_TRUE(state.checking());
  state.start_git_version_check();
  state.ensure_checked();
  jobs.wait_idle();
  EXPECT_FALSE(state.checking());
  EXPECT_EQ(read("gh-runs"), "x\nx\n");  // one check: --version and the login
  EXPECT_EQ(state.gh_row().text, "Authenticated as me");
  EXPECT_TRUE(state.git_row().ok);

  // A rescan that hangs ends at the limit with the failure row; the old row stays meanwhile.
  script("gh", "case \"$1\" in --version) echo 'gh version 2.23.0';; *) exec /bin/sleep 30;; esac\n");
  state.limit = std::chrono::milliseconds(200);
  state.ensure_checked();  // there is a result: nothing starts
  EXPECT_FALSE(state.checking());
  state.start_git_version_check();
  EXPECT_EQ(state.gh_row().text, "Authenticated as me");
  jobs.wait_idle();
  EXPECT_EQ(state.gh_row().text, "Not authenticated. Run gh auth login.");
  EXPECT_FALSE(state.gh_row().ok);
}

TEST_F(SourceControlChecks, ResultsOfAStateThatWentAreDropped) {
  qc::test::ScopedEnv env("PATH", bin().c_str());
  script("git", "/bin/sleep 0.2; echo 'git version 2.39.5'\n");
  jobs::Jobs jobs;
  auto* state = new SourceControlState(jobs);
  state->start_git_version_check();
  delete state;
  jobs.wait_idle();  // nothing is delivered to the deleted state
}

}  // namespace
}  // namespace qc::git::test
