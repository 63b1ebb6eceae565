#include <sys/stat.h>

#include <filesystem>

#include "git/pull_requests.h"
#include "git_sandbox.h"

namespace qc::git::test {
namespace {

using PullRequests = GitSandbox;

TEST_F(PullRequests, OneResultPerPairInOrder) {
  // A scripted gh: a pull request in folders named "has-pr", none elsewhere; it records its arguments.
  write("bin/gh", "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + path("gh-args") +
                      "'\ncase \"$PWD\" in *has-pr) echo "
                      "'{\"state\":\"OPEN\",\"number\":7,\"url\":\"https://f/pr/7\",\"extra\":1}';;"
                      " *) echo 'no pull requests found' >&2; exit 1;; esac\n");
  ::chmod(path("bin/gh").c_str(), 0755);
  std::filesystem::create_directories(path("has-pr"));
  std::filesystem::create_directories(path("none"));
  qc::test::ScopedEnv env_path("PATH", (path("bin") + ":" + std::getenv("PATH")).c_str());

  auto results = pull_request_job({{path("has-pr"), "feature"}, {path("none"), "feature"}, {path("has-pr"), "--web"}});
  ASSERT_EQ(results.size(), 3u);
  ASSERT_TRUE(results[0]);
  EXPECT_EQ(*results[0], (PullRequest{7, "https://f/pr/7", "OPEN"}));
  EXPECT_FALSE(results[1]);
  EXPECT_FALSE(results[2]);  // a branch that reads as an option is never asked about
  lookup_pull_request(path("has-pr"), "feat/x");
  EXPECT_EQ(read("gh-args"), "pr\nview\n--json\nnumber,url,state\n--\nfeat/x\n");

  qc::test::ScopedEnv no_gh("PATH", empty_folder().c_str());
  EXPECT_FALSE(lookup_pull_request(path("has-pr"), "feature"));
}

}  // namespace
}  // namespace qc::git::test
